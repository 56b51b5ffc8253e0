#include "settings/recording/qt/DuziQtKeyEventMonitors.h"

#include "settings/recording/DuziX11KeyEvent.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>

#include <utility>

namespace vorn {

namespace {

class KeyMonitorFilter final : public QObject {
public:
    KeyMonitorFilter(const DuziQtKeyEventMonitors& monitors, DuziKeyEventMonitors::Handler handler)
        : monitors_(monitors), handler_(std::move(handler))
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Consumed so no shortcut of the window fires; the key press that follows is recorded.
            event->accept();
            return true;
        case QEvent::KeyPress: {
            if (removed_) return false;
            const auto* key = static_cast<QKeyEvent*>(event);
            if (const auto translated = monitors_.translate(*key)) handler_(*translated);
            return true;
        }
        default:
            return false;
        }
    }

    void remove()
    {
        removed_ = true;
        if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
        // The monitor may be removed from inside its own handler, while eventFilter is still running.
        deleteLater();
    }

private:
    const DuziQtKeyEventMonitors& monitors_;
    DuziKeyEventMonitors::Handler handler_;
    bool removed_ = false;
};

class QtKeyMonitor final : public DuziKeyMonitor {
public:
    explicit QtKeyMonitor(KeyMonitorFilter* filter) : filter_(filter) {}
    ~QtKeyMonitor() override
    {
        if (filter_) filter_->remove();
    }

private:
    QPointer<KeyMonitorFilter> filter_;
};

std::uint64_t flagsOfQtModifiers(Qt::KeyboardModifiers modifiers)
{
    std::uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= DuziKeystroke::shiftFlag;
    if (modifiers & Qt::ControlModifier) flags |= DuziKeystroke::controlFlag;
    if (modifiers & Qt::AltModifier) flags |= DuziKeystroke::optionFlag;
    if (modifiers & Qt::MetaModifier) flags |= DuziKeystroke::commandFlag;
    return flags;
}

} // namespace

DuziQtKeyEventMonitors::DuziQtKeyEventMonitors(ModifiersOfXState modifiersOfXState)
    : modifiersOfXState_(std::move(modifiersOfXState))
{
}

std::unique_ptr<DuziKeyMonitor> DuziQtKeyEventMonitors::addMonitor(Handler handler)
{
    auto* app = QCoreApplication::instance();
    if (!app) return nullptr;
    auto* filter = new KeyMonitorFilter(*this, std::move(handler));
    app->installEventFilter(filter);
    return std::make_unique<QtKeyMonitor>(filter);
}

std::optional<DuziKeyEvent> DuziQtKeyEventMonitors::translate(const QKeyEvent& event) const
{
    const std::uint64_t flags = modifiersOfXState_ ? modifiersOfXState_(event.nativeModifiers())
                                                   : flagsOfQtModifiers(event.modifiers());
    return duziKeyEventFromX11(event.nativeScanCode(), flags);
}

} // namespace vorn
