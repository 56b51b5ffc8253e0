#include "settings/qt/DuziSettingsWindow.h"

#include "settings/qt/DuziAboutPageView.h"
#include "settings/qt/DuziSettingsWindowController.h"

namespace vorn {

DuziSettingsWindow::DuziSettingsWindow(DuziSettingsWindowServices services) : services_(std::move(services))
{
    // The About page is this window's own; the other hosted views come from their owners.
    services_.hosted.add(DuziHostedView::aboutPage, [this](const DuziHostedContext& context) -> QWidget* {
        return new DuziAboutPageView({context.view, services_.hosted, services_.refreshUpdatesIfDue, services_.shortVersion,
                                      services_.openSupportPage},
                                     context.subTab, context.parent);
    });
}

DuziSettingsWindow::~DuziSettingsWindow()
{
    // Going away with the program: the window goes without its close steps, whose callers may be gone.
    delete controller_;
}

void DuziSettingsWindow::show()
{
    if (controller_ && open_) {
        controller_->showWindow();
        return;
    }
    controller_ = new DuziSettingsWindowController(services_, [this](DuziSettingsWindowController* closing) { closed(closing); });
    open_ = true;
    controller_->showWindow();
}

void DuziSettingsWindow::close()
{
    if (controller_ && open_) controller_->closeWindow();
}

bool DuziSettingsWindow::isOpen() const
{
    return open_;
}

void DuziSettingsWindow::focusSearch()
{
    if (controller_ && open_) controller_->notifications().post(DuziNotificationCentre::focusSearch);
}

DuziSettingsWindowController* DuziSettingsWindow::current() const
{
    return open_ ? controller_ : nullptr;
}

void DuziSettingsWindow::closed(DuziSettingsWindowController* closing)
{
    if (closing != controller_) return;
    open_ = false;
    // The controller goes only after its teardown has ended.
    controller_ = nullptr;
    closing->deleteLater();
    if (services_.onClose) services_.onClose();
    if (services_.scheduleMemoryRelief) services_.scheduleMemoryRelief(1.5);
}

} // namespace vorn
