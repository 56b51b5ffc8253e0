#include "updates/DuziWhatsNewModel.h"

#include "model/DuziBrand.h"

#include <algorithm>
#include <cmath>

namespace vorn {

DuziWhatsNewHeader DuziWhatsNewModel::header() const
{
    switch (ask_.kind) {
    case DuziWhatsNewKind::afterUpdate:
        return {"checkmark.seal", ask_.from ? "Updated from " + *ask_.from : "Now installed", false};
    case DuziWhatsNewKind::available: return {"arrow.down.circle", "Update available", true};
    case DuziWhatsNewKind::installed: return {"sparkles", "Installed", false};
    }
    return {"sparkles", "Installed", false};
}

std::string DuziWhatsNewModel::accessibilityLabel() const
{
    return "What's new in " + DuziBrand::name + " " + ask_.version;
}

void DuziWhatsNewModel::load(const DuziReleaseNotesStore& store)
{
    stored_ = ask_.kind == DuziWhatsNewKind::afterUpdate ? store.combinedNotes(ask_.version, ask_.from)
                                                          : store.notes(ask_.version);
}

std::optional<DuziReleaseNotesStore::Notes> DuziWhatsNewModel::effectiveNotes(const DuziUpdateState&,
                                                                              const std::optional<DuziUpdateInfo>& info) const
{
    // The offer's own notes are the freshest for the offered version, and only for exactly that one.
    if (ask_.kind == DuziWhatsNewKind::available && info && info->version == ask_.version && info->notes)
        return DuziReleaseNotesStore::Notes{*info->notes, info->notesFormat, info->date};
    return stored_;
}

std::optional<DuziParsedNotes> DuziWhatsNewModel::parsedNotes(const DuziUpdateState& state,
                                                              const std::optional<DuziUpdateInfo>& info) const
{
    const auto notes = effectiveNotes(state, info);
    if (!notes) return std::nullopt;
    DuziParsedNotes parsed = DuziParsedNotes::parse(notes->text, notes->format, ask_.version);
    if (parsed.sections.empty()) return std::nullopt;
    return parsed;
}

std::vector<DuziWhatsNewButton> DuziWhatsNewModel::foot(const DuziUpdateState& state) const
{
    switch (ask_.kind) {
    case DuziWhatsNewKind::installed: return {DuziWhatsNewButton::done};
    case DuziWhatsNewKind::available:
        if (state.is(DuziUpdateState::Kind::available) && ask_.onUpdate)
            return {DuziWhatsNewButton::notNow, DuziWhatsNewButton::updateTo};
        return {DuziWhatsNewButton::continueOn};
    case DuziWhatsNewKind::afterUpdate: return {DuziWhatsNewButton::continueOn};
    }
    return {DuziWhatsNewButton::continueOn};
}

double DuziWhatsNewModel::notesAreaHeight(std::optional<double> contentHeight)
{
    const double height = contentHeight && std::isfinite(*contentHeight) ? *contentHeight : kInitialNotesHeight;
    return std::clamp(height, kMinimumNotesHeight, kMaximumNotesHeight);
}

void DuziWhatsNewModel::acceptUpdate(const std::function<void()>& close) const
{
    // Copied first: closing may take the sheet, and this model with it, away.
    const std::function<void()> update = ask_.onUpdate;
    if (close) close();
    if (update) update();
}

} // namespace vorn
