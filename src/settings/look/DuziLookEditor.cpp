#include "settings/look/DuziLookEditor.h"

#include "base/Scheduler.h"

#include <algorithm>

namespace vorn {

DuziLookEditor::DuziLookEditor(DuziLookServices services) : services_(std::move(services)) {}

DuziLookEditor::~DuziLookEditor()
{
    *alive_ = false;
    replayWork_.cancel();
}

DuziAppearance DuziLookEditor::effectiveAppearance()
{
    const DuziConfiguration& c = configuration();
    const Uuid id = services_.selectedRing().id;
    for (const DuziGroup& ring : c.groups)
        if (ring.id == id) return ring.appearanceOverride.value_or(c.appearance);
    const DuziGroup shown = services_.selectedRing();
    return shown.appearanceOverride.value_or(c.appearance);
}

void DuziLookEditor::editDuziAppearance(const std::function<void(DuziAppearance&)>& change)
{
    const Uuid id = services_.selectedRing().id;
    services_.controller.editConfiguration([&](DuziConfiguration& c) {
        auto ring = std::find_if(c.groups.begin(), c.groups.end(), [&](const DuziGroup& g) { return g.id == id; });
        if (ring == c.groups.end()) return;
        DuziAppearance look = ring->appearanceOverride.value_or(c.appearance);
        change(look);
        ring->appearanceOverride = look;
    });
}

std::function<double()> DuziLookEditor::reader(double DuziAppearance::*field)
{
    return [this, field] { return effectiveAppearance().*field; };
}

std::function<void(double)> DuziLookEditor::writer(double DuziAppearance::*field)
{
    return [this, field](double value) { editDuziAppearance([&](DuziAppearance& a) { a.*field = value; }); };
}

void DuziLookEditor::resetAppearance()
{
    if (services_.resetLook) services_.resetLook();
}

void DuziLookEditor::chooseTheme(DuziThemeKind design)
{
    const Uuid id = services_.selectedRing().id;
    const std::size_t limit = static_cast<std::size_t>(layerLimit(design));
    const DuziConfiguration& before = configuration();
    const auto ring = std::find_if(before.groups.begin(), before.groups.end(), [&](const DuziGroup& g) { return g.id == id; });
    if (ring != before.groups.end() && ring->layers.size() > limit) {
        services_.editRingsWithUndo([&](DuziConfiguration& c) {
            for (DuziGroup& g : c.groups)
                if (g.id == id && g.layers.size() > limit) g.layers.resize(limit);
        });
        if (services_.clearSelectedSlot) services_.clearSelectedSlot();
    }
    if (configuration().soundVoice)
        services_.controller.editConfiguration([](DuziConfiguration& c) { c.soundVoice.reset(); });
    const DuziConfiguration& now = configuration();
    if (now.playsSounds && services_.playSelect) {
        DuziThemeKind voice = design;
        if (const auto own = now.soundEventVoices.find("select"); own != now.soundEventVoices.end()) voice = own->second;
        services_.playSelect(voice, now.soundVolume);
    }
    editDuziAppearance([design](DuziAppearance& a) { a = a.switchingDesign(design); });
    cancelReplay();
}

void DuziLookEditor::replayPreview(DuziReplayKind kind, double delay)
{
    replayWork_.cancel();
    replayWork_ = services_.scheduler.postAfter(delay, [this, kind, alive = std::weak_ptr<bool>(alive_)] {
        const auto token = alive.lock();
        if (!token || !*token) return;
        if (services_.publishReplay) services_.publishReplay(DuziReplay(kind));
    });
}

void DuziLookEditor::cancelReplay() { replayWork_.cancel(); }

} // namespace vorn
