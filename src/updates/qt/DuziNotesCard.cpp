/*
 * Turns parsed release notes, or one plain sentence, into a new card of DuziNoteRow rows; the card
 * is made without a parent, so the caller has to place or delete it.
 */
#include "updates/qt/DuziNotesCard.h"

#include "updates/DuziNoteLine.h"
#include "updates/qt/DuziNoteRow.h"

namespace vorn {

DuziSheetCard* notesCard(const std::vector<DuziParsedNotes::Item>& items)
{
    auto* card = new DuziSheetCard();
    for (const DuziParsedNotes::Item& item : items) {
        const DuziNoteLine line = notesAttributedText(item.text);
        std::optional<QString> title;
        if (line.title) title = QString::fromStdString(*line.title);
        std::optional<std::vector<DuziStyledRun>> body;
        // An empty body is passed as no caption, so a line that is all title gets neither an empty
        // paragraph nor the gap of 2.
        if (!line.body.empty()) body = line.body;
        card->addRow(new DuziNoteRow(title, body));
    }
    return card;
}

DuziSheetCard* sentenceCard(const char* text)
{
    auto* card = new DuziSheetCard();
    card->addRow(new DuziNoteRow(std::nullopt, DuziNoteRow::plainRuns(QString::fromUtf8(text))));
    return card;
}

} // namespace vorn
