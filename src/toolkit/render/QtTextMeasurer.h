#pragma once
// Text measures from the same layout the renderer draws. Main thread only (Qt's fonts).

#include "toolkit/layer/TextMeasurer.h"
#include "toolkit/render/TextShaper.h"

namespace vorn {

class QtTextMeasurer final : public TextMeasurer {
public:
    TextMeasure measure(const TextLayer& text) const override { return shaper_.shape(text).measure; }

private:
    mutable TextShaper shaper_;
};

} // namespace vorn
