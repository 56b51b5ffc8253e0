#pragma once
// The ring view as assistive technology sees it (AT-SPI through Qt's accessibility): one element that
// contains its children, labelled with the brand and the ring's name, and one child per element the
// view's body returns (the hub: a button "Close the ring" whose default action closes the ring).

#include <QAccessibleWidget>

#include <cstddef>
#include <optional>

namespace vorn {

class DuziViewWidget;

class DuziViewAccessible final : public QAccessibleWidget {
public:
    explicit DuziViewAccessible(DuziViewWidget* widget);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    DuziViewWidget* view() const;
};

// For a view whose owner walks the keyboard over its seats (the settings preview): the element the
// keyboard is on, none while it is elsewhere. Its seats then read as focusable, that one as focused.
void setKeyboardElement(DuziViewWidget& view, std::optional<std::size_t> element);

// Installs the factory that gives every DuziViewWidget its interface (once per process).
void installDuziViewAccessibility();

} // namespace vorn
