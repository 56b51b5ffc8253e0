#pragma once
// Shape features for matching a traced mark with library icons: 32 × 32 grey levels of a symbol drawn
// white on black and smoothed twice.

#include <QImage>
#include <QRect>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The features of a traced mark (white, its shading as alpha); none when it has no opaque part.
std::optional<std::vector<float>> markFeatures(const QImage& mark);
// The features of a library icon (bare name), kept while in use; none for a name the library lacks.
std::optional<std::vector<float>> libraryIconFeatures(const std::string& name);
// The box of the pixels whose alpha is 41 or more; none when there is none.
std::optional<QRect> opaqueBounds(const QImage& image);

} // namespace vorn
