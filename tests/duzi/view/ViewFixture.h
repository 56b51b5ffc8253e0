#pragma once
// A ring view over the fake scheduler and the plain design pieces, with small rings to show.
#include "base/FakeScheduler.h"
#include "duzi/view/DuziPlainDesignPieces.h"
#include "duzi/view/DuziViewContext.h"
#include "duzi/view/DuziViewHandlers.h"
#include "duzi/view/DuziViewState.h"
#include "model/DuziConfiguration.h"

#include <memory>
#include <string>

namespace vorn::test {

inline DuziAction app(const std::string& title)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::app;
    slot.title = title;
    slot.target = "/usr/bin/" + title;
    return slot;
}

inline DuziGroup ring(std::vector<int> counts, const std::string& name = "Main")
{
    DuziGroup group;
    group.id = Uuid::random();
    group.name = name;
    int n = 0;
    for (int count : counts) {
        DuziLayer layer;
        for (int i = 0; i < count; ++i) layer.slots.push_back(app("App " + std::to_string(n++)));
        group.layers.push_back(layer);
    }
    return group;
}

inline DuziConfiguration configWith(const DuziGroup& group, DuziThemeKind design = DuziThemeKind::original, bool motion = true)
{
    DuziConfiguration config;
    config.groups = {group};
    config.appearance = DuziAppearance::standard(design);
    config.motion.enabled = motion;
    return config;
}

struct ViewWorld {
    FakeScheduler scheduler{100};
    DuziPlainDesignPieces pieces;
    std::unique_ptr<DuziViewState> state = std::make_unique<DuziViewState>(DuziViewServices{scheduler, pieces});

    void show(DuziView view)
    {
        DuziViewHandlers::update(*state, std::move(view));
    }
    DuziViewContext context() { return DuziViewContext::make(*state->view(), *state, scheduler.now()); }
};

} // namespace vorn::test
