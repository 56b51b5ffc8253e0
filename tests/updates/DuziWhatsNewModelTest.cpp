// The what's-new sheet's choices: the header of each situation, which notes it shows, the buttons at
// its foot, the notes area's height, and "Update to …" closing the sheet before the update starts.

#include "model/DuziBrand.h"
#include "platform/fake/MemoryDefaults.h"
#include "updates/DuziWhatsNewModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vorn {
namespace {

using Kind = DuziUpdateState::Kind;
using Button = DuziWhatsNewButton;

DuziWhatsNewAsk ask(std::string version, DuziWhatsNewKind kind, std::optional<std::string> from = std::nullopt,
                    std::function<void()> onUpdate = {})
{
    return {std::move(version), kind, std::move(from), std::move(onUpdate)};
}

TEST(DuziWhatsNewModel, TheHeaderSaysWhichSituationItIs)
{
    struct Case {
        DuziWhatsNewAsk ask;
        DuziWhatsNewHeader header;
    };
    const Case cases[] = {
        {ask("2.4", DuziWhatsNewKind::afterUpdate), {"checkmark.seal", "Now installed", false}},
        {ask("2.4", DuziWhatsNewKind::afterUpdate, "2.3.1"), {"checkmark.seal", "Updated from 2.3.1", false}},
        {ask("2.4", DuziWhatsNewKind::available), {"arrow.down.circle", "Update available", true}},
        {ask("2.4", DuziWhatsNewKind::installed), {"sparkles", "Installed", false}},
    };
    for (const Case& c : cases) EXPECT_EQ(DuziWhatsNewModel(c.ask).header(), c.header) << c.header.subtitle;
    DuziBrand::name = "Vorn";
    EXPECT_EQ(DuziWhatsNewModel(ask("2.4", DuziWhatsNewKind::installed)).accessibilityLabel(), "What's new in Vorn 2.4");
    EXPECT_EQ(DuziWhatsNewModel(ask("2.4", DuziWhatsNewKind::available)).updateTitle(), "Update to 2.4");
}

TEST(DuziWhatsNewModel, TheFootOffersTheUpdateOnlyWhileItIsOfferedAndCanStart)
{
    struct Case {
        DuziWhatsNewKind kind;
        Kind state;
        bool onUpdate;
        std::vector<Button> foot;
    };
    const Case cases[] = {
        {DuziWhatsNewKind::installed, Kind::available, true, {Button::done}},
        {DuziWhatsNewKind::available, Kind::available, true, {Button::notNow, Button::updateTo}},
        {DuziWhatsNewKind::available, Kind::available, false, {Button::continueOn}},
        {DuziWhatsNewKind::available, Kind::downloading, true, {Button::continueOn}},
        {DuziWhatsNewKind::afterUpdate, Kind::available, true, {Button::continueOn}},
    };
    for (const Case& c : cases) {
        const DuziWhatsNewModel model(ask("2.4", c.kind, std::nullopt, c.onUpdate ? std::function<void()>([] {}) : nullptr));
        EXPECT_EQ(model.foot(DuziUpdateState::of(c.state)), c.foot) << static_cast<int>(c.kind) << static_cast<int>(c.state);
    }
}

struct NotesFixture {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("whatsnew-notes-" + std::to_string(::getpid()));
    MemoryDefaults defaults;
    DuziReleaseNotesStore store{defaults, folder, "2.4"};

    NotesFixture()
    {
        std::filesystem::create_directories(folder);
        write("2.4", "## New\n- Rings of their own\n");
        write("2.3.2", "## Fixed\n- A crash on quit\n");
        write("2.3.1", "## Fixed\n- Older fix\n");
    }
    ~NotesFixture() { std::filesystem::remove_all(folder); }
    void write(const std::string& version, const std::string& text) { std::ofstream(folder / (version + ".md")) << text; }
};

TEST(DuziWhatsNewModel, ItShowsTheOffersNotesForExactlyTheOfferedVersionElseTheStoredOnes)
{
    NotesFixture n;
    DuziUpdateInfo info;
    info.version = "2.4";
    info.notes = "<h2>From the feed</h2><ul><li>Fresh</li></ul>";
    info.notesFormat = "html";
    info.date = 1'700'000'000;
    DuziWhatsNewModel offered(ask("2.4", DuziWhatsNewKind::available));
    offered.load(n.store);
    const auto state = DuziUpdateState::of(Kind::available);
    auto notes = offered.effectiveNotes(state, info);
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->text, *info.notes);
    EXPECT_EQ(notes->date, info.date);
    // Any other version, even by a character, falls back to the stored notes.
    info.version = "2.4.0";
    notes = offered.effectiveNotes(state, info);
    ASSERT_TRUE(notes);
    EXPECT_NE(notes->text.find("Rings of their own"), std::string::npos);
    // The installed version never takes an offer's notes.
    DuziWhatsNewModel installed(ask("2.4", DuziWhatsNewKind::installed));
    installed.load(n.store);
    info.version = "2.4";
    EXPECT_NE(installed.effectiveNotes(state, info)->text.find("Rings of their own"), std::string::npos);
}

TEST(DuziWhatsNewModel, AfterAnUpdateTheSkippedVersionsFollowAndWithoutNotesNothingParses)
{
    NotesFixture n;
    DuziWhatsNewModel updated(ask("2.4", DuziWhatsNewKind::afterUpdate, "2.3.1"));
    updated.load(n.store);
    const auto parsed = updated.parsedNotes(DuziUpdateState::of(Kind::idle), std::nullopt);
    ASSERT_TRUE(parsed);
    std::string all;
    for (const auto& section : parsed->sections)
        for (const auto& item : section.items) all += item.text + ";";
    EXPECT_NE(all.find("Rings of their own"), std::string::npos);
    EXPECT_NE(all.find("A crash on quit"), std::string::npos) << "2.3.2 was skipped";
    EXPECT_EQ(all.find("Older fix"), std::string::npos) << "2.3.1 ran before";

    DuziWhatsNewModel unknown(ask("9.9", DuziWhatsNewKind::installed));
    unknown.load(n.store);
    EXPECT_FALSE(unknown.parsedNotes(DuziUpdateState::of(Kind::idle), std::nullopt));
    n.write("9.9", "   \n");
    unknown.load(n.store);
    EXPECT_FALSE(unknown.parsedNotes(DuziUpdateState::of(Kind::idle), std::nullopt)) << "notes without sections count as none";
    EXPECT_STREQ(DuziWhatsNewModel::kNoNotes, "No release notes were published for this version.");
}

TEST(DuziWhatsNewModel, TheNotesAreaFollowsItsContentBetweenSixtyAndThreeHundredThirty)
{
    struct Case {
        std::optional<double> content;
        double height;
    };
    const Case cases[] = {{std::nullopt, 120}, {12, 60}, {200, 200}, {900, 330}, {std::nan(""), 120}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(DuziWhatsNewModel::notesAreaHeight(c.content), c.height);
}

TEST(DuziWhatsNewModel, UpdateToClosesTheSheetAndThenStartsTheUpdate)
{
    std::vector<std::string> calls;
    const auto model = std::make_unique<DuziWhatsNewModel>(
        ask("2.4", DuziWhatsNewKind::available, std::nullopt, [&calls] { calls.push_back("update"); }));
    model->acceptUpdate([&calls] { calls.push_back("close"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "update"}));
}

} // namespace
} // namespace vorn
