#pragma once
// The ring's windows on a Linux desktop: the host panel and, behind it, a see-through catcher window
// where a compositor runs, or an input-only X window where none does (and an X connection is given).

#include "duzi/panel/DuziPanelWindows.h"
#include "duzi/panel/DuziScreenSpace.h"

namespace vorn {

class X11Connection;

class DuziQtPanelWindows final : public DuziPanelWindows {
public:
    // `connection` may be null (no X11: the Qt catcher is used). Both must outlive this object.
    DuziQtPanelWindows(const DuziScreenSpace& space, X11Connection* connection);

    std::unique_ptr<DuziPanelWindow> makePanel(DuziPanelContent content, int display) override;
    std::unique_ptr<DuziCatcherWindow> makeCatcher(int display, std::function<void()> onClick) override;

    bool translucent() const { return translucent_; }

private:
    const DuziScreenSpace& space_;
    X11Connection* connection_;
    bool translucent_;
};

} // namespace vorn
