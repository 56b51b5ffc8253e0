#pragma once
// The five kinds of surface the settings window paints: a card of rows, a blurred bar that always
// casts a shadow, a recessed well, a button face and a field face.

namespace vorn {

enum class VDRole { card, bar, well, button, field };

} // namespace vorn
