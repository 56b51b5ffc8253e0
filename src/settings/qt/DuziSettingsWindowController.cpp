/*
 * Runs one settings window from its making to its teardown. The constructor builds the view state,
 * the top-level window and the root view over it, then watches the whole application for clicks
 * and keys through an event filter that acts only on this window's widgets. Closing goes through
 * the window's close event into tearDown, which stops the watchers, takes the view tree apart and
 * last tells the owner through closed_. tornDown_ marks that this has begun, and the entry points
 * check it or window_ before they act.
 */
#include "settings/qt/DuziSettingsWindowController.h"

#include "model/DuziBrand.h"
#include "platform/KeyChord.h"
#include "platform/PointerQuery.h"
#include "platform/SystemAppearance.h"
#include "settings/DuziKeyEquivalents.h"
#include "settings/general/DuziWindowPlacement.h"
#include "settings/general/qt/DuziNavPillView.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/KitWidget.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VDToggle.h"
#include "kit/qt/VornAppearanceFollower.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/root/qt/DuziSettingsRootView.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace vorn {

namespace {

// The top-level window: it hands its close and resize to the controller.
class DuziSettingsTopLevel : public KitWidget {
public:
    // Both are set by the controller once the window and its root view exist; until then the
    // events pass without a callback.
    std::function<void()> onClose;
    std::function<void()> onResize;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        // Runs the teardown while this event is still being handled, which is why the teardown may
        // not delete the window on the spot.
        if (onClose) onClose();
    }
    void resizeEvent(QResizeEvent*) override
    {
        // Each direct child is stretched over the whole client area, which is how the root view
        // follows the window's size.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setGeometry(rect());
        if (onResize) onResize();
    }
};

QRect screenRect(const DuziPixelRect& rect)
{
    return QRect(static_cast<int>(std::round(rect.x)), static_cast<int>(std::round(rect.y)), static_cast<int>(std::round(rect.width)),
                 static_cast<int>(std::round(rect.height)));
}

DuziPixelRect pixelRect(const QRect& rect)
{
    return {static_cast<double>(rect.x()), static_cast<double>(rect.y()), static_cast<double>(rect.width()),
            static_cast<double>(rect.height())};
}

QSize defaultSize()
{
    return QSize(static_cast<int>(std::round(DuziWindowSize::defaultWidth)), static_cast<int>(std::round(DuziWindowSize::defaultHeight)));
}

// Puts an accessible role into the words that roleAt hands to the title band test. Roles not
// listed count as a group, while no role at all gives an empty name.
std::string roleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button: return "button";
    case QAccessible::ButtonDropDown: return "pop-up button";
    case QAccessible::ButtonMenu: return "menu button";
    case QAccessible::CheckBox: return "check box";
    case QAccessible::RadioButton: return "radio button";
    case QAccessible::Slider: return "slider";
    case QAccessible::EditableText: return "text field";
    case QAccessible::ComboBox: return "combo box";
    case QAccessible::Link: return "link";
    case QAccessible::StaticText: return "static text";
    case QAccessible::NoRole: return "";
    default: return "group";
    }
}

// Looks at the widget and its ancestors, because a click in a QTextEdit lands on its viewport, a
// child of the edit. Null gives false.
bool isTextInput(const QWidget* widget)
{
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (qobject_cast<const QLineEdit*>(at) || qobject_cast<const QTextEdit*>(at)) return true;
    return false;
}

// Reads the key code, not the typed text, so Shift or Caps Lock does not change the letter. Keys
// other than Q and the comma are turned away at once; for those two appCommandFor decides by the
// modifiers, with the last field, Caps Lock, given as off.
std::optional<DuziAppCommand> appCommandOf(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers();
    char letter = 0;
    if (key.key() == Qt::Key_Q) letter = 'q';
    else if (key.key() == Qt::Key_Comma) letter = ',';
    else return std::nullopt;
    return appCommandFor(DuziKeyPress{letter, (mods & Qt::ControlModifier) != 0, (mods & Qt::ShiftModifier) != 0,
                                      (mods & Qt::AltModifier) != 0, (mods & Qt::MetaModifier) != 0, false});
}

} // namespace

