#pragma once
// The path a fan seat takes from its parent seat to its place: none (only the start pose's shift),
// around the centre at the fan seat's own radius, around the centre while the radius changes, or a
// curl out of the parent.

namespace vorn {

enum class DuziFanRoute { straight, arcSameRadius, arcSpiral, curl };

} // namespace vorn
