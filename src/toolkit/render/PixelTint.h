#pragma once
// A recolouring of premultiplied ARGB32 pixels each on its own: a multiply, an added brightness step,
// then a second multiply (a keyed group's own tint, then the brightness and tint of the group that only
// finishes it). The compositor applies it to a kept picture's rows as it draws them, so a tint that
// changes every frame (a seat lighting up) needs no tinted copy of the whole picture per level; the
// renderer's tinted copies and offscreen effects use the same arithmetic, so both give the same pixels.

#include <array>
#include <cstdint>

namespace vorn {

struct PixelTint {
    // 16.16 fixed point: 65536 keeps a channel as it is.
    static constexpr std::uint32_t kOne = 65536;
    using Factors = std::array<std::uint32_t, 4>; // red, green, blue, alpha

    // Each premultiplied channel times its factor (the colour ones already times the alpha factor),
    // rounded.
    Factors multiply{kOne, kOne, kOne, kOne};
    // c + step × alpha / 255 on each colour channel (rounded as whole 255ths, towards zero when
    // darkening), held to 0…alpha; -255…255.
    int brightnessStep = 0;
    Factors finish{kOne, kOne, kOne, kOne};

    // The factors of a multiply by (red, green, blue, alpha), each held to 0…1 (not finite: 1).
    static Factors factorsOf(double red, double green, double blue, double alpha);

    bool isIdentity() const
    {
        constexpr Factors kKeep{kOne, kOne, kOne, kOne};
        return multiply == kKeep && brightnessStep == 0 && finish == kKeep;
    }

    // `out[i]` = the tinted `in[i]` for `count` pixels (`out` may be `in`). Clear pixels stay clear.
    void applyRow(std::uint32_t* out, const std::uint32_t* in, int count) const;
};

} // namespace vorn
