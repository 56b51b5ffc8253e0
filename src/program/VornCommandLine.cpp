#include "program/VornCommandLine.h"

#include "platform/LoginItem.h"

#include <string_view>

namespace vorn {

VornCommandLine VornCommandLine::parse(int argc, const char* const* argv)
{
    VornCommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i] ? argv[i] : "";
        if (argument == LoginItem::loginArgument) {
            line.atLogin = true;
        } else if (argument == "--version") {
            // The first answer wins: `vorn --help --version` prints the help.
            if (line.action == Action::run) line.action = Action::printVersion;
        } else if (argument == "--help") {
            if (line.action == Action::run) line.action = Action::printHelp;
        } else {
            line.action = Action::refuse;
            line.refused = std::string(argument);
            return line;
        }
    }
    return line;
}

std::string VornCommandLine::versionText(const std::string& version, const std::string& build)
{
    return "Vorn " + version + " (build " + build + ")\n";
}

std::string VornCommandLine::helpText()
{
    return "Usage: vorn [--login]\n"
           "Opens rings of apps, files, keystrokes and commands under the pointer.\n"
           "Started without options, Vorn opens its settings window (or the running Vorn's).\n"
           "\n"
           "  --login     start in the tray without opening the settings window\n"
           "  --version   print the version and build, then exit\n"
           "  --help      print this help, then exit\n";
}

std::string VornCommandLine::refusalText(const std::string& argument)
{
    // One line whatever the argument holds: control characters are shown as "?".
    std::string shown;
    for (const char c : argument.substr(0, 200)) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return "vorn: unknown option \"" + shown + "\" (try \"vorn --help\")\n";
}

} // namespace vorn
