#pragma once
// Release notes as the help sheets show them: a card with a row for each note line, the line's bold
// lead (if any) as the row's title over the rest, and the card of one sentence that stands where
// there are no notes. The what's-new sheet and the changelog draw their notes with these alike.

#include "kit/qt/DuziSheetCard.h"
#include "updates/DuziParsedNotes.h"

#include <vector>

namespace vorn {

DuziSheetCard* notesCard(const std::vector<DuziParsedNotes::Item>& items);
// `text` in UTF-8.
DuziSheetCard* sentenceCard(const char* text);

} // namespace vorn
