#include "model/DuziGeneratedButtons.h"


namespace vorn {





} // namespace vorn
