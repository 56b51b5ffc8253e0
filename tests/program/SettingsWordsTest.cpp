// Every text the settings window shows, read from its widgets page by page and tab by tab (titles,
// captions, accessible names and descriptions, tool tips), with the troubleshooting sheet, the
// search catalogue and the welcome tour: none names a Mac key, a macOS place or the internal names.

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "kit/qt/DuziRow.h"
#include "program/InMemoryPlatform.h"
#include "program/VornProgram.h"
#include "settings/general/qt/DuziGeneralPageView.h"
#include "settings/general/qt/DuziPermissionBadge.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"
#include "settings/root/DuziModalLayer.h"
#include "settings/root/DuziSettingsSubTabs.h"
#include "settings/root/DuziSettingsView.h"
#include "settings/root/qt/DuziSettingsRootView.h"
#include "settings/search/DuziSettingsSearchCatalogue.h"
#include "tour/TourStep.h"
#include "ShownBrand.h"
#include "TestApplication.h"
#include "TestArtifacts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <set>

namespace vorn {
namespace {

// What a user reads that belongs to another system, or to the program's insides.
const std::vector<std::string> kForeignWords = {"\u2318", "\u2303", "\u2325", "duzi", "vuda", "finder", "mission control"};

std::string folded(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct ShownTexts {
    std::set<std::string> seen;
    std::vector<std::string> foreign;

    void add(const std::string& where, const std::string& text)
    {
        if (text.empty() || !seen.insert(text).second) return;
        const std::string lower = folded(text);
        for (const std::string& word : kForeignWords)
            if (lower.find(word) != std::string::npos) foreign.push_back(where + ": " + text);
    }
    void add(const std::string& where, const QString& text) { add(where, text.toStdString()); }

    // Every widget under `top` that is shown, as the kit and Qt expose its words.
    void walk(const std::string& where, QWidget* top)
    {
        for (QWidget* widget : top->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(top)) continue;
            add(where, widget->accessibleName());
            add(where, widget->accessibleDescription());
            add(where, widget->toolTip());
            add(where, widget->windowTitle());
            if (auto* label = qobject_cast<QLabel*>(widget)) add(where, label->text());
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) add(where, button->text());
            if (auto* row = dynamic_cast<DuziRow*>(widget)) {
                add(where, row->title());
                add(where, row->caption());
            }
        }
    }
};

struct WordsProgram {
    WordsProgram()
    {
        test::application();
        // The tour's texts are read from its steps; its card stays off the pages kept for a look.
        (void)platform.defaults().setBool("vorn.hasSeenIntroduction", true);
        program.launch(DuziLaunchKind::loginItem);
    }
    ~WordsProgram() { program.delegate().applicationWillTerminate(); }
    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            platform.clock.advance(0.05);
        }
    }

    test::TempFolder folder;
    DuziLogFile logFile{folder.path(), "/home/test"};
    InMemoryPlatform platform;
    VornProgram program{platform, logFile, DuziCrashBookkeeping{{}, false}, [] {}};
};

TEST(SettingsWords, NoPageTabSheetSearchEntryOrTourCardSpeaksMacOrInternalNames)
{
    ASSERT_TRUE(test::brandSet); // as the program's entry point names it
    WordsProgram run;
    SettingsWindowWiring& settings = run.program.services().settingsWindow;
    settings.show();
    run.settle();
    DuziSettingsWindowController* open = settings.window()->current();
    ASSERT_NE(open, nullptr);

    ShownTexts texts;
    int tabs = 0;
    for (const DuziSettingsPage page : {DuziSettingsPage::rings, DuziSettingsPage::appearance, DuziSettingsPage::motion,
                                        DuziSettingsPage::general, DuziSettingsPage::about}) {
        const auto titles = fixedSubTabTitles(page);
        for (std::size_t tab = 0; tab < titles.size(); ++tab) {
            open->view().setPage(page);
            open->view().selectSubTab(static_cast<int>(tab), page);
            open->rootView()->syncNow();
            run.settle();
            texts.walk(settingsPageName(page) + " / " + titles[tab], open->window());
            ++tabs;
            // Kept for a look by eye: the Permissions rows and the Mouse card.
            if ((page == DuziSettingsPage::general && tab == 0) || (page == DuziSettingsPage::rings && titles[tab] == "Mouse"))
                open->window()->grab().save(QString::fromStdString(
                    (test::artifactFolder("settings-words") / (titles[tab] + ".png")).string()));
        }
    }
    EXPECT_GE(tabs, 20);
    // Enough was read to mean something: the Linux rows of the Permissions tab among it.
    EXPECT_TRUE(texts.seen.count("Accessibility bus")) << "the Permissions tab was not read";
    EXPECT_TRUE(texts.seen.count("Device access"));
    // The Shortcut tab's key caps were read: the first ring's shortcut, written the Linux way.
    EXPECT_TRUE(std::any_of(texts.seen.begin(), texts.seen.end(),
                            [](const std::string& text) { return text.starts_with("Ctrl+Alt+"); }));

    open->view().modal().openTroubleshooting();
    run.settle();
    texts.walk("Troubleshooting", open->window());

    for (const DuziSettingsSearchItem& item : searchCatalogue()) {
        texts.add("search", item.title);
        texts.add("search", item.section);
    }
    for (const TourStep& step : tourSteps()) {
        texts.add("tour", step.title);
        texts.add("tour", step.body);
    }
    EXPECT_GT(texts.seen.size(), 200u);
    EXPECT_TRUE(texts.foreign.empty()) << [&] {
        std::string all;
        for (const std::string& line : texts.foreign) all += "\n  " + line;
        return all;
    }();
    settings.close();
    run.settle();
}

} // namespace
} // namespace vorn
