#pragma once
// Keeps the keyboard's place when a page rebuilds its controls. A switch that changes which rows a
// page shows makes the page delete its controls and make them again; the control the keyboard was on
// goes with them, Qt leaves the window without a focused widget, and the next Tab starts again at the
// top while Space reaches nothing. A person working from the keyboard (or a screen reader, which
// follows the focus) loses their place. This moves the focus to the control that took the deleted
// one's place: the same kind of widget with the same accessible name in the same window, the nearest
// one to where the old one was. Nothing happens while the focused control lives, or when no such
// control exists.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <optional>
#include <typeindex>

class QWidget;

namespace vorn {

class KeyboardPlaceKeeper final : public QObject {
public:
    // Watches the application's focus from now on; the keeper is a child of `application`.
    explicit KeyboardPlaceKeeper(QObject* application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Place {
        QPointer<QWidget> widget;
        QPointer<QWidget> window;
        std::type_index kind;
        QString name;
        QPoint centre; // in the window
        bool keyboard = false;
    };

    void remember(QWidget* widget, bool keyboard);
    void left(QWidget* old);
    void restore();
    QWidget* replacement() const;

    std::optional<Place> place_;
    bool restorePending_ = false;
};

} // namespace vorn
