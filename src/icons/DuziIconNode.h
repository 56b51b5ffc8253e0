#pragma once
// One drawing element of a line icon, in the manner of SVG: an element name and its attributes.

#include <map>
#include <string>
#include <variant>

namespace vorn {

// An attribute's value: text (a number, a list of numbers or path data) or a number.
using DuziIconAttribute = std::variant<std::string, double>;

struct DuziIconNode {
    std::string kind; // "path", "circle", "ellipse", "rect", "line", "polyline" or "polygon"
    std::map<std::string, DuziIconAttribute, std::less<>> attributes;
};

} // namespace vorn
