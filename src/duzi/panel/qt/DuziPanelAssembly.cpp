#include "duzi/panel/qt/DuziPanelAssembly.h"

#include "platform/x11/X11KeyboardGrab.h"

namespace vorn {

namespace {

// Without an X connection there is no keyboard to take.
class NoKeyboardGrab final : public KeyboardGrab {
public:
    bool begin(Handler) override { return false; }
    void end() override {}
    bool isHeld() const override { return false; }
};

} // namespace

DuziPanelAssembly::DuziPanelAssembly(DuziPanelHost& host, Scheduler& scheduler, const ScreenInfo& screens,
                                     PointerQuery& pointer, X11Connection* connection,
                                     std::function<void(const DuziAction&)> activate)
    : space_(screens, pointer), windows_(space_, connection)
{
    if (connection) keyboard_ = std::make_unique<X11KeyboardGrab>(*connection);
    else keyboard_ = std::make_unique<NoKeyboardGrab>();
    controller_ = std::make_unique<DuziPanelController>(
        DuziPanelServices{host, scheduler, space_, windows_, *keyboard_, haptics_}, std::move(activate));
}

DuziPanelAssembly::~DuziPanelAssembly()
{
    controller_.reset(); // ends the grab and the sampler before the services go
}

} // namespace vorn
