#include "model/DuziSmartCommand.h"


namespace vorn {



} // namespace vorn
