#pragma once
// The settings search to assistive technology: a list whose items are the rows it shows, each named
// by its title, its page and its section ("Animation, Effects, Motion"), selected while highlighted;
// pressing an item opens it, as a click on the row does.

#include "kit/qt/KitAccessible.h"

namespace vorn {

class DuziSidebarSearchField;

class SearchListAccessible final : public KitAccessibleSource {
public:
    explicit SearchListAccessible(DuziSidebarSearchField* view) : view_(view) {}

    KitAccessibleFacts accessibleFacts() const override;
    int accessibleItemCount() const override;
    KitAccessibleFacts accessibleItem(int index) const override;
    void accessibleItemAction(int index, const QString& action) override;

private:
    DuziSidebarSearchField* view_;
};

} // namespace vorn
