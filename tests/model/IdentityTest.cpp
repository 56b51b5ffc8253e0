// Identity positions of rings of their own, the next identity, and the symbols offered for rings.

#include "RingFixtures.h"
#include "base/Graphemes.h"
#include "model/DuziBrand.h"
#include "model/DuziIdentity.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::RingFixture;

TEST(IdentityTable, LookupsClampAndWrap)
{
    struct Case {
        std::int64_t position;
        DuziThemeKind design;
        std::string_view symbol;
    };
    for (const auto& c : std::vector<Case>{{-4, DuziThemeKind::original, "circle.grid.cross.fill"},
                                           {1, DuziThemeKind::original, "circle.grid.cross.fill"},
                                           {2, DuziThemeKind::chrome, "lc.duzi-chrome"},
                                           {5, DuziThemeKind::halo, "lc.duzi-halo"},
                                           {8, DuziThemeKind::solaris, "lc.duzi-solaris"},
                                           {40, DuziThemeKind::solaris, "lc.duzi-solaris"}}) {
        EXPECT_EQ(DuziIdentity::designForPosition(c.position), c.design) << c.position;
        EXPECT_EQ(DuziIdentity::symbolForPosition(c.position), c.symbol) << c.position;
    }
    EXPECT_EQ(DuziIdentity::symbolForNumeral(2), "lc.duzi-chrome");
    EXPECT_EQ(DuziIdentity::symbolForNumeral(8), "lc.duzi-solaris");
    EXPECT_EQ(DuziIdentity::symbolForNumeral(9), "lc.duzi-chrome");
    EXPECT_EQ(DuziIdentity::symbolForNumeral(1), "lc.duzi-solaris");
    EXPECT_EQ(DuziIdentity::symbolForNumeral(std::numeric_limits<std::int64_t>::min()),
              DuziIdentity::additionalSymbols[static_cast<std::size_t>(
                  ((std::numeric_limits<std::int64_t>::min() % 7) - 2 + 14) % 7)]);
}

TEST(IdentityPositions, StoredPositionsFirstThenFirstRingThenNames)
{
    RingFixture f{"Vorn", "Vorn III+", "Other+", "chrome+"};
    f.ring("Other").identityPosition = 3;
    const auto positions = identityPositions(f.configuration);
    EXPECT_EQ(positions.at(f.id("Vorn")), 1);
    EXPECT_EQ(positions.at(f.id("Other")), 3);
    EXPECT_FALSE(positions.count(f.id("Vorn III"))); // its default position is held by a stored one
    EXPECT_FALSE(positions.count(f.id("chrome")));
}

TEST(IdentityPositions, SecondRingStoringATakenPositionMayStillGetOneByName)
{
    RingFixture f{"Main", "Main iv+", "Dup+"};
    f.ring("Main iv").identityPosition = 3;
    f.ring("Dup").identityPosition = 3;
    f.ring("Dup").name = "MAIN II";
    const auto positions = identityPositions(f.configuration);
    EXPECT_EQ(positions.at(f.id("Main iv")), 3);
    EXPECT_EQ(positions.at(f.id("MAIN II")), 2);
}

TEST(IdentityPositions, NamesMatchAcrossCaseDiacriticsAndBlanks)
{
    RingFixture f{"Écho", "  echo iii\n+", "ECHO IV+"};
    const auto positions = identityPositions(f.configuration);
    EXPECT_EQ(positions.at(f.ring("  echo iii\n").id), 3);
    EXPECT_EQ(positions.at(f.id("ECHO IV")), 4);
}

TEST(IdentityPositions, FanRingsAndPositionsOutOfRangeAreIgnored)
{
    RingFixture f{"A", "B", "C+"};
    f.link("A", "B");
    f.ring("B").identityPosition = 2;
    f.ring("C").identityPosition = 9;
    f.ring("A").identityPosition = 4; // the first ring holds 4, so 1 stays free
    const auto positions = identityPositions(f.configuration);
    EXPECT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions.at(f.id("A")), 4);
    EXPECT_EQ(identityBaseName(f.configuration), DuziBrand::name);
}