// Keeps a reference to the services, which must outlive the controller. The order of the steps
// matters: the root view is built over *view_, the callbacks need window_ and root_, and placing
// the window needs its size. The window is not shown here; showWindow does that.
DuziSettingsWindowController::DuziSettingsWindowController(DuziSettingsWindowServices& services,
                                                           std::function<void(DuziSettingsWindowController*)> closed)
    : services_(services), closed_(std::move(closed)), jump_(services.scheduler), glow_(services.scheduler)
{
    DuziSettingsController& controller = services_.controller;
    controller.clearPreviewSelection();
    view_ = std::make_unique<DuziSettingsView>(DuziSettingsViewServices{
        controller, services_.defaults, services_.scheduler, jump_, glow_, services_.interface, services_.log,
        services_.screenCaptureGranted, QGuiApplication::applicationState() == Qt::ApplicationActive});

    auto* top = new DuziSettingsTopLevel;
    window_ = top;
    // The teardown runs inside the close event and schedules the deletion itself, so Qt must not
    // delete the window on its own.
    top->setAttribute(Qt::WA_DeleteOnClose, false);
    top->setWindowTitle(QString::fromStdString(DuziBrand::name));
    top->setAccessibleName(QString::fromStdString(DuziBrand::name));
    top->setMinimumSize(static_cast<int>(std::ceil(DuziWindowSize::minimumWidth)),
                        static_cast<int>(std::ceil(DuziWindowSize::minimumHeight)));
    top->resize(defaultSize());
    root_ = new DuziSettingsRootView(
        {*view_, services_.hosted, prompts_, notifications_, services_.setup, services_.openSupportPage, services_.appIcon},
        top);
    // The resize above came before there was a root view to fit, so it gets its first geometry
    // here.
    root_->setGeometry(top->rect());
    follower_ = std::make_unique<VornAppearanceFollower>(top, services_.interface, services_.systemAppearance);
    // The preview's ring follows the desktop's light or dark scheme whatever the window's look.
    subscriptions_.push_back(services_.systemAppearance.dark().subscribe([this](bool) {
        if (!tornDown_) view_->systemAppearanceChanged();
    }));
    // Gives the pointer's place in the root view's coordinates divided by 1.12, so 224 pixels
    // become 200. Once the teardown has cleared root_ the answer is the origin.
    prompts_.setPointerAnchor([this] {
        if (!root_) return Vec2{};
        const QPointF local = root_->mapFromGlobal(QCursor::pos());
        return Vec2{local.x() / 1.12, local.y() / 1.12};
    });
    top->onClose = [this] { tearDown(); };
    top->onResize = [this] {
        if (!window_) return;
        const bool fullScreen = window_->isFullScreen();
        if (const auto grown = enforceMinimumSize(pixelRect(window_->geometry()), fullScreen)) {
            const QRect frame = screenRect(*grown);
            // Put off until the resize event is over, so that the new geometry is not set from
            // inside it. The window may be gone by then and is checked again; with this as the
            // context, the call is dropped if the controller goes first.
            QTimer::singleShot(0, this, [this, frame] {
                if (window_) window_->setGeometry(frame);
            });
        }
    };
    placeOnPointerScreen();
    qApp->installEventFilter(this);
    // The connection is kept so that tearDown can cut it before the view is told that it has
    // disappeared.
    stateConnection_ = QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) view_->applicationBecameActive();
        else view_->applicationResignedActive();
    });
}

// The first part runs when the controller is deleted without a close, as the owner does when it
// goes away itself. It stops the filter and the follower and shuts the root view down, but does
// not call closed_. After a normal close only the window is left to delete, and if its scheduled
// deletion has already run, the pointer is null and deleting it does nothing.
DuziSettingsWindowController::~DuziSettingsWindowController()
{
    if (!tornDown_) {
        tornDown_ = true;
        qApp->removeEventFilter(this);
        follower_.reset();
        if (root_) root_->shutDown();
    }
    // The view tree goes before the state it shows, whatever is still waiting to delete it.
    delete window_.data();
}

