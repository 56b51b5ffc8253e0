#pragma once
// A row that opens and closes a group of apps on the App rings page: a capsule with the group's
// symbol, title and count, while closed the first installed apps' icons overlapping, and a chevron
// that turns down while open.

#include "settings/apprings/DuziAppRingsEntries.h"
#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class DuziDisclosureRowView : public KitWidget {
public:
    static constexpr double height = 44;

    DuziDisclosureRowView(std::string symbol, QString title, const std::vector<DuziAppRingsEntry>& entries, bool open,
                          std::function<void()> toggled, QWidget* parent = nullptr);
    bool isOpen() const { return open_; }
    QSize sizeHint() const override { return pixels(300, height); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::string symbol_;
    QString title_;
    std::size_t count_;
    std::vector<std::string> iconFiles_;
    bool open_;
    std::function<void()> toggled_;
};

} // namespace vorn
