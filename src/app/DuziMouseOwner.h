#pragma once
// Who holds a mouse input: a ring for one of its three trigger roles, an app's own ring, or the
// button that stands in for the middle button.

#include "base/Uuid.h"
#include "input/DuziMouseRole.h"
#include "model/DuziGroup.h"
#include "model/DuziHash.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorn {


struct DuziMouseOwner {
    enum class Kind {
        duzi,     // a ring's plain trigger (mouseButton, hidButton)
        global,   // a ring's global trigger (globalMouseButton, globalHidButton)
        frontApp, // a ring's app-ring trigger (appMouseButton, appHidButton)
        app,      // an app's own ring, by bundle identifier
        remap,    // the input that acts as the middle button
    };

    Kind kind = Kind::duzi;
    Uuid ring;            // duzi, global, frontApp
    std::string bundleID; // app

    static DuziMouseOwner duzi(const Uuid& id) { return {Kind::duzi, id, {}}; }
    static DuziMouseOwner global(const Uuid& id) { return {Kind::global, id, {}}; }
    static DuziMouseOwner frontApp(const Uuid& id) { return {Kind::frontApp, id, {}}; }
    static DuziMouseOwner app(std::string bundleID) { return {Kind::app, {}, std::move(bundleID)}; }
    static DuziMouseOwner remap() { return {Kind::remap, {}, {}}; }

    bool holdsRing() const { return kind == Kind::duzi || kind == Kind::global || kind == Kind::frontApp; }

    friend bool operator==(const DuziMouseOwner& a, const DuziMouseOwner& b)
    {
        if (a.kind != b.kind) return false;
        if (a.holdsRing()) return a.ring == b.ring;
        if (a.kind == Kind::app) return a.bundleID == b.bundleID;
        return true;
    }

    // The phrase naming the holder, e.g. "Work's mouse button" or "Mail's own ring button". Names come
    // from the rings and from the app assignments (anything with `bundleID` and `name`).
    template <class Assignments>
    std::string wording(const std::vector<DuziGroup>& rings, const Assignments& assignments) const
    {
        if (kind == Kind::app) {
            for (const auto& assignment : assignments)
                if (assignment.bundleID == bundleID) return assignment.name + "'s own ring button";
            return bundleID + "'s own ring button";
        }
        return ringWording(rings);
    }

private:
    std::string ringWording(const std::vector<DuziGroup>& rings) const;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziMouseOwner> {
    std::size_t operator()(const vorn::DuziMouseOwner& owner) const noexcept
    {
        if (owner.holdsRing()) return vorn::duziHashOf(static_cast<int>(owner.kind), owner.ring);
        if (owner.kind == vorn::DuziMouseOwner::Kind::app) return vorn::duziHashOf(3, owner.bundleID);
        return vorn::duziHashOf(4);
    }
};
