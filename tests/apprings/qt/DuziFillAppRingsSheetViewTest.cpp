// The fill app rings sheet as the ring page shows it: its buttons ask through the glass dialogs, a
// confirmed fill closes it and shows the first filled app, Escape and Done close it, and the footer
// follows the rows. A gallery in dark and light is kept under test-artifacts/apprings.

#include "apprings/qt/DuziFillAppRingsSheetView.h"

#include "AppRingTestSupport.h"
#include "ImageDifference.h"
#include "SettingsComponentStage.h"
#include "model/DuziBrand.h"
#include "icons/qt/DuziSymbolGlyph.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/VDButton.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::SettingsComponentStage;

DuziAction link(const std::string& title)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::link;
    slot.title = title;
    slot.target = "https://example.org/" + title;
    return slot;
}

// Paints a stand-alone icon, so the pictures do not depend on installed apps. The hue comes from
// the path's hash, so one path keeps its colour within a run.
QImage appIcon(const std::string& path)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before painting the rounded
    // square, which leaves the corners see-through.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int hue = static_cast<int>(std::hash<std::string>{}(path) % 360);
    painter.setBrush(QColor::fromHsv(hue, 150, 220));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 14, 14);
    return image;
}

// Shows a real sheet over data kept in this struct and records what it asks for: log lines, closes
// and shown apps. The callbacks capture this, so a stage must stay where it was built and not be
// copied or moved. The close callback just counts, which leaves the sheet usable after a close.
struct SheetStage {
    SettingsComponentStage stage;
    DuziConfiguration main;
    DuziAppProfileSet set;
    std::vector<std::string> log;
    int closes = 0;
    std::vector<Uuid> shown;
    DuziFillAppRingsSheetView* sheet = nullptr;

    // Names with a trailing "+" have a complete copy, with "~" a partial one, else an empty one.
    SheetStage(const std::vector<std::string>& apps, bool dark = true) : stage(dark, 640, 560)
    {
        // This name and the glyph provider below are set for the whole program rather than for one
        // stage.
        DuziBrand::name = "Vorn";
        // The program draws the sheet's symbols with the icon library; so do these pictures.
        setSymbolGlyphProvider([](QPainter& painter, const QString& name, const QRectF& box, const QColor& colour) {
            return paintSymbolGlyph(painter, name, box, colour, nullptr);
        });
        DuziGroup first = testing::simpleRing("Main", 8), second = testing::simpleRing("Browsing", 8);
        second.hasShortcut = false;
        main.groups = {first, second};
        // Taken by value because the mark is cut off below. Names must not be empty, as back()
        // needs a character.
        for (std::string name : apps) {
            const char mark = name.back();
            if (mark == '+' || mark == '~') name.pop_back();
            DuziAppProfile profile;
            profile.id = Uuid::random();
            profile.name = name;
            // Copying the main groups gives each app its own version of both rings to start from,
            // and the marks then change the second one, "Browsing", which is the ring the sheet is
            // opened for.
            profile.configuration.groups = main.groups;
            auto& slots = profile.configuration.groups[1].layers[0].slots;
            // One link among the ring's slots makes a partial copy. With "+" the loop fills them
            // all, as in Mail0, Mail1 and so on.
            if (mark == '~') slots[0] = link(name);
            if (mark == '+')
                for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = link(name + std::to_string(i));
            set.profiles.push_back(profile);
            set.assignments.push_back(testing::linkTo(profile, "org.example." + name, name));
        }
        DuziFillSheetHost host;
        host.mainConfiguration = [this] { return main; };
        host.appProfiles = [this] { return set; };
        // Applies the change to the set straight away and then refreshes the sheet, so its rows
        // follow the new data. The pointer is null until the constructor call below returns, hence
        // the check.
        host.editAppProfiles = [this](const std::function<void(DuziAppProfileSet&)>& change) {
            change(set);
            if (sheet) sheet->refresh();
        };
        // The line arrives as a view and is copied into a string, because the log outlives the
        // call.
        host.logInfo = [this](std::string_view line) { log.emplace_back(line); };
        sheet = new DuziFillAppRingsSheetView(main.groups[1].id, 560, host, stage.prompts, [this] { ++closes; },
                                              [this](const Uuid& id) { shown.push_back(id); }, appIcon, stage.root.get());
        sheet->move(static_cast<int>(toPixels(40)), static_cast<int>(toPixels(30)));
        // Added after the sheet, since Qt stacks later siblings on top and the questions have to
        // cover it.
        stage.addPromptLayer();
        stage.root->show();
        SettingsComponentStage::settle();
    }
};

