// Fuzz entry for release notes: HTML to text, the notes parser and the inline Markdown runs.
#include "updates/DuziHtmlToText.h"
#include "updates/DuziParsedNotes.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)vorn::htmlToText(text);
    const vorn::DuziParsedNotes notes = vorn::DuziParsedNotes::parse(text, size % 2 ? "html" : "markdown", "1.2.3");
    for (const auto& section : notes.sections)
        for (const auto& item : section.items) (void)vorn::markdownText(item.text);
    return 0;
}
