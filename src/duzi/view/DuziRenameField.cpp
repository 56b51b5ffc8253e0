#include "duzi/view/DuziRenameField.h"

#include "base/Graphemes.h"

namespace vorn {

namespace {

std::string trimmed(const std::string& text)
{
    static const char* blank = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(blank);
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(blank);
    return text.substr(first, last - first + 1);
}

} // namespace

void DuziRenameField::begin(const std::string& name)
{
    editing_ = true;
    gainedFocus_ = false;
    name_ = name;
    draft_ = name;
}

const std::string& DuziRenameField::edit(const std::string& text)
{
    draft_ = graphemeCount(text) > limit ? graphemePrefix(text, limit) : text;
    return draft_;
}

std::optional<std::string> DuziRenameField::focusChanged(bool focused)
{
    if (focused) {
        gainedFocus_ = true;
        return std::nullopt;
    }
    if (editing_ && gainedFocus_) return finish(true);
    return std::nullopt;
}

std::optional<std::string> DuziRenameField::finish(bool commit)
{
    if (!editing_) return std::nullopt;
    editing_ = false;
    const std::string name = trimmed(draft_);
    if (!commit || name.empty() || name == name_) return std::nullopt;
    return graphemePrefix(name, limit);
}

} // namespace vorn
