/*
 * Assembles the sentences shown to the user about one mouse button out of the wording's own text
 * fields. buttonTitle joins the button's name and location, and the press instruction, the find
 * hint and the explanation embed its result, so these three name the button alike. Each call
 * builds a new string and changes no field.
 */
#include "input/vendor/DuziVendorButtonProfile.h"

#include "model/DuziBrand.h"

namespace vorn {

std::string DuziVendorWording::buttonTitle() const
{
    // The location is appended to the fallback word too, so an empty name still tells where the
    // button sits.
    std::string title = buttonName.empty() ? std::string("button") : buttonName;
    if (!buttonLocation.empty()) title += " " + buttonLocation;
    return title;
}

std::string DuziVendorWording::pressInstruction() const
{
    if (buttonName.empty()) return "Press the ratchet / mode button on your mouse now.";
    return "Press the " + buttonTitle() + " of your " + deviceName + " now.";
}

std::string DuziVendorWording::findHint() const
{
    std::string hint = "Press your mouse’s ratchet or mode button.";
    if (canActivate)
        hint += "\n\nIf it is the " + buttonTitle() + " of your " + deviceName + ", choose the button below: "
                + DuziBrand::name + " can make it usable.";
    return hint;
}

std::string DuziVendorWording::foundMessage(const std::string& name) const
{
    return "Found: " + name + ". The " + buttonName + " now opens this ring in every app.";
}

std::string DuziVendorWording::explanation(bool reapplied) const
{
    std::string temporary = temporaryNote;
    // The sentence about turning on again only extends an existing note; with an empty note
    // nothing is added, even when reapplied is true.
    if (!temporary.empty() && reapplied)
        temporary += " " + DuziBrand::name + " turns it on again after the mouse reconnects, the computer wakes or "
                     + DuziBrand::name + " restarts, until you press Restore.";
    const std::string paragraphs[] = {
        verification,
        "The " + buttonTitle() + " of your " + deviceName + " normally " + originalFunction + ". " + changeExplanation,
        temporary,
        "To undo it: " + restoreInstruction,
        permissionNote,
        limitation,
    };
    std::string out;
    for (const auto& p : paragraphs) {
        // Skipping empty entries before the separator is added keeps blank lines from doubling.
        // The second and fourth entries hold fixed words, so they appear whatever the fields
        // contain.
        if (p.empty()) continue;
        if (!out.empty()) out += "\n\n";
        out += p;
    }
    return out;
}

} // namespace vorn
