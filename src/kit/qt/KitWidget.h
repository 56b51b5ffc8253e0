#pragma once
// The base of the settings kit's painted widgets. Widgets paint in settings-content units under a
// 1.12 painter scale (a font of N / 1.12 shows at N pixels) and look up their environment (scheme,
// material, transparency, density, caption limit, search scope, in a glow card) along the parent
// chain: the nearest ancestor that sets a value wins, the defaults stand at the top.

#include "kit/VDDensity.h"
#include "kit/VornMaterial.h"
#include "toolkit/animation/Animated.h"

#include <QRectF>
#include <QWidget>

#include <optional>
#include <string>

namespace vorn {

class KitAnimator;

struct KitEnvironment {
    bool dark = true;
    VornMaterial material = VornMaterial::plain;
    double transparency = 0.5;
    VDDensity density = VDDensity::normal;
    std::optional<double> captionLimit;
    std::string searchScope;
    bool inGlowCard = false;
};

struct KitEnvironmentValues {
    std::optional<bool> dark;
    std::optional<VornMaterial> material;
    std::optional<double> transparency;
    std::optional<VDDensity> density;
    std::optional<double> captionLimit;
    std::optional<std::string> searchScope;
    std::optional<bool> inGlowCard;
};

class KitWidget : public QWidget {
public:
    explicit KitWidget(QWidget* parent = nullptr);

    // Values this widget puts into the environment of itself and everything inside it.
    KitEnvironmentValues& environmentValues() { return values_; }
    void setEnvironmentValues(const KitEnvironmentValues& values);

    KitEnvironment environment() const;
    bool hovering() const { return hovering_; }
    // The hover state eased in and out (0 resting, 1 hovered) over the widget's hover curve.
    double hoverAmount() const;

    // The focus came from the keyboard and is still here: the focus ring shows.
    bool showsKeyboardFocus() const { return hasFocus() && keyboardFocus_; }

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Space and Return on a focused control; true when it acted.
    virtual bool keyActivate() { return false; }
    // An arrow key on a focused control (dx, dy each -1, 0 or +1); true when it moved something.
    virtual bool keyMove(int dx, int dy)
    {
        (void)dx;
        (void)dy;
        return false;
    }
    struct FocusRing {
        QRectF shape; // content units
        double radius;
    };
    // Where the focus ring goes; none (the default) paints no ring.
    virtual std::optional<FocusRing> focusRing() const { return std::nullopt; }
    // The whole widget as a capsule.
    FocusRing capsuleRing() const;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    virtual void hoverChanged() { update(); }
    // The ease-out that hover changes take; 0 follows the pointer at once.
    void setHoverSeconds(double seconds) { hoverSeconds_ = seconds; }
    // The repaint driver of the widget's animations, made on first use.
    KitAnimator& animator() const;

    // The widget's size in content units.
    QSizeF contentSize() const;
    // A size in content units as widget pixels.
    static QSize pixels(double width, double height);

private:
    KitEnvironmentValues values_;
    bool hovering_ = false;
    bool keyboardFocus_ = false;
    double hoverSeconds_ = 0.14;
    Animated<double> hoverAmount_{0.0};
    mutable KitAnimator* animator_ = nullptr;

    void setHovering(bool hovering);
};

// The environment at any widget (kit or not) from its nearest kit ancestors.
KitEnvironment kitEnvironmentAt(const QWidget* widget);

} // namespace vorn
