#include "LayerTable.h"

#include <cctype>

namespace vorn::architecture {

namespace {

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool isUpper(char c)
{
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::optional<HeaderFamily> headerFamily(std::string_view header)
{
    // Qt's class headers (<QWidget>) and module paths (<QtGui/qpainter.h>).
    if (header.size() >= 2 && header[0] == 'Q' && isUpper(header[1])) return HeaderFamily::Qt;
    if (startsWith(header, "Qt") && header.size() > 2 && isUpper(header[2])) return HeaderFamily::Qt;
    for (std::string_view x11 : {"X11/", "xcb/", "xkbcommon/"})
        if (startsWith(header, x11)) return HeaderFamily::X11;
    if (header == "libudev.h") return HeaderFamily::Udev;
    for (std::string_view device : {"linux/hidraw.h", "linux/hid.h", "linux/input.h", "linux/uinput.h"})
        if (header == device) return HeaderFamily::Hidraw;
    if (startsWith(header, "pulse/")) return HeaderFamily::PulseAudio;
    if (startsWith(header, "dbus/")) return HeaderFamily::DBus;
    if (startsWith(header, "atspi/") || startsWith(header, "at-spi")) return HeaderFamily::AtSpi;
    return std::nullopt;
}

std::string_view familyName(HeaderFamily family)
{
    switch (family) {
    case HeaderFamily::Qt: return "Qt";
    case HeaderFamily::X11: return "X11";
    case HeaderFamily::Udev: return "udev";
    case HeaderFamily::Hidraw: return "hidraw/input";
    case HeaderFamily::PulseAudio: return "PulseAudio";
    case HeaderFamily::DBus: return "D-Bus";
    case HeaderFamily::AtSpi: return "AT-SPI";
    }
    return "?";
}

LayerTable::LayerTable(std::vector<Layer> layers)
    : layers_(std::move(layers))
{
    for (std::size_t i = 0; i < layers_.size(); ++i) byFolder_.emplace(layers_[i].folder, i);
}

const Layer* LayerTable::find(std::string_view folder) const
{
    const auto found = byFolder_.find(folder);
    return found == byFolder_.end() ? nullptr : &layers_[found->second];
}

void LayerTable::collect(const std::string& folder, std::set<std::string>& seen) const
{
    const Layer* layer = find(folder);
    if (!layer) return;
    for (const std::string& used : layer->uses)
        if (seen.insert(used).second) collect(used, seen);
}

std::set<std::string> LayerTable::below(std::string_view folder) const
{
    std::set<std::string> seen;
    collect(std::string(folder), seen);
    return seen;
}

bool LayerTable::mayInclude(std::string_view from, std::string_view to) const
{
    return from == to || below(from).contains(std::string(to));
}

std::vector<std::string> LayerTable::faults() const
{
    std::vector<std::string> faults;
    std::set<std::string> folders;
    for (const Layer& layer : layers_) {
        if (!folders.insert(layer.folder).second)
            faults.push_back("'" + layer.folder + "' has two rows");
        for (const std::string& used : layer.uses)
            if (!find(used)) faults.push_back("'" + layer.folder + "' uses '" + used + "', which has no row");
        if (below(layer.folder).contains(layer.folder))
            faults.push_back("'" + layer.folder + "' reaches itself: the rows make a cycle");
    }
    return faults;
}

} // namespace vorn::architecture
