#pragma once
// Reading a stored value back from JSON: fromJson<T> is declared once here and specialised beside
// each value's writer (toJson overloads), so that generic readers of nested records and lists reach
// every stored type by name. A type without a specialisation fails to link rather than to decode.

#include "base/Json.h"

namespace vorn {

template <class T>
Decoded<T> fromJson(const Json& json);

} // namespace vorn
