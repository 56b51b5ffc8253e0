#pragma once
// A page's header: its title in the large gradient type, the subtitle under it, and room for the
// sub-tab bar (placed by the column).

#include "kit/qt/KitWidget.h"

namespace vorn {

class DuziPageHeaderView : public KitWidget {
public:
    static constexpr double kTitleHeight = 36;
    static constexpr double kTitleGap = 2.9;
    static constexpr double kSubtitleHeight = 18.2;

    DuziPageHeaderView(QString title, QString subtitle, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QString subtitle_;
};

// The page title's gradient, top to bottom: dark white at 0.25 to grey 140; light grey 30 at 0.3 to
// grey 100.
void paintGradientPageTitle(QPainter& painter, const QRectF& rect, const QString& text, bool dark, const QFont& font);

} // namespace vorn
