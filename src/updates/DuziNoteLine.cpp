/*
 * Splits a release-note line into its leading bold title and the remaining body, passing the body
 * through markdownText.
 */
#include "updates/DuziNoteLine.h"

namespace vorn {

namespace {

std::string trimmed(const std::string& text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

} // namespace

DuziNoteLine notesAttributedText(const std::string& line)
{
    if (line.starts_with("**")) {
        // Searching from index 2 keeps the opening stars from matching as the closing pair.
        const std::size_t close = line.find("**", 2);
        if (close != std::string::npos) {
            std::string title = line.substr(2, close - 2);
            const std::string rest = trimmed(line.substr(close + 2));
            while (!title.empty() && (title.back() == '.' || title.back() == ':')) title.pop_back();
            // A title of nothing but dots and colons, as in "**:** Text", ends up empty, so the
            // whole line becomes body.
            if (title.empty()) return {std::nullopt, markdownText(line)};
            if (rest.empty()) return {title, {}};
            return {title, markdownText(rest)};
        }
    }
    return {std::nullopt, markdownText(line)};
}

} // namespace vorn