void DuziSettingsWindowController::showWindow()
{
    if (!window_ || tornDown_) return;
    // A window that is hidden or minimised is placed afresh on the pointer's screen; one already
    // in view stays where it is and is just brought forward.
    if (!window_->isVisible() || window_->isMinimized()) {
        if (window_->isMinimized()) window_->showNormal();
        placeOnPointerScreen();
    }
    // Asked before show(), which would make the window visible and the answer false. The property
    // keeps a later show from connecting and reporting a second time.
    const bool first = !window_->isVisible() && !window_->property("vornShownOnce").toBool();
    window_->show();
    window_->raise();
    window_->activateWindow();
    if (first) {
        window_->setProperty("vornShownOnce", true);
        // The native window handle is there only once the window has been created, so the
        // connection has to follow show().
        if (QWindow* handle = window_->windowHandle())
            QObject::connect(handle, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
                view_->windowVisibilityChanged(visibility != QWindow::Hidden && visibility != QWindow::Minimized);
            });
        view_->appeared();
    }
}

// Only starts the close: the window's close event leads on to tearDown. A second call finds
// tornDown_ set and does nothing.
void DuziSettingsWindowController::closeWindow()
{
    if (window_ && !tornDown_) window_->close();
}

// Collects each screen's full and usable area and the index of the primary one, then leaves the
// choice to the free function of the same name. The window stays where it is if that gives no
// origin.
void DuziSettingsWindowController::placeOnPointerScreen()
{
    if (!window_) return;
    std::vector<DuziScreenArea> screens;
    std::optional<std::size_t> primary;
    const QList<QScreen*> all = QGuiApplication::screens();
    for (int i = 0; i < all.size(); ++i) {
        screens.push_back({pixelRect(all[i]->geometry()), pixelRect(all[i]->availableGeometry())});
        if (all[i] == QGuiApplication::primaryScreen()) primary = static_cast<std::size_t>(i);
    }
    const QPoint pointer = QCursor::pos();
    const QSize size = window_->size();
    // The vorn:: is needed because the member of the same name hides the free function in here.
    if (const auto origin = vorn::placeOnPointerScreen(pointer.x(), pointer.y(), screens, primary, size.width(), size.height()))
        window_->move(static_cast<int>(std::round(origin->first)), static_cast<int>(std::round(origin->second)));
}

// Leaving full screen and resizing are separate outcomes: from full screen the window only returns
// to its normal state, and the default frame is not set in the same call. With no screen to ask,
// visible stays empty.
void DuziSettingsWindowController::restoreDefaultSize()
{
    if (!window_) return;
    std::optional<DuziPixelRect> visible;
    if (QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen())
        visible = pixelRect(screen->availableGeometry());
    const DuziRestoreOutcome outcome = vorn::restoreDefaultSize(pixelRect(window_->geometry()), window_->isFullScreen(), visible);
    if (outcome.leaveFullScreen) {
        window_->showNormal();
        return;
    }
    if (outcome.frame) window_->setGeometry(screenRect(*outcome.frame));
}

std::string DuziSettingsWindowController::roleAt(QPoint clientPoint) const
{
    if (!window_) return "";
    QWidget* widget = window_->childAt(clientPoint);
    // A click often lands on a child inside a control, so the walk goes up from the deepest widget
    // and the nearest known control names the role. Accessibility is asked only when no such
    // control is found, and then about the deepest widget.
    for (QWidget* at = widget; at && at != window_; at = at->parentWidget()) {
        if (dynamic_cast<VDButton*>(at) || dynamic_cast<DuziNavPillView*>(at)) return "button";
        if (dynamic_cast<VDToggle*>(at)) return "check box";
        if (dynamic_cast<DuziSegmentedPicker*>(at)) return "radio button";
        if (qobject_cast<QLineEdit*>(at) || qobject_cast<QTextEdit*>(at)) return "text field";
    }
    if (!widget) return "";
    if (QAccessibleInterface* element = QAccessible::queryAccessibleInterface(widget)) return roleName(element->role());
    return "";
}

// False for objects that are not widgets and for widgets in a window of their own, such as a
// popup. The filter's cast to QWidget rests on this check.
bool DuziSettingsWindowController::ownsWidget(const QObject* object) const
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && window_ && widget->window() == window_.data();
}

// Qt folds Caps Lock into the letter it reports and keeps no modifier for it: the display is asked,
// only for a press with Control, the one kind it can turn away.
bool DuziSettingsWindowController::capsLockOn() const
{
    // Without a display to ask, or without an answer from it, Caps Lock counts as off.
    const auto held = services_.heldKeys ? services_.heldKeys->pointerState() : std::nullopt;
    return held && (held->macModifiers & MacModifier::capsLock) != 0;
}

