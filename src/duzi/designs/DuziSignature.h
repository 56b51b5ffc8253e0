#pragma once
// A design's signature effect when a ring opens. The motion tables name one per design; the designs
// draw them.

namespace vorn {

enum class DuziSignature { none, awaken, sonar, trace, boot, glint };

} // namespace vorn
