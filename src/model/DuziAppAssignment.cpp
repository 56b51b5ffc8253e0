#include "model/DuziAppAssignment.h"


namespace vorn {



} // namespace vorn