// Sees events before the widgets they are meant for; true stops the event here and false lets it
// go on. After the teardown has begun all events pass untouched.
bool DuziSettingsWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (tornDown_ || !window_ || !ownsWidget(watched)) return false;
    const auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        // The position is relative to the clicked widget, while roleAt and the title band test
        // both need it relative to the window.
        const QPoint client = widget->mapTo(window_.data(), mouse->position().toPoint());
        if (!clickIsInTitleBand(client.x(), client.y(), roleAt(client))) return false;
        restoreDefaultSize();
        return true; // swallowed
    }
    case QEvent::MouseButtonPress: {
        QWidget* focus = QApplication::focusWidget();
        // Matters only while a text field of this window has the focus. A press on another text
        // field is left to Qt, which moves the focus itself; any other press ends the typing, and
        // false lets the click still reach what was pressed.
        if (!focus || focus->window() != window_.data() || !isTextInput(focus)) return false;
        if (isTextInput(widget)) return false;
        focus->clearFocus();
        notifications_.post(DuziNotificationCentre::clickedOutsideTextInput);
        return false;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Comes before the text commands and whatever has the focus, so these keys work in the
        // whole window.
        if (const auto command = appCommandOf(*key)) {
            if (*command == DuziAppCommand::quit) {
                // With the application as the context, the quit still runs if this controller is
                // deleted first.
                if (services_.quit) QTimer::singleShot(0, qApp, services_.quit); // not under the filter
            } else {
                window_->raise();
                window_->activateWindow();
            }
            return true;
        }
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        auto* text = qobject_cast<QTextEdit*>(QApplication::focusWidget());
        if ((!line && !text) || key->key() < Qt::Key_A || key->key() > Qt::Key_Z) return false;
        const Qt::KeyboardModifiers mods = key->modifiers();
        // Qt numbers the letter keys in a row, so the distance from Key_A gives the letter: Key_V
        // is 21 further on and becomes 'v'. The range check above keeps the sum within a to z.
        DuziKeyPress press{static_cast<char>('a' + (key->key() - Qt::Key_A)), (mods & Qt::ControlModifier) != 0,
                           (mods & Qt::ShiftModifier) != 0, (mods & Qt::AltModifier) != 0, (mods & Qt::MetaModifier) != 0,
                           (mods & Qt::ControlModifier) != 0 && capsLockOn()};
        const bool editable = line ? !line->isReadOnly() : !text->isReadOnly();
        const auto command = textCommandFor(press, editable);
        // The key is then ordinary typing and goes on to the field.
        if (!command) return false;
        switch (*command) {
        case DuziTextCommand::paste: line ? line->paste() : text->paste(); break;
        case DuziTextCommand::cut: line ? line->cut() : text->cut(); break;
        case DuziTextCommand::copy: line ? line->copy() : text->copy(); break;
        case DuziTextCommand::selectAll: line ? line->selectAll() : text->selectAll(); break;
        case DuziTextCommand::undo: line ? line->undo() : text->undo(); break;
        case DuziTextCommand::redo: line ? line->redo() : text->redo(); break;
        }
        // Swallowed, or the field would carry out the same shortcut a second time.
        return true;
    }
    default: return false;
    }
}

// Runs once, whoever asks for it. The flag is set first, so that events and calls set off by the
// steps below find the teardown under way. The sources of callbacks are then cut before the view
// and the root view are told to stop.
void DuziSettingsWindowController::tearDown()
{
    if (tornDown_) return;
    tornDown_ = true;
    follower_.reset();
    subscriptions_.clear();
    qApp->removeEventFilter(this);
    QObject::disconnect(stateConnection_);
    view_->disappeared();
    if (root_) root_->shutDown();
    // The whole view tree goes with the window.
    if (window_) {
        window_->hide();
        // Deferred because the window's own close event is usually still on the stack. root_ is a
        // child of the window, so it is cleared now and not used again.
        window_->deleteLater();
        root_ = nullptr;
    }
    // The settings controller is shared with the next window, so what this one left in it is ended
    // here.
    services_.controller.endAppDuziEditing();
    services_.controller.clearPreviewSelection();
    // Comes last: the owner lets go of this controller in the callback and schedules its deletion.
    if (closed_) closed_(this);
}

} // namespace vorn
