#pragma once
// The settings window's buttons: a capsule on the button surface (pill), a capsule filled with the
// full tint (solid pill), a round 30-point icon button, the quiet capsule that is the window's default
// button look, and the primary button of sheets and dialogs. The hit area is the capsule or circle; a
// disabled button dims and takes no hover and no action.

#include "kit/HoverLooks.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

#include <functional>

class QPainter;
#include <optional>

namespace vorn {

struct ButtonFaceState;

class VDButton : public KitWidget, public KitAccessibleSource {
public:
    // history: the round glass undo and redo buttons over the preview (white symbol, 30 across).
    enum class Style { pill, solidPill, round, quiet, popoutPrimary, history };

    VDButton(Style style, QString title, QWidget* parent = nullptr);

    void setAction(std::function<void()> action) { action_ = std::move(action); }
    void setFixedContentWidth(std::optional<double> width); // content units
    void setFills(bool fills);                              // pill only: takes the width offered
    void setSymbol(QString name);                           // round buttons draw a symbol
    void setTitle(QString title);                           // a new label; the button's size follows it
    const QString& title() const { return title_; }
    void setHeld(bool held);                                // lit without the pointer
    bool pressed() const { return pressed_; }
    Style style() const { return style_; }

    // What the hover lift paints now (exposed for tests and the gallery).
    HoverLiftLook liftLook() const;
    // The lift as drawn this frame, on its way to liftLook().
    HoverLiftLook drawnLiftLook() const;
    double faceOpacity() const;

    QSize sizeHint() const override;

    // Runs the action as a click on the face would (nothing while disabled).
    void click();
    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool keyActivate() override;
    std::optional<FocusRing> focusRing() const override;

private:
    bool hits(const QPointF& point) const;
    QRectF faceRect() const; // content units
    void paintHistory(QPainter& painter, const QRectF& circle, const KitEnvironment& env);
    double naturalWidth() const;
    ButtonFaceState faceState() const;

    Style style_;
    QString title_;
    QString symbol_;
    std::function<void()> action_;
    std::optional<double> fixedWidth_;
    bool fills_ = false;
    bool held_ = false;
    bool pressed_ = false;
};

// The popout primary button's width in a glass dialog: max(7 × characters + 36, 104) is passed in.

// A button face at one moment, for faces drawn by a widget that is not a button of its own (the glass
// dialog draws its two buttons into its card): the eased hover (0 resting, 1 hovered), the press, the
// enabled state and whether it is held lit.
struct ButtonFaceState {
    double hover = 0;
    bool pressed = false;
    bool enabled = true;
    bool held = false;
};
double buttonFaceOpacity(VDButton::Style style, const ButtonFaceState& state);
HoverLiftLook buttonFaceLift(const ButtonFaceState& state);
// Paints a pill, solid pill, quiet, round or popout primary face into `face` (content units, under the
// content scale); `fonts` is the widget whose fonts the label takes.
void paintButtonFace(QPainter& painter, const QWidget* fonts, VDButton::Style style, const QRectF& face, const QString& title,
                     const QString& symbol, const KitEnvironment& env, const ButtonFaceState& state);

} // namespace vorn
