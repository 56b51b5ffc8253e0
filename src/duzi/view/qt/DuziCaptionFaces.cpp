#include "duzi/view/qt/DuziCaptionFaces.h"

#include "toolkit/fonts/AppFonts.h"
#include "toolkit/layer/KeptMemo.h"

#include <algorithm>
#include <cmath>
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
    // Asked once per caption character on every frame: the answers are kept, so a frame costs a short
    // search. Main thread only, as the ring is drawn.
    thread_local KeptMemo<std::pair<double, int>, DuziCaptionText::Face> answers(
        "caption faces", 64, [](const std::pair<double, int>&, const DuziCaptionText::Face& face) {
            return sizeof(std::pair<double, int>) + sizeof(DuziCaptionText::Face) + face.family.capacity();
        });
    return answers.get({size, weight}, [&] {
        const AppFontChoice choice = appFont(FontDesign::rounded, size, fontWeightOf(weight));
        DuziCaptionText::Face face;
        if (choice.custom) face = {choice.family, choice.weight};
        return face;
    });
}

void installDuziCaptionFaces() { DuziCaptionText::setFaceChooser(duziCaptionFace); }

} // namespace vorn
