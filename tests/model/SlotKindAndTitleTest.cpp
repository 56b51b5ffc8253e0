// Changing a slot's kind, and the title a slot shows without one of its own.

#include "RingFixtures.h"
#include "model/DuziSlotKindChange.h"
#include "model/DuziSlotTitle.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

DuziAction slotOf(DuziActionKind kind, std::string target = "", std::string title = "")
{
    DuziAction slot = DuziAction::empty();
    slot.kind = kind;
    slot.target = std::move(target);
    slot.title = std::move(title);
    slot.icon = DuziIcon::symbol(std::string(defaultIconSymbol(kind)));
    return slot;
}

TEST(ChangeKind, AppNamedAfterItsFileBecomesALink)
{
    DuziAction slot = slotOf(DuziActionKind::app, "/Applications/Notes.app", "Notes");
    slot.icon = DuziIcon::file("/Applications/Notes.app");
    slot.tint = DuziTint::green;
    const Uuid id = slot.id;
    changeKind(slot, DuziActionKind::link);
    EXPECT_EQ(slot.kind, DuziActionKind::link);
    EXPECT_EQ(slot.title, "");
    EXPECT_EQ(slot.target, "/Applications/Notes.app");
    EXPECT_EQ(slot.icon, DuziIcon::symbol(std::string(defaultIconSymbol(DuziActionKind::link))));
    EXPECT_EQ(slot.tint, DuziTint::green);
    EXPECT_EQ(slot.id, id);
}

TEST(ChangeKind, WhatTheUserChoseStays)
{
    DuziAction slot = slotOf(DuziActionKind::app, "/Apps/Mail.app", "My mail");
    slot.icon = DuziIcon::symbol("lc.star");
    changeKind(slot, DuziActionKind::file);
    EXPECT_EQ(slot.title, "My mail");
    EXPECT_EQ(slot.icon, DuziIcon::symbol("lc.star"));

    DuziAction picture = slotOf(DuziActionKind::file, "/doc.pdf");
    picture.icon = DuziIcon::image({1, 2, 3});
    changeKind(picture, DuziActionKind::keystroke);
    EXPECT_EQ(picture.icon, DuziIcon::image({1, 2, 3}));
    EXPECT_EQ(picture.target, "");
}

TEST(ChangeKind, TargetsAndRunSpecsFollowTheNewKind)
{
    struct Case {
        DuziActionKind kind;
        bool keepsTarget;
    };
    for (const auto& c : std::vector<Case>{{DuziActionKind::app, true},
                                           {DuziActionKind::link, true},
                                           {DuziActionKind::text, true},
                                           {DuziActionKind::keystroke, false},
                                           {DuziActionKind::run, false},
                                           {DuziActionKind::group, false},
                                           {DuziActionKind::cleanKeyboard, false},
                                           {DuziActionKind::lockScreen, false}}) {
        DuziAction slot = slotOf(DuziActionKind::file, "/x/y.txt");
        changeKind(slot, c.kind);
        EXPECT_EQ(slot.target.empty(), !c.keepsTarget) << duziCaseName(c.kind);
        EXPECT_EQ(slot.icon, DuziIcon::symbol(std::string(defaultIconSymbol(c.kind)))) << duziCaseName(c.kind);
        EXPECT_EQ(slot.run.has_value(), c.kind == DuziActionKind::run) << duziCaseName(c.kind);
    }
    DuziAction run = slotOf(DuziActionKind::keystroke);
    changeKind(run, DuziActionKind::run);
    EXPECT_EQ(run.run, (DuziRunSpec{DuziRunSpec::Engine::shortcut, "", DuziRunSpec::Context::none,
                                    DuziRunSpec::Show::background, true}));
    run.run->text = "echo hi";
    run.run->engine = DuziRunSpec::Engine::command;
    const auto kept = run.run;
    run.kind = DuziActionKind::link; // a stale spec on another kind is kept when it turns back into run
    changeKind(run, DuziActionKind::run);
    EXPECT_EQ(run.run, kept);
}

TEST(ChangeKind, ToEmptyGivesANewPlaceholderAndSameKindDoesNothing)
{
    DuziAction slot = slotOf(DuziActionKind::app, "/a.app", "A");
    const DuziAction before = slot;
    changeKind(slot, DuziActionKind::app);
    EXPECT_EQ(slot, before);
    changeKind(slot, DuziActionKind::empty);
    EXPECT_NE(slot.id, before.id);
    EXPECT_EQ(slot.kind, DuziActionKind::empty);
    EXPECT_EQ(slot.target, "");
    EXPECT_EQ(slot.title, "");
}

TEST(DisplayTitle, ByKindWhenTheSlotHasNoTitle)
{
    testing::RingFixture f{"Main", "Tools"};
    DuziAction opener = testing::groupSlotOpening(f.id("Tools"));
    DuziAction dangling = testing::groupSlotOpening(Uuid::random());
    DuziAction keys = slotOf(DuziActionKind::keystroke);
    keys.keystroke = DuziKeystroke{36, 0x100000};
    DuziAction run = slotOf(DuziActionKind::run);
    run.run = DuziRunSpec{DuziRunSpec::Engine::command, "  ls -la\nmore", DuziRunSpec::Context::none,
                          DuziRunSpec::Show::terminal, true};

    struct Case {
        DuziAction slot;
        std::string title;
    };
    const std::vector<Case> cases{
        {slotOf(DuziActionKind::empty), "Empty"},
        {slotOf(DuziActionKind::app, "/Applications/Safari.app"), "Safari"},
        {slotOf(DuziActionKind::app, ""), "App"},
        {slotOf(DuziActionKind::file, "/home/me/Documents/"), "Documents"},
        {slotOf(DuziActionKind::file, ""), "File/Folder"},
        {slotOf(DuziActionKind::link, "https://user@example.org:8443/path?q=1"), "example.org"},
        {slotOf(DuziActionKind::link, "http://[::1]:80/"), "::1"},
        {slotOf(DuziActionKind::link, "example.org/path"), "Link"},
        {slotOf(DuziActionKind::link, "mailto:someone@example.org"), "Link"},
        {slotOf(DuziActionKind::link, "https://a b.org"), "Link"},
        {keys, keys.keystroke->displayString()},
        {slotOf(DuziActionKind::keystroke), "Shortcut"},
        {run, run.run->summary()},
        {slotOf(DuziActionKind::run), "Action"},
        {slotOf(DuziActionKind::text, "Dear team,\nthanks"), "Dear team,"},
        {opener, "Tools"},
        {dangling, "Group"},
        {slotOf(DuziActionKind::cleanKeyboard), "Zarar Iruz"},
        {slotOf(DuziActionKind::lockScreen), "Lock Screen"},
        {slotOf(DuziActionKind::link, "https://example.org", "Mine"), "Mine"},
    };
    for (const auto& c : cases) EXPECT_EQ(displayTitle(c.slot, f.configuration), c.title) << c.slot.target;
}

} // namespace
} // namespace vorn
