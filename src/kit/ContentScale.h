#pragma once
// The settings window draws its whole content 1.12 times larger than it lays it out: a length meant to
// show as N pixels is written N / 1.12 inside the settings views, and a position measured on screen is
// divided by 1.12 before the content uses it.

namespace vorn {

inline constexpr double kContentScale = 1.12;

inline double toPixels(double contentUnits) { return contentUnits * kContentScale; }
inline double toContent(double pixels) { return pixels / kContentScale; }
// A font or length that shows as `pixels` on screen, in content units.
inline double shownAs(double pixels) { return pixels / kContentScale; }

} // namespace vorn
