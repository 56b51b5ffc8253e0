#pragma once
// A ring of eight seats whose seats 2 and 5 open fans, live or in the settings preview, with
// recording editing callbacks that apply the model's own swaps and removals to the shown rings.
#include "ViewFixture.h"

#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziViewContext.h"
#include "model/DuziConfigurationStructure.h"

#include <cmath>
#include <string>
#include <vector>

namespace vorn::test {

struct FanWorld : ViewWorld {
    DuziGroup inner; // three items, with an empty slot before the last one
    DuziGroup other;
    DuziGroup outer;
    DuziConfiguration config;
    std::vector<std::string> calls;
    bool acrossAnswer = true;

    explicit FanWorld(DuziThemeKind design, bool preview = false, bool motion = true, int items = 3)
    {
        inner = ring({items}, "Inner");
        if (items >= 3) inner.layers[0].slots.insert(inner.layers[0].slots.end() - 1, DuziAction::empty());
        other = ring({2}, "Other");
        outer = ring({8});
        groupSlot(outer, 2, inner.id);
        groupSlot(outer, 5, other.id);
        config = configWith(outer, design, motion);
        config.groups.push_back(inner);
        config.groups.push_back(other);
        show(preview ? previewView() : DuziView::live(outer, config, std::nullopt));
    }
    static void groupSlot(DuziGroup& ring, int slot, Uuid target)
    {
        auto& s = ring.layers[0].slots[static_cast<std::size_t>(slot)];
        s.kind = DuziActionKind::group;
        s.groupID = target;
        s.title = "Group";
    }
    const DuziGroup& shown() const { return *group(config, outer.id); }

    // The preview with callbacks that record what they were told and apply it to the configuration.
    DuziView previewView()
    {
        DuziView view = DuziView::preview(shown(), config);
        view.onMove = [this](DuziSlotIndex a, DuziSlotIndex b) {
            calls.push_back("move " + name(a) + " " + name(b));
            swapSlots(config, a, b, outer.id);
            reshow();
        };
        view.onMoveFan = [this](Uuid ring, DuziSlotIndex a, DuziSlotIndex b) {
            calls.push_back("moveFan " + ringName(ring) + " " + name(a) + " " + name(b));
            swapSlots(config, a, b, ring);
            reshow();
        };
        view.onMoveAcross = [this](DuziSlotIndex seat, Uuid ring, DuziSlotIndex item) {
            calls.push_back("across " + name(seat) + " " + ringName(ring) + " " + name(item));
            swapSlotsAcross(config, seat, outer.id, item, ring);
            reshow();
            return acrossAnswer;
        };
        view.onRemove = [this](Uuid ring, DuziSlotIndex seat) { calls.push_back("remove " + ringName(ring) + " " + name(seat)); };
        view.onActivate = [this](DuziSlotIndex seat) { calls.push_back("activate " + name(seat)); };
        view.onClose = [this] { calls.push_back("close"); };
        view.onDropApps = [this](std::vector<std::string> apps, std::optional<DuziSlotIndex> at) {
            std::string line = "drop";
            for (const auto& a : apps) line += " " + a;
            calls.push_back(line + " @" + (at ? name(*at) : std::string("none")));
        };
        return view;
    }
    void reshow()
    {
        DuziView view = *state->view();
        view.group = shown();
        view.config = config;
        show(std::move(view));
    }
    std::string ringName(Uuid id) const { return id == outer.id ? "outer" : id == inner.id ? "inner" : id == other.id ? "other" : "?"; }
    static std::string name(DuziSlotIndex s) { return std::to_string(s.layer) + "." + std::to_string(s.slot); }

    // A point in the view's "duzi" space at a ring seat's or fan item's centre.
    Vec2 at(int layer, int slot)
    {
        const DuziViewContext c = context();
        const auto p = DuziSeatPlacement::seatPoint(c, layer, slot);
        return p ? Vec2{c.centre().x + p->x, c.centre().y + p->y} : c.centre();
    }
    Vec2 polar(double degrees, double radius)
    {
        const DuziViewContext c = context();
        const double a = (degrees - 90) * 3.141592653589793 / 180;
        return {c.centre().x + radius * std::cos(a), c.centre().y + radius * std::sin(a)};
    }
};

} // namespace vorn::test
