#include "model/DuziSmartLedger.h"


namespace vorn {



} // namespace vorn
