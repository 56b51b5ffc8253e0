#pragma once
// The colour code field of every colour popover as plain state: the text the user types or pastes,
// whether a submitted text was not a colour, and the short "Copied" confirmation. It holds no colour
// of its own: it reads and writes the one colour the wheel and the shade strip above it edit.

#include "base/Rgba.h"
#include "kit/ControlModels.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class ColourCodeModel {
public:
    // How long the copy button shows its check.
    static constexpr double kCopiedSeconds = 1.3;
    // Longer text (a whole document pasted) is not searched for a code.
    static constexpr std::size_t kMaximumText = 4096;

    // Runs work on the main thread after a delay in seconds (the scheduler's postAfter, or a timer).
    using Later = std::function<void(double seconds, std::function<void()> work)>;

    ColourCodeModel(Binding<Rgba> colour, Later later, std::function<void(const std::string&)> copyText);
    ~ColourCodeModel();
    ColourCodeModel(const ColourCodeModel&) = delete;
    ColourCodeModel& operator=(const ColourCodeModel&) = delete;

    // The colour a text names: a code of six hex digits (three are doubled), with or without "#",
    // white space around it ignored; else the first "#" and six hex digits found in the text as given.
    // None when there is neither.
    static std::optional<Rgba> parseCode(std::string_view text);

    const std::string& text() const { return text_; }
    bool wrong() const { return wrong_; }
    bool copied() const { return copied_; }
    // The bound colour and its code.
    Rgba colourNow() const { return colour_.get(); }
    std::string code() const;

    // The field is shown: it starts with the bound colour's code.
    void shown();
    // Typing or pasting: a complete code moves the colour at once; the wrong mark goes.
    void textChanged(std::string text);
    // Return, or the field losing the focus: a code is written back in its normal form; anything else
    // is marked wrong and kept; an empty field gets the colour's code again.
    void commit();
    // Called on every redraw: when the bound colour's code changed elsewhere (wheel, strip, owner) the
    // text follows, unless it already names that colour as typed.
    void colourChanged();
    // Puts the code on the clipboard and shows the check for 1.3 s from this press.
    void copyCode();

    // Called after every change of the text, the mark or the check, for the field to redraw.
    std::function<void()> onChange;

private:
    void changed()
    {
        if (onChange) onChange();
    }

    Binding<Rgba> colour_;
    Later later_;
    std::function<void(const std::string&)> copyText_;
    std::string text_;
    std::string seenCode_; // the colour's code when the field last looked
    bool wrong_ = false;
    bool copied_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
