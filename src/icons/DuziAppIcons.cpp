// The app icons of the set: our own plain line drawings in the 24-unit space, round-capped like the
// document's icons.
#include "icons/DuziIconLibrary.h"

#include <charconv>
#include <cmath>

namespace vorn::DuziIconLibrary {

namespace {

// Gives the shortest decimal text that reads back as the same double, with a point in any locale.
// A whole number gets a fraction added, so 12 becomes "12.0", while 0.5 stays "0.5" and a value
// written with an exponent is left as it is.
std::string numberText(double value)
{
    // The shortest form of a double takes at most 24 characters, sign and exponent included, so 32
    // always suffice and the error branch below is only a guard.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string is built from the range up to `end`. On
    // an error the range is empty and no unset bytes are read.
    std::string text(buffer, error == std::errc{} ? end : buffer);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// The path data is stored as written, with no parsing or check here, so a typing slip in a path
// shows up only where the path is read.
DuziIconNode pathNode(std::string d) { return {"path", {{"d", std::move(d)}}}; }

// Unlike circleNode this takes its numbers as text and keeps them unchanged: "18" stays "18" here,
// where a circle's 18 becomes "18.0".
DuziIconNode rectNode(std::string x, std::string y, std::string width, std::string height, std::string rx)
{
    return {"rect", {{"x", std::move(x)}, {"y", std::move(y)}, {"width", std::move(width)},
                     {"height", std::move(height)}, {"rx", std::move(rx)}}};
}

// Fills the fields in their declared order: name, search words, nodes. designEntries relies on the
// same order, so a field put between them would have to be added in both places.
Entry entry(std::string name, std::string words, std::vector<DuziIconNode> nodes)
{
    return {std::move(name), std::move(words), std::move(nodes)};
}

} // namespace

// Stands outside the unnamed namespace, unlike the other node helpers, so code beyond this file
// can link to it. circleNode(12, 2.5, 0.5) gives cx "12.0", cy "2.5" and r "0.5".
DuziIconNode circleNode(double cx, double cy, double r)
{
    return {"circle", {{"cx", numberText(cx)}, {"cy", numberText(cy)}, {"r", numberText(r)}}};
}

// Builds a fresh list on each call. The names are more than labels: the suggestion tables refer to
// icons by these exact strings and skip a name the library does not know, so a renamed icon would
// drop out of them without an error. The second argument holds search words parted by single
// blanks, which are matched whole against the words of an app's name.
std::vector<Entry> appIcons()
{
    // Long paths are split over several literals, which the compiler joins with nothing between
    // them. Each continued piece therefore starts with a command letter: "0 8" followed by "a2
    // 3.5" reads as "0 8a2 3.5", whereas a piece starting with a digit would run into the number
    // before it.
    return {
        entry("app-finder", "finder face smile files mac desktop",
              {pathNode("M5 3h14a2 2 0 0 1 2 2v14a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2z"),
               pathNode("M12 3c-1.5 3-2 6-2 10h2.5c0 3 .3 5.5.8 8"), pathNode("M8 8v2M16 8v2"),
               pathNode("M7 15.5c2.8 2 7.2 2 10 0")}),
        entry("app-music", "music notes songs audio itunes",
              {pathNode("M9 18V5l12-2v13"), pathNode("M9 9l12-2"), circleNode(6, 18, 3), circleNode(18, 16, 3)}),
        entry("app-photos", "photos flower pictures gallery library",
              {pathNode("M12 12a3.5 2 0 0 1 0-8a3.5 2 0 0 1 0 8"
                        "a2 3.5 45 0 1 5.66-5.66a2 3.5 45 0 1-5.66 5.66"
                        "a3.5 2 0 0 1 8 0a3.5 2 0 0 1-8 0"
                        "a2 3.5-45 0 1 5.66 5.66a2 3.5-45 0 1-5.66-5.66"
                        "a3.5 2 0 0 1 0 8a3.5 2 0 0 1 0-8"
                        "a2 3.5 45 0 1-5.66 5.66a2 3.5 45 0 1 5.66-5.66"
                        "a3.5 2 0 0 1-8 0a3.5 2 0 0 1 8 0"
                        "a2 3.5-45 0 1-5.66-5.66a2 3.5-45 0 1 5.66 5.66z")}),
        entry("app-app-store", "app store apps download a letter",
              {pathNode("M6.5 18.5 12.8 7.5"), pathNode("M17.5 18.5 11.2 7.5"), pathNode("M5.5 14.5h13")}),
        entry("app-weather", "weather sun cloud forecast",
              {pathNode("M8 2v2"), pathNode("M2.5 7.5h1.8"), pathNode("m4.2 3.7 1.3 1.3"), pathNode("m11.8 3.7-1.3 1.3"),
               pathNode("M4.9 11.5A4 4 0 1 1 11.8 8"),
               pathNode("M17.5 21H9a5 5 0 1 1 4.9-6H17.5a3 3 0 0 1 0 6z")}),
        entry("app-podcasts", "podcasts broadcast radio shows listen",
              {circleNode(12, 10, 2), pathNode("M11 21l.4-7h1.2l.4 7z"), pathNode("M8.5 14a5 5 0 1 1 7 0"),
               pathNode("M6 17.5a9 9 0 1 1 12 0")}),
        entry("app-maps", "maps folded map directions navigation",
              {pathNode("M3 6.5 9 4l6 2.5L21 4v13.5L15 20l-6-2.5L3 20z"), pathNode("M9 4v13.5"), pathNode("M15 6.5V20")}),
        entry("app-chrome", "chrome browser google web",
              {circleNode(12, 12, 10), circleNode(12, 12, 4), pathNode("M12 8h9"), pathNode("m8.5 14-4.5 7.8"),
               pathNode("m15.5 14-4.5 7.9")}),
        entry("app-clock", "clock time alarm world timer", {circleNode(12, 12, 10), pathNode("M12 6v6l4 2.5")}),
        entry("app-stocks", "stocks chart market finance trading line graph",
              {pathNode("M3 3v18h18"), pathNode("m6.5 15 4-5 3 3 6-7")}),
        entry("app-phone", "phone calls dial telephone",
              {pathNode("M7 3 4.5 3.5C3.5 4 3 5 3 6c.5 8 7 14.5 15 15 1 0 2-.5 2.5-1.5l.5-2.5-4.5-2-2 2"
                        "c-2.5-1.2-4.3-3-5.5-5.5l2-2z")}),
        entry("app-mission-control", "mission control windows spaces desktops overview",
              {rectNode("3", "3", "18", "10", "2"), rectNode("3", "15", "8", "6", "2"), rectNode("13", "15", "8", "6", "2")}),
        entry("app-automator", "automator robot automation scripts workflow bot",
              {pathNode("M12 3v4"), circleNode(12, 2.5, 0.5), rectNode("4", "7", "16", "12", "3"), circleNode(9, 12.5, 1.5),
               circleNode(15, 12.5, 1.5), pathNode("M9.5 16h5M2 12v3M22 12v3")}),
        entry("app-xcode", "xcode hammer build developer tools swift",
              {pathNode("m14 6.5-10.5 10.5a1.4 1.4 0 0 0 2 2l10.5-10.5"), pathNode("M12 4.5 15.5 3l5.5 5.5-1.5 3.5-2-2-3.5 3.5"),
               pathNode("m12 4.5 3 3")}),
        entry("app-slack", "slack hash channels chat team",
              {pathNode("M9.5 3.5 8 20.5"), pathNode("M16 3.5 14.5 20.5"), pathNode("M3.5 9h17"), pathNode("M3 15.5h17")}),
        entry("app-spotify", "spotify music streaming playlists",
              {circleNode(12, 12, 10), pathNode("M6.5 9.5c3.5-1.2 7.5-1 11 .8"), pathNode("M7.2 13c3-.9 6.2-.7 9 .7"),
               pathNode("M8 16.3c2.3-.6 4.7-.5 6.8.5")}),
        entry("app-figma", "figma design vector ui prototype",
              {pathNode("M8.5 2h3.5v6.5H8.5a3.25 3.25 0 0 1 0-6.5z"), pathNode("M12 2h3.5a3.25 3.25 0 0 1 0 6.5H12z"),
               pathNode("M8.5 8.5H12V15H8.5a3.25 3.25 0 0 1 0-6.5z"), pathNode("M12 11.75a3.25 3.25 0 1 0 6.5 0a3.25 3.25 0 1 0-6.5 0"),
               pathNode("M8.5 15H12v3.25A3.25 3.25 0 1 1 8.5 15z")}),
        entry("app-github", "github git code repository octocat",
              {pathNode("M9 19c-4.3 1.4-4.3-2.5-6-3"),
               pathNode("M15 22v-3.9a3.4 3.4 0 0 0-.9-2.6c3.1-.4 6.4-1.5 6.4-7a5.4 5.4 0 0 0-1.5-3.8 5 5 0 0 0-.1-3.7"
                        "s-1.2-.4-3.9 1.5a13.4 13.4 0 0 0-7 0C5.3 0.6 4.1 1 4.1 1a5 5 0 0 0-.1 3.7 5.4 5.4 0 0 0-1.5 3.8"
                        "c0 5.5 3.3 6.6 6.4 7a3.4 3.4 0 0 0-.9 2.6V22")}),
        entry("app-claude", "claude anthropic ai assistant burst",
              {pathNode("M12 3v18"), pathNode("M3 12h18"), pathNode("m5.6 5.6 12.8 12.8"), pathNode("m18.4 5.6-12.8 12.8")}),
    };
}

// Lists the ring designs as entries that can be found by name and words but carry no nodes, so
// code that draws entries must expect an empty node list here.
std::vector<Entry> designEntries()
{
    // Holds plain pointers to literals, set up once; the strings are made anew for each returned
    // list.
    static const std::pair<const char*, const char*> designs[] = {
        {"duzi-chrome", "chrome flat wedges seams gem polished"}, {"duzi-obsidian", "obsidian pebbles dome stones"},
        {"duzi-ceramic", "ceramic matte disc pad button"},        {"duzi-halo", "halo capsules arcs glow"},
        {"duzi-console", "console wheel halo readout dial"},      {"duzi-dial", "dial instrument ticks face gauge"},
        {"duzi-solaris", "solaris sun orbits planets solar system"},
    };
    // The common words go in front of each design's own, so "duzi-halo" gets "vorn ring design
    // halo capsules arcs glow". The explicit std::string is needed because two character pointers
    // cannot be added.
    std::vector<Entry> result;
    for (const auto& [name, words] : designs) result.push_back({name, std::string("vorn ring design ") + words, {}});
    return result;
}

} // namespace vorn::DuziIconLibrary
