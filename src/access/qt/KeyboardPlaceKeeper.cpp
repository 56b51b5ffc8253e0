#include "access/qt/KeyboardPlaceKeeper.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

#include <limits>
#include <typeinfo>

namespace vorn {

namespace {

// What a screen reader calls the control; the only way a rebuilt control can be known as the same one.
QString placeNameOf(QWidget* widget)
{
    if (!widget->accessibleName().isEmpty()) return widget->accessibleName();
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(widget);
    return element ? element->text(QAccessible::Name) : QString();
}

bool cameFromKeyboard(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason
        || reason == Qt::OtherFocusReason;
}

} // namespace

KeyboardPlaceKeeper::KeyboardPlaceKeeper(QObject* application) : QObject(application)
{
    application->installEventFilter(this);
    if (auto* widgets = qobject_cast<QApplication*>(application))
        connect(widgets, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) { left(old); });
}

bool KeyboardPlaceKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType())
        remember(static_cast<QWidget*>(watched), cameFromKeyboard(static_cast<QFocusEvent*>(event)->reason()));
    return false;
}

void KeyboardPlaceKeeper::remember(QWidget* widget, bool keyboard)
{
    QWidget* window = widget->window();
    const QString name = placeNameOf(widget);
    if (name.isEmpty() || window == widget) {
        place_.reset();
        return;
    }
    place_.emplace(Place{widget, window, std::type_index(typeid(*widget)), name,
                         widget->mapTo(window, widget->rect().center()), keyboard});
}

void KeyboardPlaceKeeper::left(QWidget* old)
{
    // Told while the old control is being deleted, before its replacement exists: look a turn later.
    if (!old || !place_ || place_->widget != old || restorePending_) return;
    restorePending_ = true;
    QTimer::singleShot(0, this, [this] { restore(); });
}

void KeyboardPlaceKeeper::restore()
{
    restorePending_ = false;
    // The control still lives: the focus left it on purpose (another control, another window).
    if (!place_ || place_->widget || !place_->window || !place_->window->isVisible()) return;
    // The focus went to another window meanwhile: that is where the person is now.
    if (QWidget* now = QApplication::focusWidget(); now && now->window() != place_->window) return;
    QWidget* next = replacement();
    if (!next || next == QApplication::focusWidget()) return;
    next->setFocus(place_->keyboard ? Qt::TabFocusReason : Qt::ActiveWindowFocusReason);
}

QWidget* KeyboardPlaceKeeper::replacement() const
{
    QWidget* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    for (QWidget* candidate : place_->window->findChildren<QWidget*>()) {
        if (!candidate->isVisible() || !candidate->isEnabled() || candidate->focusPolicy() == Qt::NoFocus) continue;
        if (std::type_index(typeid(*candidate)) != place_->kind || placeNameOf(candidate) != place_->name) continue;
        const int distance = (candidate->mapTo(place_->window, candidate->rect().center()) - place_->centre).manhattanLength();
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace vorn
