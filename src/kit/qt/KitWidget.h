#pragma once
// The base of the settings kit's painted widgets. Widgets paint in settings-content units under a
// 1.12 painter scale (a font of N / 1.12 shows at N pixels) and look up their environment (scheme,
// material, transparency, density, caption limit, search scope, in a glow card) along the parent
// chain: the nearest ancestor that sets a value wins, the defaults stand at the top.

#include "kit/VDDensity.h"
#include "kit/VornMaterial.h"
#include "toolkit/animation/Animated.h"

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

protected:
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
    double hoverSeconds_ = 0.14;
    Animated<double> hoverAmount_{0.0};
    mutable KitAnimator* animator_ = nullptr;

    void setHovering(bool hovering);
};

// The environment at any widget (kit or not) from its nearest kit ancestors.
KitEnvironment kitEnvironmentAt(const QWidget* widget);

} // namespace vorn
