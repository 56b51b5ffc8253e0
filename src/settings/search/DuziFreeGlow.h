#pragma once
// The glow a found setting gets when it sits outside a settings card (a card draws a band across
// itself instead): a rounded outline reaching `hug` beyond the setting on every side, in white on a
// dark window and black on a light one, swelling into place while lit and shrinking away after.

#include <string>

namespace vorn {

struct DuziFreeGlowLook {
    double fill = 0;   // the ink's opacity inside the outline
    double stroke = 0; // the 1.5-wide line's opacity
    double shadow = 0; // the soft halo's opacity
    double blur = 4;   // the halo's radius
    double scale = 0.97;
    friend bool operator==(const DuziFreeGlowLook&, const DuziFreeGlowLook&) = default;
};

struct DuziFreeGlow {
    static constexpr double springResponse = 0.34;
    static constexpr double lineWidth = 1.5;

    std::string anchor; // the anchor id it answers to
    double radius = 10; // the anchored view's corner radius
    double hug = 6;     // how far the glow reaches beyond it

    bool litBy(const std::string* pulse) const { return pulse && *pulse == anchor; }
    double cornerRadius() const { return radius + hug; }
    // `amount` runs from 0 (unlit) to 1 (lit) on the spring.
    static DuziFreeGlowLook look(double amount);
};

} // namespace vorn
