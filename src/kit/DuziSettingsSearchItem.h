#pragma once
// One entry of the settings search: what a setting is called, where it lives (page and section), the
// words that find it and the key of the row anchor a jump lands on ("The body/Glass" is the row
// "Glass" inside the scope "The body"). Entries are listed by identity, not compared by value.

#include "base/Uuid.h"
#include "kit/DuziSettingsPage.h"

#include <string>

namespace vorn {

struct DuziSettingsSearchItem {
    Uuid id;
    std::string title;
    std::string symbol;
    DuziSettingsPage page = DuziSettingsPage::rings;
    std::string section;
    std::string keywords;
    std::string key;
};

} // namespace vorn
