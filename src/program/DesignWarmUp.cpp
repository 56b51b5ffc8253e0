#include "program/DesignWarmUp.h"

#include "duzi/designs/pieces/DuziChromeTexture.h"

namespace vorn {

DesignWarmUp::~DesignWarmUp()
{
    if (worker_.joinable()) worker_.join();
}

void DesignWarmUp::start()
{
    std::call_once(started_, [this] { worker_ = std::thread([] { (void)sharedChromeTexture(); }); });
}

} // namespace vorn
