#pragma once
// One installed Quick Action as the action engine lists it, and the suggestion of a slot symbol for
// a title that the run planner makes. The model builds the Quick Actions ring from these.

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace vorn {

struct DuziQuickActionInfo {
    std::string file;    // the workflow's file name without ".workflow"; what a run names
    std::string title;   // the name shown
    std::string accepts; // what input it takes

    friend bool operator==(const DuziQuickActionInfo&, const DuziQuickActionInfo&) = default;
};

// The first symbol suggested by the title's keywords that is not among the used names, or a general
// one when every suggestion is used. It must not change the set.
using DuziSymbolSuggester = std::function<std::string(std::string_view title, const std::set<std::string>& used)>;

} // namespace vorn
