#pragma once
// One of the small capsules over the preview: a symbol, one line of white text, and optionally a
// white action label ("Allow…", "Fill app rings…") and a round dismiss cross. The screen-recording
// hint, the fill offer and the app-ring note are each one of these with their own texts. To assistive
// technology it is its text, with the action label and the cross as buttons inside it.

#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

namespace vorn {

struct DuziPreviewPillContent {
    QString symbol;
    QString text;
    QString help;
    // None: no action label.
    QString actionTitle;
    QString actionLabel; // for accessibility
    std::function<void()> action;
    // Only with a dismiss cross.
    std::function<void()> dismiss;
    // Room after the last control: the hint's cross stands closer to the edge.
    double trailingPadding = 4;
};

class DuziPreviewPill final : public KitWidget, public KitAccessibleSource {
public:
    explicit DuziPreviewPill(DuziPreviewPillContent content, QWidget* parent = nullptr);

    void setContent(DuziPreviewPillContent content);
    const DuziPreviewPillContent& content() const { return content_; }
    // The whole capsule's opacity, for its fade.
    void setOpacity(double opacity);
    double opacity() const { return opacity_; }
    // In widget pixels, empty when absent.
    QRectF actionRect() const;
    QRectF dismissRect() const;
    QSize sizeHint() const override;

    KitAccessibleFacts accessibleFacts() const override;
    int accessibleItemCount() const override;
    KitAccessibleFacts accessibleItem(int index) const override;
    void accessibleItemAction(int index, const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Geometry {
        QRectF symbol, text, action, dismiss;
        double width = 0;
    };
    // In content units.
    Geometry geometry() const;
    // The painted buttons present, in their order: the action, then the cross.
    std::vector<std::function<void()>> buttons() const;

    DuziPreviewPillContent content_;
    double opacity_ = 1;
};

} // namespace vorn
