#include "model/DuziDesignTuning.h"

#include "model/DuziHash.h"

namespace vorn {



} // namespace vorn

std::size_t std::hash<vorn::DuziDesignTuning>::operator()(const vorn::DuziDesignTuning& t) const noexcept
{
    return vorn::duziHashOf(t.isOn, t.length, t.stagger, t.overshoot);
}
