#pragma once
// A row that opens and closes a group of apps on the App rings page: a capsule with the group's
// symbol, title and count, while closed the first installed apps' icons overlapping, and a chevron
// that turns down while open. To assistive technology it is an expandable button whose press opens or
// closes the group, and the keyboard reaches it as one Tab stop.

#include "settings/apprings/DuziAppRingsEntries.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class DuziDisclosureRowView : public KitWidget, public KitAccessibleSource {
public:
    static constexpr double height = 44;

    DuziDisclosureRowView(std::string symbol, QString title, const std::vector<DuziAppRingsEntry>& entries, bool open,
                          std::function<void()> toggled, QWidget* parent = nullptr);
    bool isOpen() const { return open_; }
    QSize sizeHint() const override { return pixels(300, height); }

    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool keyActivate() override;
    std::optional<FocusRing> focusRing() const override { return capsuleRing(); }

private:
    std::string symbol_;
    QString title_;
    std::size_t count_;
    std::vector<std::string> iconFiles_;
    bool open_;
    std::function<void()> toggled_;
};

} // namespace vorn
