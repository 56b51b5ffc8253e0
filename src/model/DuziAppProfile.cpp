#include "model/DuziAppProfile.h"


namespace vorn {



} // namespace vorn
