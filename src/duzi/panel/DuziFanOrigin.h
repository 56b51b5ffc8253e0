#pragma once
// Where an open fan starts: the group seat that opened it, on a layer of `slots` seats.

namespace vorn {

struct DuziFanOrigin {
    int layer = 0;
    int slots = 0;
    int slot = 0;

    friend bool operator==(const DuziFanOrigin&, const DuziFanOrigin&) = default;
};

} // namespace vorn
