#pragma once
// A painted view that is one button as a whole (a page pill, a design card): its owner has named it;
// this gives it the role, the selected or checked state its owner shows, and a press that clicks its
// middle, as the pointer would.

#include "kit/qt/KitAccessible.h"

#include <functional>
#include <string>
#include <vector>

namespace vorn {

class ClickableViewAccessible final : public KitAccessibleSource {
public:
    ClickableViewAccessible(QWidget* view, QAccessible::Role role, std::function<bool()> selected)
        : view_(view), role_(role), selected_(std::move(selected))
    {
    }

    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;

private:
    QWidget* view_;
    QAccessible::Role role_;
    std::function<bool()> selected_;
};

// The tabs of a sub-tab bar, each a page tab pressed by a click on it. The bar gives their number
// and frames; the settings window that shows the bar names them and says which is
// chosen (`titles` and `selected` may give nothing for a bar it does not show); the bar itself says
// which tab the keyboard is on (`keyboardTab`, -1 or empty for none).
class TabBarAccessible final : public KitAccessibleSource {
public:
    struct Window {
        std::function<std::vector<std::string>()> titles;
        std::function<int()> selected;
    };
    TabBarAccessible(QWidget* bar, std::function<int()> tabCount, std::function<QRectF(int)> tabRect, Window window,
                     std::function<int()> keyboardTab = {})
        : bar_(bar), tabCount_(std::move(tabCount)), tabRect_(std::move(tabRect)), window_(std::move(window)),
          keyboardTab_(std::move(keyboardTab))
    {
    }

    KitAccessibleFacts accessibleFacts() const override;
    int accessibleItemCount() const override;
    KitAccessibleFacts accessibleItem(int index) const override;
    void accessibleItemAction(int index, const QString& action) override;

private:
    QWidget* bar_;
    std::function<int()> tabCount_;
    std::function<QRectF(int)> tabRect_;    // content units
    Window window_;
    std::function<int()> keyboardTab_;
};

} // namespace vorn
