#pragma once
// What the import and export flows ask the settings window to show: an information dialog or a
// confirmation, with its texts and symbol.

#include <string>

namespace vorn {

struct DuziTransferDialog {
    enum class Style { information, confirmation };
    Style style = Style::information;
    std::string title;
    std::string text;
    std::string symbol;
    std::string confirmTitle; // confirmations only
    std::string cancelTitle;  // confirmations only
    bool destructive = false;

    static DuziTransferDialog information(std::string title, std::string text, std::string symbol)
    {
        return {Style::information, std::move(title), std::move(text), std::move(symbol), {}, {}, false};
    }

    friend bool operator==(const DuziTransferDialog&, const DuziTransferDialog&) = default;
};

} // namespace vorn
