#pragma once
// DuziGeneratedButtons in its stored JSON form.

#include "model/DuziGeneratedButtons.h"
#include "model/json/DuziJsonCodec.h"

namespace vorn {

Json toJson(const DuziFallbackSeat& value);
template <>
Decoded<DuziFallbackSeat> fromJson<DuziFallbackSeat>(const Json& json);
Json toJson(const DuziGeneratedButtons& value);
template <>
Decoded<DuziGeneratedButtons> fromJson<DuziGeneratedButtons>(const Json& json);

} // namespace vorn
