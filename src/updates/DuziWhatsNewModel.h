#pragma once
// The what's-new sheet as plain values: the header for the situation (symbol, subtitle, which dot),
// the notes it shows (an offer's own notes for the offered version, the skipped versions' notes after
// an update, else the version's stored notes), the buttons at its foot, the height of the notes area
// and the order in which "Update to …" closes the sheet and starts the update.

#include "updates/DuziParsedNotes.h"
#include "updates/DuziReleaseNotesStore.h"
#include "updates/DuziUpdateState.h"
#include "updates/DuziWhatsNewAsk.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziWhatsNewHeader {
    std::string symbol;
    std::string subtitle;
    bool inkDot = false; // else the secondary grey
    friend bool operator==(const DuziWhatsNewHeader&, const DuziWhatsNewHeader&) = default;
};

enum class DuziWhatsNewButton { done, continueOn, notNow, updateTo };

class DuziWhatsNewModel {
public:
    static constexpr const char* kNoNotes = "No release notes were published for this version.";
    static constexpr double kInitialNotesHeight = 120;
    static constexpr double kMinimumNotesHeight = 60;
    static constexpr double kMaximumNotesHeight = 330;

    explicit DuziWhatsNewModel(DuziWhatsNewAsk ask) : ask_(std::move(ask)) {}

    const DuziWhatsNewAsk& ask() const { return ask_; }
    DuziWhatsNewHeader header() const;
    // "What's new in Vorn 2.4".
    std::string accessibilityLabel() const;
    std::string updateTitle() const { return "Update to " + ask_.version; }

    // Reads the version's notes when the sheet comes on screen; after an update those of every
    // version it skipped follow.
    void load(const DuziReleaseNotesStore& store);
    const std::optional<DuziReleaseNotesStore::Notes>& stored() const { return stored_; }

    std::optional<DuziReleaseNotesStore::Notes> effectiveNotes(const DuziUpdateState& state,
                                                               const std::optional<DuziUpdateInfo>& info) const;
    // None when there are no notes or they hold no section.
    std::optional<DuziParsedNotes> parsedNotes(const DuziUpdateState& state, const std::optional<DuziUpdateInfo>& info) const;
    std::vector<DuziWhatsNewButton> foot(const DuziUpdateState& state) const;

    // The notes area follows its content between 60 and 330; 120 until the content was measured.
    static double notesAreaHeight(std::optional<double> contentHeight);

    // "Update to …": the sheet closes first, then the update starts.
    void acceptUpdate(const std::function<void()>& close) const;

private:
    DuziWhatsNewAsk ask_;
    std::optional<DuziReleaseNotesStore::Notes> stored_;
};

} // namespace vorn
