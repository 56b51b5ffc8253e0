#include "model/DuziMouseSettings.h"

#include "base/Base64.h"

namespace vorn {



} // namespace vorn
