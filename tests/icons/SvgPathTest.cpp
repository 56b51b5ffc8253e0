#include "icons/SvgPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vorn {
namespace {

using Verb = PathElement::Verb;

// A compact text of a path's elements: "M2,12 L22,12 C… Q… Z", numbers rounded to 3 places.
std::string describe(const Path& path)
{
    std::string text;
    const auto num = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", std::round(v * 1000) / 1000 + 0.0);
        return std::string(b);
    };
    const auto pt = [&](Vec2 p) { return num(p.x) + "," + num(p.y); };
    for (const PathElement& e : path.elements()) {
        if (!text.empty()) text += ' ';
        switch (e.verb) {
        case Verb::move: text += "M" + pt(e.points[0]); break;
        case Verb::line: text += "L" + pt(e.points[0]); break;
        case Verb::quad: text += "Q" + pt(e.points[0]) + " " + pt(e.points[1]); break;
        case Verb::cubic: text += "C" + pt(e.points[0]) + " " + pt(e.points[1]) + " " + pt(e.points[2]); break;
        case Verb::close: text += "Z"; break;
        }
    }
    return text;
}

TEST(SvgPath, PathDataReadsEveryCommandAndStopsAtTheFirstFault)
{
    const struct {
        const char* data;
        const char* elements;
    } cases[] = {
        {"M2 12h20", "M2,12 L22,12"},
        {"M8.12 8.12 12 12", "M8.12,8.12 L12,12"},             // a repeated M reads as L
        {"m15 5 4 4", "M15,5 L19,9"},                         // a repeated m reads as l
        {"M12 18h.01", "M12,18 L12.01,18"},                   // the dots of the icons
        {"M12 2q2 2.5 0 5t0 5 0 5 0 5", "M12,2 Q14,4.5 12,7 Q10,9.5 12,12 Q14,14.5 12,17 Q10,19.5 12,22"},
        {"M12 15v5s3.03-.55 4-2c1.08-1.62 0-5 0-5", "M12,15 L12,20 C12,20 15.03,19.45 16,18 C17.08,16.38 16,13 16,13"},
        {"M1 1C2 2 3 3 4 4S6 6 7 7", "M1,1 C2,2 3,3 4,4 C5,5 6,6 7,7"},
        {"M0 0L1.213-.303", "M0,0 L1.213,-0.303"},
        {"M0 0l1e1-2E-1", "M0,0 L10,-0.2"},
        {"M1 1V3H5v-1h1Z", "M1,1 L1,3 L5,3 L5,2 L6,2 Z"},
        {"M1 1L2 2z 5 5", "M1,1 L2,2 Z"},                      // a number after a close ends the data
        {"M1 1L2 2zL3 3", "M1,1 L2,2 Z M1,1 L3,3"},            // after a close, drawing starts at the sub-path's start
        {"M1 1L2 2 # L3 3", "M1,1 L2,2"},                      // a stray character
        {"M1 1\rL2 2", "M1,1"},                                // a carriage return is no separator
        {"M1 1L2 2 3", "M1,1 L2,2"},                           // a lone number fails the segment
        {"M1 1L2 e3", "M1,1"},                                 // an exponent before any digit
        {"M1 1L2 3e", "M1,1"},                                 // an exponent without digits
        {"M1 1L2.5.5", "M1,1 L2.5,0.5"},                       // a second point starts the next number
        {"M1 1L1e999 2", "M1,1"},                              // not finite: unreadable
        {"M+1 -1", "M1,-1"},
        {"L5 5", ""},                                          // nothing drawn from an unset point
        {"M2 2A0 3 0 0 1 6 2", "M2,2 L6,2"},                   // radius 0: a line
        {"M2 2A3 3 0 0 1 2 2", "M2,2"},                        // an arc back to its start draws nothing
        {"M2 2A3 3 0 0 1 6", "M2,2"},                          // a missing end point
        {"M2 2A3 3 0 2 1 6 2", "M2,2"},                        // a flag that is neither 0 nor 1
    };
    for (const auto& c : cases) EXPECT_EQ(describe(svg::pathFromData(c.data)), c.elements) << c.data;
}

