#pragma once
// A button that opens a glass menu below itself: its face is the caller's label widget (hover and
// press stay the label's own), and a click on it asks the prompt center for the menu with the entries
// made at that moment, against the button's frame in the prompt space: left edges aligned, below it,
// at least as wide. Without a prompt space to measure in, the menu opens at the pointer.

#include "kit/DuziGlassMenuItem.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"
#include "toolkit/layer/Box.h"

#include <functional>
#include <optional>
#include <vector>

namespace vorn {

class DuziPromptCenter;

// To the keyboard (Space or Return) and assistive technology the button is a menu button named by its
// label; the label itself takes no focus.
class DuziGlassMenu : public KitWidget, public KitAccessibleSource {
public:
    using Items = std::function<std::vector<DuziGlassMenuItem>()>;

    // `promptSpace` is the widget the prompt layer covers (the settings content); may be null.
    DuziGlassMenu(DuziPromptCenter& center, Items items, QWidget* label, QWidget* promptSpace, QWidget* parent = nullptr);

    // The button's frame in the prompt space, content units; none when it cannot be measured.
    std::optional<Box> frame() const;
    void open();
    QWidget* label() const { return label_; }

    QSize sizeHint() const override;

    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool keyActivate() override;
    std::optional<FocusRing> focusRing() const override { return capsuleRing(); }

private:
    DuziPromptCenter& center_;
    Items items_;
    QWidget* label_;
    QWidget* promptSpace_;
    bool forwarding_ = false; // the release on its way to the label itself
};

} // namespace vorn
