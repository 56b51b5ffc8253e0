#pragma once
// The label of every record button of the opening rows: always as wide as "Press the button…" in the
// button's font, whatever it says, so a button does not change size when its label changes; a longer
// text reaches past that width.

#include <QString>

namespace vorn {

class VDButton;

struct DuziRecordLabel {
    static constexpr const char* widest = "Press the button…";

    // Gives the button the text and the width of the label.
    static void apply(VDButton& button, const QString& text);
    // The button's content width for the text, content units.
    static double contentWidth(const VDButton& button, const QString& text);
};

} // namespace vorn
