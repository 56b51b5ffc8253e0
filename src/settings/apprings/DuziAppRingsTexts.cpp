#include "settings/apprings/DuziAppRingsTexts.h"

#include "model/DuziBrand.h"

namespace vorn::duzi_app_rings_texts {

std::string quotedList(const std::vector<std::string>& names)
{
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
        list += "“" + names[i] + "”";
    }
    return list;
}

std::string deleteTitle(const std::string& ringName) { return "Delete “" + ringName + "”?"; }

std::string deleteMessage(std::size_t apps)
{
    if (apps == 0) return {};
    return std::to_string(apps) + " app" + (apps == 1 ? "" : "s") +
           " will get a fresh ring, copied from yours, the next time you open " + std::string(DuziBrand::name) +
           " in " + (apps == 1 ? "it" : "them") + ".";
}

std::string fillTitle(const std::string& appName, std::size_t rings)
{
    return "Fill " + appName + "’s " + (rings == 1 ? "ring" : "rings") + "?";
}

std::string fillMessage(const std::string& appName, const std::vector<std::string>& ringNames)
{
    return quotedList(ringNames) + " " + (ringNames.size() == 1 ? "has" : "have") + " no buttons, or empty seats, for " +
           appName + ". " + std::string(DuziBrand::name) + " will put " + appName +
           "’s own commands there, chosen the way they were for its first ring. A button already on a seat is never "
           "replaced.";
}

std::string offerTitle(const std::vector<std::string>& appNames)
{
    std::string list;
    for (std::size_t i = 0; i < appNames.size() && i < 3; ++i) list += (i ? ", " : "") + appNames[i];
    if (appNames.size() > 3) list += " and " + std::to_string(appNames.size() - 3) + " more";
    return "Use this ring for " + list + "?";
}

std::string resetTitle(const std::string& appName) { return "Reset " + appName + "’s buttons?"; }

std::string resetMessage(const std::string& appName)
{
    return "The first ring of " + appName + " goes back to the buttons " + std::string(DuziBrand::name) +
           " chooses for it. Buttons you added or changed there are replaced, and nothing else is: other apps’ rings "
           "are not touched. Use Refresh suggestions afterwards to bring in " + appName + "’s own commands.";
}

} // namespace vorn::duzi_app_rings_texts
