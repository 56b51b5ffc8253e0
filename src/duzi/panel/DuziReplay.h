#pragma once
// A request to the settings preview to play one animation again. Each request has a fresh identity,
// so two requests of the same kind are different values and each plays once.

#include "base/Uuid.h"

namespace vorn {

enum class DuziReplayKind { open, close, fan };

struct DuziReplay {
    Uuid id;
    DuziReplayKind kind = DuziReplayKind::open;

    explicit DuziReplay(DuziReplayKind what) : id(Uuid::random()), kind(what) {}

    friend bool operator==(const DuziReplay&, const DuziReplay&) = default;
};

} // namespace vorn
