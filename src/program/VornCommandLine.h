#pragma once
// The options a Linux user tries on the command line. `--version` and `--help` answer at once,
// before the toolkit or any display is touched; `--login` is what the autostart entry passes. Any
// other argument is refused with one line, so a typo never starts the whole program.

#include <string>

namespace vorn {

struct VornCommandLine {
    enum class Action { run, printVersion, printHelp, refuse };
    Action action = Action::run;
    bool atLogin = false;
    std::string refused; // the argument that was not understood

    static VornCommandLine parse(int argc, const char* const* argv);
    // What to print for printVersion / printHelp / refuse (the refusal goes to stderr).
    static std::string versionText(const std::string& version, const std::string& build);
    static std::string helpText();
    static std::string refusalText(const std::string& argument);
};

} // namespace vorn
