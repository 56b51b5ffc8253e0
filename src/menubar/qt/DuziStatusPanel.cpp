#include "menubar/qt/DuziStatusPanel.h"

#include "menubar/DuziStatusMenu.h"
#include "platform/MacKeyCodes.h"

#include <QKeyEvent>

namespace vorn {

DuziStatusPanel::DuziStatusPanel(QWidget* parent)
    : KitWidget(parent)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setFocusPolicy(Qt::StrongFocus);
}

DuziMenuKey DuziStatusPanel::menuKey(const QKeyEvent& event)
{
    DuziMenuKey key;
    key.commandHeld = event.modifiers().testFlag(Qt::ControlModifier);
    // The keys the card answers are known by name on every platform; the rest by their place.
    switch (event.key()) {
    case Qt::Key_Left: key.keyCode = 123; break;
    case Qt::Key_Right: key.keyCode = 124; break;
    case Qt::Key_Down: key.keyCode = 125; break;
    case Qt::Key_Up: key.keyCode = 126; break;
    case Qt::Key_Return: key.keyCode = 36; break;
    case Qt::Key_Enter: key.keyCode = 76; break;
    case Qt::Key_Space: key.keyCode = 49; break;
    case Qt::Key_Escape: key.keyCode = 53; break;
    default:
        if (event.nativeScanCode() >= kX11KeyCodeOffset)
            key.keyCode = macKeyCodeForEvdev(static_cast<std::uint16_t>(event.nativeScanCode() - kX11KeyCodeOffset));
        break;
    }
    if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
        key.characters = std::string(1, static_cast<char>('a' + (event.key() - Qt::Key_A)));
    } else if (event.key() == Qt::Key_Comma) {
        key.characters = ",";
    } else if (!key.commandHeld) {
        key.characters = event.text().toStdString();
    }
    return key;
}

void DuziStatusPanel::keyPressEvent(QKeyEvent* event)
{
    if (handleKey && handleKey(menuKey(*event))) {
        event->accept();
        return;
    }
    KitWidget::keyPressEvent(event);
}

bool DuziStatusPanel::event(QEvent* event)
{
    // Shortcuts reach the card before any shortcut of the program's windows.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers().testFlag(Qt::ControlModifier)) {
            event->accept();
            return true;
        }
    }
    return KitWidget::event(event);
}

void DuziStatusPanel::hideEvent(QHideEvent* event)
{
    KitWidget::hideEvent(event);
    if (dismissed) dismissed();
}

} // namespace vorn
