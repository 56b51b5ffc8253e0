#pragma once
// Renaming a ring in place in the settings preview: at rest the caption shows; a click opens a field
// holding the name; Return, or losing focus after the field had it, renames; Escape cancels. A draft is
// cut to the ring-name limit (28 user-perceived characters) while typing and again after trimming, and
// a blank draft or the unchanged name renames nothing. One edit renames at most once: finishing closes
// the field before the new name is handed out, so the focus loss that follows finds it closed.

#include <optional>
#include <string>

namespace vorn {

class DuziRenameField {
public:
    static constexpr std::size_t limit = 28;

    bool editing() const { return editing_; }
    const std::string& draft() const { return draft_; }
    const std::string& name() const { return name_; }

    // Opens the field on `name` (the host gives it focus on the next turn of the event loop).
    void begin(const std::string& name);
    // The text now in the field; answers the draft kept (cut to the limit).
    const std::string& edit(const std::string& text);
    // The field got or lost focus; answers a name to rename to when losing it finished the edit.
    std::optional<std::string> focusChanged(bool focused);
    // Return (commit) or Escape (no commit); answers the name to rename to, if any.
    std::optional<std::string> finish(bool commit);

private:
    bool editing_ = false;
    bool gainedFocus_ = false;
    std::string draft_;
    std::string name_;
};

} // namespace vorn
