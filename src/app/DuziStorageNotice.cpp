/*
 * Words the notices shown when saved rings or the settings file could not be read, or when a save
 * failed. Each factory fills in the kind, a title, a full message and a brief line. Reasons pass
 * through clause first, so that they fit inside a longer sentence. An empty name for the copy
 * selects the wording that says the original was left in place.
 */
#include "app/DuziStorageNotice.h"

#include "model/DuziBrand.h"

#include <string_view>

namespace vorn {

namespace {

// A reason as part of a sentence: without a closing full stop, so the sentence can go on.
std::string clause(std::string reason)
{
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
    // The checks speak of a setup being imported ("That profile has ..."); here it is the saved one.
    constexpr std::string_view imported = "That profile";
    // Runs after the closing stop is gone: "That profile has no rings." becomes "it has no rings".
    if (reason.starts_with(imported)) reason = "it" + reason.substr(imported.size());
    // The empty check comes first because front() needs at least one character, and a reason of
    // only dots and spaces is empty by now. Just A to Z is lowered, so the bytes of a non-ASCII
    // first letter stay intact.
    if (!reason.empty() && reason.front() >= 'A' && reason.front() <= 'Z') reason.front() = static_cast<char>(reason.front() - 'A' + 'a');
    return reason;
}

} // namespace

DuziStorageNotice DuziStorageNotice::unreadableConfiguration(const std::string& reason, const std::string& keptUnder)
{
    DuziStorageNotice notice;
    notice.kind = Kind::unreadableConfiguration;
    notice.title = "Your saved rings could not be read";
    const std::string kept = keptUnder.empty()
                                 ? "They were left as they were in the settings file and are not written over."
                                 : "A copy of them was kept in the settings file under \u201C" + keptUnder + "\u201D.";
    notice.message = DuziBrand::name + " could not use the rings saved in its settings (" + clause(reason) + "). "
                     + kept + " The rings started afresh.";
    // Leaves out the reason and the key's name to stay short; the full message has both.
    notice.brief = keptUnder.empty() ? "Saved rings unreadable; left as they were, rings started afresh"
                                     : "Saved rings unreadable; a copy was kept, rings started afresh";
    return notice;
}

DuziStorageNotice DuziStorageNotice::unreadableSettingsFile(const std::string& file, const std::string& reason,
                                                            const std::string& keptAs)
{
    DuziStorageNotice notice;
    // Shares its kind with the notice for unreadable rings, so code that must tell the two apart
    // cannot go by kind alone.
    notice.kind = Kind::unreadableConfiguration;
    notice.title = "Your settings could not be read";
    const std::string kept = keptAs.empty() ? "It was left as it was and is not written over."
                                            : "It was kept as " + keptAs + ".";
    notice.message = DuziBrand::name + " could not read its settings file " + file + " (" + clause(reason) + "). "
                     + kept + " The rings started afresh.";
    notice.brief = keptAs.empty() ? "Settings file unreadable; left as it was, rings started afresh"
                                  : "Settings file unreadable; a copy was kept, rings started afresh";
    return notice;
}

DuziStorageNotice DuziStorageNotice::failedSave(const std::string& reason)
{
    DuziStorageNotice notice;
    notice.kind = Kind::failedSave;
    notice.title = "Your settings could not be saved";
    // An empty reason drops the parentheses as well as the text.
    notice.message = DuziBrand::name + " could not save your settings"
                     + (reason.empty() ? std::string() : " (" + clause(reason) + ")")
                     + ". Your changes are kept while " + DuziBrand::name
                     + " runs and are saved as soon as a save works.";
    // The system's own words come last in a reason ("cannot write <file>: No space left on device").
    const auto colon = reason.rfind(": ");
    // Cuts after the last ": ", the 2 being the length of that separator. "cannot write a.json: No
    // space left on device" gives "Settings not saved: no space left on device". A reason without
    // the separator is used whole.
    notice.brief = reason.empty() ? std::string("Settings could not be saved")
                                  : "Settings not saved: " + clause(colon == std::string::npos ? reason : reason.substr(colon + 2));
    return notice;
}

} // namespace vorn
