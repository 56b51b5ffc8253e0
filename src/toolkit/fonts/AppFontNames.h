#pragma once
// Which of the program's own font faces draws a text of a given design, size and weight. A face name
// is family, an optional size suffix ("-m" and a number) and "-" with a weight name, for example
// "Inter-m3-Regular" or "InterDisplay-SemiBold". The text cut "Inter" draws below 13 points, the
// display cut "InterDisplay" from 13 points; the serif is "Yrsa". Monospaced text has no face of its own.
//
// The size suffixes name size-tuned cuts of a few exact sizes. We carry no such cuts: the resource
// table (AppFontResources.h) draws every suffixed name with its base face, so the names stay exact for
// the code that asks for them and every size still draws in the family.

#include <optional>
#include <string>

namespace vorn {

enum class FontDesign { standard, serif, rounded, monospaced };

enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };

// The table index of a size: round((size − 8) × 2), halves away from zero; none outside 0...104 (or NaN).
std::optional<int> fontSizeIndex(double size);

// The size-tuned cut number of a size, or none (0 in the table, or outside it).
std::optional<int> fontSizeSuffix(double size);

// "Regular", "Medium", "SemiBold", "Bold" or "ExtraBold".
std::string fontWeightName(FontWeight weight);

// The sans face for a weight and size (the rule above), without registering anything.
std::string sansFaceName(FontWeight weight, double size);

// "Yrsa-Regular" for ultra-light to regular, "Yrsa-Medium" for heavier weights.
std::string serifFaceName(FontWeight weight);

// The face of a request, or none for monospaced text (the system's monospaced font draws it).
std::optional<std::string> faceNameFor(FontDesign design, double size, FontWeight weight);

} // namespace vorn
