#pragma once
// Any JSON value, kept as it was read: null, a Boolean, a number (as a double), a text, a list or an
// object (a map from text to value, keys in ascending order). A setup file's ledger is carried in this
// form and applied by nothing, so it is bounded on import (see DuziSetupFile).

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

struct DuziJSONValue {
    enum class Kind { null, boolean, number, string, array, object };

    Kind kind = Kind::null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<DuziJSONValue> items;                             // a list
    std::vector<std::pair<std::string, DuziJSONValue>> members;   // an object, keys ascending, each once

    // How many values it holds, itself included, and how deep its lists and objects go (a scalar is 0).
    std::size_t valueCount() const;
    std::size_t depth() const;
    // The longest text or key it holds, in bytes.
    std::size_t longestText() const;

    friend bool operator==(const DuziJSONValue&, const DuziJSONValue&) = default;
};

} // namespace vorn
