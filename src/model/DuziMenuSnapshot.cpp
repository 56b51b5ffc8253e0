#include "model/DuziMenuSnapshot.h"


namespace vorn {





} // namespace vorn
