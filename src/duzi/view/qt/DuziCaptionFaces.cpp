#include "duzi/view/qt/DuziCaptionFaces.h"

#include "toolkit/fonts/AppFonts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace vorn {

namespace {

FontWeight fontWeightOf(int weight)
{
    static constexpr FontWeight byHundreds[] = {FontWeight::ultraLight, FontWeight::thin,     FontWeight::light,
                                                FontWeight::regular,    FontWeight::medium,   FontWeight::semibold,
                                                FontWeight::bold,       FontWeight::heavy,    FontWeight::black};
    const long index = std::lround(std::clamp(weight, 100, 900) / 100.0) - 1;
    return byHundreds[std::clamp(index, 0L, 8L)];
}

} // namespace

DuziCaptionText::Face duziCaptionFace(double size, int weight)
{
    // Asked once per caption character on every frame: the answers are kept, keyed by the size in
    // hundredths of a point, so a frame costs a map lookup. Main thread only, as the ring is drawn.
    static std::map<std::pair<long, int>, DuziCaptionText::Face> answers;
    const std::pair<long, int> key{std::isfinite(size) ? std::lround(size * 100) : 0, weight};
    if (const auto found = answers.find(key); found != answers.end()) return found->second;
    const AppFontChoice choice = appFont(FontDesign::rounded, size, fontWeightOf(weight));
    DuziCaptionText::Face face;
    if (choice.custom) face = {choice.family, choice.weight};
    if (answers.size() >= 512) answers.clear();
    answers.emplace(key, face);
    return face;
}

void installDuziCaptionFaces() { DuziCaptionText::setFaceChooser(duziCaptionFace); }

} // namespace vorn
