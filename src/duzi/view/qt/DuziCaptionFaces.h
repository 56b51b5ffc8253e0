#pragma once
// The face the ring's captions and seat labels are drawn in: the program's own sans (the rounded
// design asks for it) at the caption's size and weight, registered from the program's resources the
// first time it is asked for. When a face cannot be registered the answer names no family and the
// caption keeps its stand-in face.

#include "duzi/view/DuziCaptionText.h"

namespace vorn {

// The face for a text of `size` points at a CSS `weight` (100...900).
DuziCaptionText::Face duziCaptionFace(double size, int weight);

// Installs duziCaptionFace as the captions' face chooser.
void installDuziCaptionFaces();

} // namespace vorn
