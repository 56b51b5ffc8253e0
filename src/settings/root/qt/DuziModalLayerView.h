#pragma once
// The settings window's modal layer as drawn: a scrim over everything whose click closes all, and
// over it the open members in order (changelog, troubleshooting, popout, what's new), each centred.

#include "kit/qt/KitWidget.h"

#include <functional>
#include <vector>

namespace vorn {

class DuziSettingsHostedViews;
class DuziSettingsView;

// What a page hands the popout action: a factory of the view to show.
using DuziPopoutFactory = std::function<QWidget*(QWidget* parent)>;

class DuziModalLayerView : public KitWidget {
public:
    DuziModalLayerView(DuziSettingsView& view, DuziSettingsHostedViews& hosted, QWidget* parent);

    const std::vector<QWidget*>& members() const { return members_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DuziSettingsView& view_;
    std::vector<QWidget*> members_;
};

} // namespace vorn
