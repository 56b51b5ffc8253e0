#include "apprings/DuziFillAppRingsSheet.h"

#include "model/DuziBrand.h"

#include <algorithm>

namespace vorn {

DuziFillAppRingsSheet::DuziFillAppRingsSheet(Uuid duziID, DuziFillSheetHost host, std::function<void()> onClose,
                                             std::function<void(const Uuid&)> onShow)
    : duziID_(duziID), host_(std::move(host)), onClose_(std::move(onClose)), onShow_(std::move(onShow))
{
}

std::string DuziFillAppRingsSheet::ringName() const
{
    const DuziConfiguration main = host_.mainConfiguration();
    for (const DuziGroup& group : main.groups)
        if (group.id == duziID_) return group.name;
    return "this ring";
}

std::string DuziFillAppRingsSheet::subtitle() const { return "\u201C" + ringName() + "\u201D in each app"; }

std::vector<DuziFillRow> DuziFillAppRingsSheet::rows() const
{
    return fillRows(host_.appProfiles(), duziID_, host_.mainConfiguration());
}

bool DuziFillAppRingsSheet::isFillable(const DuziFillState& state)
{
    using Kind = DuziFillState::Kind;
    return state.kind == Kind::missing || state.kind == Kind::empty || state.kind == Kind::partial;
}

std::vector<DuziFillRow> DuziFillAppRingsSheet::fillableRows() const
{
    std::vector<DuziFillRow> fillable;
    for (DuziFillRow& row : rows())
        if (isFillable(row.state)) fillable.push_back(std::move(row));
    return fillable;
}

std::string DuziFillAppRingsSheet::statusLine(const DuziFillState& state)
{
    switch (state.kind) {
    case DuziFillState::Kind::missing: return "No copy of this ring yet";
    case DuziFillState::Kind::empty: return "Its copy has no buttons";
    case DuziFillState::Kind::partial: return "Its copy has some empty seats";
    case DuziFillState::Kind::complete: return "Complete";
    case DuziFillState::Kind::cannot: return "Cannot be filled: " + state.reason;
    }
    return {};
}

std::string DuziFillAppRingsSheet::summary() const
{
    const std::vector<DuziFillRow> all = rows();
    const auto k = std::ranges::count_if(all, [](const DuziFillRow& row) { return isFillable(row.state); });
    if (k == 0) return "Nothing to fill.";
    return std::to_string(k) + " of " + std::to_string(all.size()) + " can be filled.";
}

std::string DuziFillAppRingsSheet::fillButtonTitle() const
{
    const std::size_t k = fillableRows().size();
    return k < 2 ? std::string("Fill") : "Fill all " + std::to_string(k);
}

bool DuziFillAppRingsSheet::fillButtonEnabled() const { return !fillableRows().empty(); }

std::optional<DuziFillQuestion> DuziFillAppRingsSheet::question(const std::vector<DuziFillRow>& chosen) const
{
    if (chosen.empty()) return std::nullopt;
    const std::size_t n = chosen.size();
    const std::string apps = n == 1 ? chosen.front().name : std::to_string(n) + " apps";
    const std::string name = ringName();
    DuziFillQuestion question;
    question.title = "Fill \u201C" + name + "\u201D for " + apps + "?";
    question.message = DuziBrand::name + " puts " + (n == 1 ? "the app\u2019s" : "each app\u2019s") +
        " own commands on \u201C" + name +
        "\u201D, chosen the way they were for its first ring. A missing copy is made with this ring\u2019s name, "
        "symbol and look. A button already on a seat is never replaced, and no other ring is touched.";
    DuziRingIDs ids;
    for (const DuziFillRow& row : chosen) ids.insert(row.profileID);
    // The dialog may outlive the sheet: the confirmation keeps what it needs by value.
    question.onConfirm = [duziID = duziID_, host = host_, onClose = onClose_, onShow = onShow_, ids] {
        fillAndFinish(duziID, host, ids, onClose, onShow);
    };
    return question;
}

void DuziFillAppRingsSheet::ask(const std::vector<DuziFillRow>& chosen)
{
    std::optional<DuziFillQuestion> asked = question(chosen);
    if (asked && host_.ask) host_.ask(std::move(*asked));
}

void DuziFillAppRingsSheet::askToFillRow(const std::string& bundleID)
{
    std::vector<DuziFillRow> chosen;
    for (DuziFillRow& row : fillableRows())
        if (row.bundleID == bundleID) chosen.push_back(std::move(row));
    ask(chosen);
}

void DuziFillAppRingsSheet::askToFillAll() { ask(fillableRows()); }

void DuziFillAppRingsSheet::fill(const DuziRingIDs& profileIDs)
{
    fillAndFinish(duziID_, host_, profileIDs, onClose_, onShow_);
}

void DuziFillAppRingsSheet::fillAndFinish(const Uuid& duziID, const DuziFillSheetHost& host, const DuziRingIDs& profileIDs,
                                          const std::function<void()>& onClose,
                                          const std::function<void(const Uuid&)>& onShow)
{
    const DuziConfiguration main = host.mainConfiguration();
    std::vector<Uuid> filled;
    host.editAppProfiles([&](DuziAppProfileSet& set) {
        filled = fillAll(set, duziID, profileIDs, main, host.categories);
    });
    if (host.logInfo)
        host.logInfo("fill: asked for " + std::to_string(profileIDs.size()) + " app" + (profileIDs.size() == 1 ? "" : "s") +
                      ", filled " + std::to_string(filled.size()));
    if (filled.empty()) return;
    // Copies first: closing may take the sheet apart, and these with it.
    const Uuid first = filled.front();
    const auto show = onShow;
    if (onClose) onClose();
    if (show) show(first);
}

void DuziFillAppRingsSheet::close()
{
    if (onClose_) onClose_();
}

} // namespace vorn