TEST(FreshIdentity, MainRingAloneGivesPositionTwo)
{
    RingFixture f{"  Nova  "};
    EXPECT_EQ(freshDuziIdentity(f.configuration),
              (NewDuziIdentity{2, "Nova II", "lc.duzi-chrome", DuziThemeKind::chrome}));
    EXPECT_EQ(freshDuziName(f.configuration), "Nova II");
}

TEST(FreshIdentity, SkipsPositionsWhoseNameIsUsedAndFillsFreedOnes)
{
    RingFixture f{"Nova", "Nova II+", "Nova III+", "nova iv+"};
    f.ring("Nova III").identityPosition = 5; // holds V under a name of III
    const auto identity = freshDuziIdentity(f.configuration);
    EXPECT_EQ(identity.position, 6);
    EXPECT_EQ(identity.name, "Nova VI");
    EXPECT_EQ(identity.design, DuziThemeKind::console);
}

TEST(FreshIdentity, EmptyConfigurationAndBlankMainNameUseTheBrand)
{
    EXPECT_EQ(freshDuziIdentity(DuziConfiguration{}),
              (NewDuziIdentity{1, DuziBrand::name, "circle.grid.cross.fill", DuziThemeKind::original}));
    RingFixture f{" \n "};
    EXPECT_EQ(freshDuziIdentity(f.configuration).name, DuziBrand::name + " II");
}

TEST(FreshIdentity, AllPositionsTakenGivesEightNumberedOn)
{
    RingFixture f{"R1", "R2+", "R3+", "R4+", "R5+", "R6+", "R7+", "R8+"};
    for (int p = 1; p <= 8; ++p) f.ring("R" + std::to_string(p)).identityPosition = p;
    // Position 8's default name is free: it is used.
    EXPECT_EQ(freshDuziIdentity(f.configuration),
              (NewDuziIdentity{8, "R1 VIII", "lc.duzi-solaris", DuziThemeKind::solaris}));
    f.ring("R8").name = "r1 viii";
    EXPECT_EQ(freshDuziIdentity(f.configuration).name, "R1 VIII 2");
    f.ring("R7").name = "R1 VIII 2";
    EXPECT_EQ(freshDuziIdentity(f.configuration).name, "R1 VIII 3");
}

TEST(FreshIdentity, MadeNamesStayWithinTheImportLimitAndKeepTheirNumber)
{
    const std::string longName(199, 'x');
    RingFixture f{longName};
    const auto identity = freshDuziIdentity(f.configuration);
    EXPECT_EQ(graphemeCount(identity.name), DuziIdentity::longestName);
    EXPECT_EQ(identity.name.substr(identity.name.size() - 3), " II");

    // Every position taken and the numbered name full-length: the counter still changes the name.
    RingFixture g{std::string(250, 'y'), "b+", "c+", "d+", "e+", "f+", "g+", "h+"};
    for (std::size_t i = 0; i < g.configuration.groups.size(); ++i)
        g.configuration.groups[i].identityPosition = static_cast<std::int64_t>(i) + 1;
    g.configuration.groups[7].name = defaultRingName(std::string(250, 'y'), 8);
    const auto numbered = freshDuziIdentity(g.configuration);
    EXPECT_EQ(graphemeCount(numbered.name), DuziIdentity::longestName);
    EXPECT_EQ(numbered.name.substr(numbered.name.size() - 2), " 2");
}

TEST(FreshIdentity, FoldingIsStableForInvalidText)
{
    EXPECT_EQ(foldedRingName("  ÀbC\t"), "abc");
    EXPECT_EQ(foldedRingName(std::string("a\xff") + "B"), foldedRingName(std::string("A\xff") + "b"));
}

TEST(SymbolChoices, IdentitySymbolsFirstThenMarksThenOtherLineIcons)
{
    const auto choices = duziSymbolChoices({"lc.star", "lc.duzi-halo", "lc.zap", "lc.duzi-chrome"});
    const std::vector<std::string> expected{
        "circle.grid.cross.fill", "lc.duzi-chrome", "lc.duzi-obsidian", "lc.duzi-ceramic", "lc.duzi-halo",
        "lc.duzi-console",        "lc.duzi-dial",   "lc.duzi-solaris",  "adobe.mark",      "vorn.zarariruz",
        "lc.star",                "lc.zap"};
    EXPECT_EQ(choices, expected);
}

} // namespace
} // namespace vorn