TEST(DuziFillAppRingsSheetView, RowFillAsksAndTheConfirmationFillsClosesAndShows)
{
    SheetStage s({"Files", "Mail+", "Notes~"});
    // Files is empty and Notes partial, so both count, while Mail is complete.
    EXPECT_EQ(s.sheet->summaryText(), "2 of 3 can be filled.");
    // Must be an ASSERT, because the rows are indexed next.
    ASSERT_EQ(s.sheet->rowButtons().size(), 3u);
    // Rows come sorted by name: Files, Mail, Notes.
    EXPECT_NE(s.sheet->rowButtons()[0], nullptr);
    EXPECT_EQ(s.sheet->rowButtons()[1], nullptr) << "a complete row has no button";
    test::click(s.sheet->rowButtons()[2]);
    SettingsComponentStage::settle();
    const auto dialog = s.stage.prompts.dialog().value();
    // The dialog pointer is read before confirming and must be checked before its title is used.
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Fill \u201CBrowsing\u201D for Notes?");
    EXPECT_EQ(dialog->confirmTitle, "Fill");
    s.stage.prompts.confirm("");
    SettingsComponentStage::settle();
    // The row's button fills its own app: one asked for and one filled, although Files could have
    // been filled too.
    EXPECT_EQ(s.log, std::vector<std::string>{"fill: asked for 1 app, filled 1"});
    EXPECT_EQ(s.closes, 1);
    ASSERT_EQ(s.shown.size(), 1u);
    // Index 2 is Notes in the set as well, because the names were passed in sorted order.
    EXPECT_EQ(s.shown[0], s.set.profiles[2].id);
}

// Cancelling the question must neither fill nor close. Escape and Done then each add one to the
// close count, and the log stays empty throughout.
TEST(DuziFillAppRingsSheetView, FooterButtonCancelEscapeAndDone)
{
    SheetStage s({"Files", "Notes~", "Music"});
    test::click(s.sheet->fillAllButton());
    SettingsComponentStage::settle();
    auto dialog = s.stage.prompts.dialog().value();
    ASSERT_TRUE(dialog);
    // All three count, because the partial Notes can be filled as well as the two empty apps.
    EXPECT_EQ(dialog->title, "Fill \u201CBrowsing\u201D for 3 apps?");
    s.stage.prompts.cancel();
    SettingsComponentStage::settle();
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(s.closes, 0);
    test::key(s.sheet, Qt::Key_Escape);
    EXPECT_EQ(s.closes, 1);
    test::click(s.sheet->doneButton());
    EXPECT_EQ(s.closes, 2);
    EXPECT_TRUE(s.log.empty());
}

TEST(DuziFillAppRingsSheetView, NothingToFillDisablesTheFooterButton)
{
    SheetStage none({});
    EXPECT_EQ(none.sheet->summaryText(), "Nothing to fill.");
    EXPECT_FALSE(none.sheet->fillAllButton()->isEnabled());
    // Qt passes no click to a disabled button, so no question may appear.
    test::click(none.sheet->fillAllButton());
    EXPECT_FALSE(none.stage.prompts.dialog().value());
}

// Takes three pictures per colour scheme and compares them with the bare stage and with each
// other, so a blank or unchanged picture fails instead of being kept unnoticed.
TEST(DuziFillAppRingsSheetView, Gallery)
{
    for (bool dark : {true, false}) {
        const std::string scheme = dark ? "-dark" : "-light";
        // The same size and scheme as the sheet stages but without a sheet, which makes it the
        // background to compare with.
        SettingsComponentStage bare(dark, 640, 560);
        const QImage background = bare.root->grab().toImage();
        QImage listed, empty, question;
        {
            // Each stage lives in its own block and is gone before the next is built. The images
            // are declared outside so that they survive for the comparisons.
            SheetStage s({"Files", "Mail+", "Notes~", "Music", "Terminal+"}, dark);
            listed = s.stage.shoot("apprings", "fill-app-rings" + scheme);
        }
        {
            SheetStage s({}, dark);
            empty = s.stage.shoot("apprings", "fill-app-rings-empty" + scheme);
        }
        {
            SheetStage s({"Files", "Notes~"}, dark);
            test::click(s.sheet->fillAllButton());
            question = s.stage.shoot("apprings", "fill-app-rings-question" + scheme);
            ASSERT_TRUE(s.stage.prompts.dialog().value()) << "the question is asked over the sheet";
        }
        for (const QImage* picture : {&listed, &empty, &question}) {
            // Sizes must agree before the pixels are compared.
            ASSERT_EQ(picture->size(), background.size()) << scheme;
            EXPECT_GT(test::largestChannelDifference(*picture, background), 100) << scheme << ": the sheet is drawn";
        }
        // The bar is 64 here instead of 100, as both pictures already show the sheet and differ in
        // its content.
        EXPECT_GT(test::largestChannelDifference(listed, empty), 64) << scheme << ": the apps' rows show";
        EXPECT_GT(test::largestChannelDifference(listed, question), 64) << scheme << ": the question shows";
    }
}

} // namespace
} // namespace vorn
