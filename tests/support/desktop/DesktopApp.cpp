#include "DesktopApp.h"

#include <fstream>

namespace vorn::test {

DesktopAppSpec DesktopAppSpec::mousepad()
{
    // GTK 3 loads its accessibility bridge by itself unless NO_AT_BRIDGE is set, which the desktop's
    // environment never is.
    return {"mousepad", {"mousepad"}, {}, {"Mousepad", ""}};
}

DesktopAppSpec DesktopAppSpec::featherpad()
{
    // Qt joins the accessibility bus only when a screen reader is said to run, unless told always to.
    return {"featherpad",
            {"featherpad", "--standalone"},
            {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1", "QT_QPA_PLATFORM=xcb"},
            {"featherpad", ""}};
}

DesktopAppSpec DesktopAppSpec::keyReader(const std::string& title)
{
    return {"key-reader", {VORN_DESKTOP_KEY_READER, title}, {}, {"VornKeyReader", title}};
}

std::optional<DesktopAppSpec> knownApp(const std::string& name)
{
    if (name == "mousepad") return DesktopAppSpec::mousepad();
    if (name == "featherpad") return DesktopAppSpec::featherpad();
    return std::nullopt;
}

std::vector<std::string> receivedKeys(const DesktopApp& reader, std::size_t limit)
{
    std::vector<std::string> keys;
    if (!reader.process) return keys;
    std::ifstream in(reader.process->output());
    std::string line;
    while (keys.size() < limit && std::getline(in, line))
        if (line.starts_with("key ") && line.size() < 64) keys.push_back(line.substr(4));
    return keys;
}

} // namespace vorn::test