TEST(SvgPath, ArcsBecomeCubicsOnTheRightCircle)
{
    // A half circle of radius 10: two quarter cubics, the middle point at the top (y down: sweep 1
    // from the left runs through the top).
    const Path half = svg::pathFromData("M2 12A10 10 0 0 1 22 12");
    ASSERT_EQ(half.elements().size(), 3u);
    EXPECT_EQ(describe(half), "M2,12 C2,6.477 6.477,2 12,2 C17.523,2 22,6.477 22,12");

    const Path quarter = svg::pathFromData("M2 12a10 10 0 0 1 10-10");
    EXPECT_EQ(quarter.elements().size(), 2u);

    // Radii too small for the end points are scaled up until the arc fits: a half circle again.
    EXPECT_EQ(describe(svg::pathFromData("M2 12A1 1 0 0 1 22 12")), describe(half));

    // Flags may run into the next number: "0022 17" is two flags then 22 17.
    const Path packed = svg::pathFromData("M2 17A10 10 0 0022 17");
    ASSERT_FALSE(packed.elements().empty());
    EXPECT_EQ(packed.elements().back().points[2], (Vec2{22, 17}));

    // "a.5.5 0 01.471.666": radii .5 and .5, flags 0 and 1, end point relative (0.471, 0.666).
    const Path tight = svg::pathFromData("M0 0a.5.5 0 01.471.666");
    ASSERT_FALSE(tight.elements().empty());
    const Vec2 end = tight.elements().back().points[2];
    EXPECT_NEAR(end.x, 0.471, 1e-9);
    EXPECT_NEAR(end.y, 0.666, 1e-9);
}

TEST(SvgPath, ElementsOfEveryKind)
{
    const auto node = [](std::string kind, std::map<std::string, DuziIconAttribute, std::less<>> attributes) {
        return DuziIconNode{std::move(kind), std::move(attributes)};
    };
    EXPECT_EQ(svg::elementPath(node("circle", {{"cx", "12"}, {"cy", "12"}, {"r", "10"}})).controlBounds(),
              (Box{2, 2, 20, 20}));
    EXPECT_TRUE(svg::elementPath(node("circle", {{"cx", "12"}, {"cy", "12"}})).isEmpty());
    EXPECT_EQ(svg::elementPath(node("ellipse", {{"cx", "12"}, {"cy", "10"}, {"rx", "4"}, {"ry", 2.0}})).controlBounds(),
              (Box{8, 8, 8, 4}));
    EXPECT_EQ(svg::elementPath(node("rect", {{"x", "2"}, {"y", "4"}, {"width", "20"}, {"height", "16"}, {"ry", "2"}})),
              Path::rect({2, 4, 20, 16}));
    EXPECT_EQ(svg::elementPath(node("rect", {{"x", "2"}, {"y", "4"}, {"width", "20"}, {"height", "16"}, {"rx", "2"}})),
              Path::roundedRect({2, 4, 20, 16}, 2));
    EXPECT_EQ(describe(svg::elementPath(node("line", {{"x1", "1"}, {"y1", "2"}, {"x2", "3"}, {"y2", "4"}}))), "M1,2 L3,4");
    EXPECT_EQ(describe(svg::elementPath(node("polygon", {{"points", "0,0 10,0 10,10"}}))), "M0,0 L10,0 L10,10 Z");
    EXPECT_EQ(describe(svg::elementPath(node("polyline", {{"points", "0 0 10"}}))), "M0,0");
    EXPECT_EQ(describe(svg::elementPath(node("polyline", {{"points", "0 0 x 5\t6 7 8"}}))), "M0,0 L7,8");
    EXPECT_TRUE(svg::elementPath(node("Path", {{"d", "M0 0L1 1"}})).isEmpty()); // kinds compare exactly
    EXPECT_TRUE(svg::elementPath(node("path", {{"d", 5.0}})).isEmpty());
}

TEST(SvgPath, AttributeNumbersAreWholeFiniteDecimals)
{
    const struct {
        DuziIconAttribute value;
        double expected;
    } cases[] = {
        {"12", 12}, {"-1.5", -1.5}, {".5", 0.5}, {"5.", 5}, {"+2", 2}, {"1e2", 100}, {" 1", 0}, {"1 ", 0},
        {"12px", 0}, {"", 0}, {"nan", 0}, {"inf", 0}, {"1e999", 0}, {"--1", 0}, {3.25, 3.25},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) {
        const DuziIconNode node{"circle", {{"r", c.value}}};
        EXPECT_EQ(svg::number("r", node), c.expected);
    }
    EXPECT_EQ(svg::number("cx", DuziIconNode{"circle", {}}), 0);
}

} // namespace
} // namespace vorn
