#pragma once
// A disclosure group of finer settings: a divider, a header with its title and a chevron, and while
// open the rows it holds (built only when it opens, so their search anchors appear with them). A
// search jump aimed at a row it holds opens it; a jump never closes it. Opening and closing move on a
// spring: the group grows or shrinks to its rows, the rows fade with it and the chevron turns.

#include "base/Subscription.h"
#include "kit/FineTuneGroup.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"
#include "toolkit/animation/Animated.h"

#include <QPixmap>

#include <functional>

namespace vorn {

// The header is an expandable button to the keyboard (Space or Return) and assistive technology,
// whose value reads "Open" or "Closed".
class VDFineTune : public KitWidget, public KitAccessibleSource {
public:
    using Builder = std::function<QWidget*(QWidget* parent)>;

    VDFineTune(QString title, std::vector<std::string> holds, Builder content, DuziSearchJump* jump, QWidget* parent = nullptr);

    bool isOpen() const { return group_.open(); }
    QWidget* content() const { return content_; }
    void toggle();
    double heightFor(double width) const;
    // How far open the group is drawn (0 closed, 1 open; the spring may pass 1 briefly).
    double openness() const;
    bool moving() const;

    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool keyActivate() override;
    std::optional<FocusRing> focusRing() const override;

private:
    void openedOrClosed(bool animated);
    void follow(); // the height, the rows' fade and the chevron at this moment

    QString title_;
    FineTuneGroup group_;
    Builder builder_;
    DuziSearchJump* jump_;
    Subscription requests_;
    QWidget* content_ = nullptr;
    // While closing: the rows as they last looked, fading and shrinking away (the rows themselves,
    // and their anchors, go at once).
    QPixmap closing_;
    Animated<double> openness_{0.0};
    class KitAnimator* animator_;
};

} // namespace vorn
