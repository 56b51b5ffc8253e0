#include "icons/DuziSystemSymbols.h"

#include <map>

namespace vorn::DuziSystemSymbols {

namespace {

const std::map<std::string, std::string, std::less<>>& table()
{
    // System name → library icon name (without "lc.").
    static const std::map<std::string, std::string, std::less<>> map = {
        // The welcome tour's and the search field's own symbols.
        {"swatchpalette.fill", "palette"}, {"computermouse.fill", "mouse"}, {"computermouse", "mouse"},
        {"number.square.fill", "keyboard"}, {"lock.shield.fill", "shield"}, {"doc.badge.gearshape.fill", "file-cog"},
        {"checkmark.circle.fill", "circle-dashed-check"}, {"xmark.circle.fill", "x"},
        {"app.badge.checkmark", "app-window"}, {"app.duzi", "app-window"}, {"plus.app", "square-plus"},
        {"arrow.clockwise", "rotate-cw"}, {"arrow.counterclockwise", "rotate-ccw"},
        {"arrow.down.circle", "download"}, {"arrow.up.circle", "upload"},
        {"arrow.down.right.and.arrow.up.left", "list-collapse"}, {"arrow.up.left.and.arrow.down.right", "fullscreen"},
        {"arrow.down.to.line", "arrow-down-to-line"}, {"arrow.left.to.line", "arrow-left-to-line"},
        {"arrow.right.to.line", "arrow-right-to-line"}, {"arrow.left.and.right", "arrow-left-right"},
        {"arrow.right", "circle-arrow-right"}, {"arrow.right.circle", "circle-arrow-right"},
        {"arrow.left", "circle-arrow-left"}, {"arrow.left.circle", "circle-arrow-left"},
        {"arrow.triangle.2.circlepath", "refresh-cw"}, {"arrow.triangle.merge", "combine"},
        {"arrow.up.and.down.and.arrow.left.and.right", "move-3d"},
        {"arrow.up.left.and.down.right.magnifyingglass", "scan-eye"}, {"arrow.up.right", "send"},
        {"arrow.uturn.backward", "undo-2"}, {"arrow.uturn.backward.circle", "undo-2"},
        {"arrow.uturn.backward.square", "undo-2"}, {"arrow.uturn.forward", "rotate-cw"},
        {"arrowshape.turn.up.left", "undo-2"}, {"arrowshape.turn.up.left.2", "undo-2"},
        {"arrowshape.turn.up.right", "send"}, {"arrow.up.arrow.down", "arrow-up-down"},
        {"backward.end.fill", "step-back"}, {"backward.fill", "step-back"}, {"forward.fill", "skip-forward"},
        {"forward.end.fill", "step-forward"}, {"playpause.fill", "play"}, {"play.fill", "play"}, {"play", "play"},
        {"play.circle", "circle-fading-play"}, {"play.rectangle", "square-play"}, {"pause.fill", "pause"},
        {"pause.circle", "pause"}, {"stop.fill", "octagon-x"}, {"stop.circle", "octagon-x"},
        {"record.circle", "circle-dot"}, {"bolt", "zap"}, {"bolt.fill", "zap"},
        {"bubble.left", "message-circle"}, {"bubble.left.and.bubble.right", "messages-square"},
        {"message", "message-circle"}, {"message.fill", "message-circle"},
        {"calendar", "calendar"}, {"calendar.badge.clock", "calendar-sync"}, {"calendar.badge.plus", "calendar-plus"},
        {"camera", "camera"}, {"camera.fill", "camera"}, {"camera.filters", "aperture"},
        {"checkmark", "check-check"}, {"checkmark.diamond", "diamond-plus"}, {"checkmark.rectangle", "square-dashed-top-solid"},
        {"checkmark.seal", "circle-dashed-check"}, {"checkmark.circle", "circle-dashed-check"},
        {"chevron.down", "list-chevrons-up-down"}, {"chevron.up", "chevron-up"}, {"chevron.right", "chevron-right"},
        {"chevron.left", "square-arrow-left"}, {"chevron.left.forwardslash.chevron.right", "code-xml"},
        {"circle.dashed", "circle-dot-dashed"}, {"circle.dotted", "circle-dot-dashed"}, {"circle.fill", "circle-dot"},
        {"circle.grid.cross", "layout-grid-circles"}, {"circle.lefthalf.filled", "eclipse"},
        {"circle.righthalf.filled", "eclipse"}, {"circle.lefthalf.striped.horizontal", "blend"},
        {"smallcircle.filled.circle", "circle-dot"}, {"clock", "clock-12"}, {"clock.arrow.circlepath", "rotate-ccw-clock"},
        {"cursorarrow.click", "mouse-pointer-click"}, {"cursorarrow.click.2", "mouse-pointer-click"},
        {"cursorarrow.rays", "mouse-pointer-click"}, {"cursorarrow", "mouse-pointer-click"},
        {"doc", "file-text"}, {"doc.fill", "file-text"}, {"doc.text", "file-text"}, {"doc.badge.plus", "file-stack"},
        {"doc.on.clipboard", "clipboard"}, {"doc.on.doc", "copy"}, {"doc.text.magnifyingglass", "scan-eye"},
        {"drop.halffull", "droplet"}, {"drop", "droplet"}, {"envelope", "mail"}, {"envelope.fill", "mail"},
        {"envelope.badge", "mail-badge"}, {"exclamationmark.triangle", "triangle"},
        {"exclamationmark.triangle.fill", "triangle"}, {"eye", "eye"}, {"eye.slash", "eye-closed"},
        {"figure.wave", "user"}, {"folder", "folder"}, {"folder.badge.gearshape", "folder-cog"},
        {"folder.badge.plus", "folder-dot"}, {"gearshape", "settings"}, {"gearshape.fill", "settings"},
        {"gearshape.2", "settings-2"}, {"gearshape.2.fill", "settings-2"}, {"gear", "cog"},
        {"globe", "globe"}, {"hand.point.up.left.fill", "mouse-pointer-click"}, {"hand.tap.fill", "mouse-pointer-click"},
        {"heart", "heart"}, {"heart.fill", "heart"}, {"house", "house"}, {"house.fill", "house"},
        {"info.circle", "info"}, {"info.circle.fill", "info"}, {"keyboard", "keyboard"}, {"keyboard.fill", "keyboard"},
        {"ladybug.fill", "virus"}, {"lightbulb", "lightbulb"}, {"lightbulb.fill", "lightbulb"},
        {"line.3.horizontal.decrease.circle", "list-sort-descending"}, {"list.bullet", "list-todo"},
        {"list.bullet.rectangle", "list-check"}, {"lock", "lock"}, {"lock.fill", "lock"},
        {"macwindow", "app-window-mac"}, {"macwindow.badge.plus", "app-window-mac"},
        {"macwindow.on.rectangle", "picture-in-picture"}, {"magnifyingglass", "search"},
        {"plus.magnifyingglass", "search"}, {"minus.magnifyingglass", "search"}, {"menubar.rectangle", "panels-top-left"},
        {"mic", "mic"}, {"mic.fill", "mic"}, {"mic.slash", "audio-lines-off"}, {"minus", "minus"},
        {"moon", "moon"}, {"moon.fill", "moon"}, {"music.note", "half-note"}, {"note.text", "notepad-text"},
        {"number.square", "square-asterisk"}, {"paintbrush", "paintbrush"}, {"paintbrush.fill", "paintbrush"},
        {"paintpalette", "palette"}, {"paintpalette.fill", "palette"}, {"pencil", "pencil"}, {"pencil.tip", "pen"},
        {"person", "user"}, {"person.fill", "user"}, {"person.2", "users"}, {"person.badge.plus", "user-check"},
        {"photo", "image"}, {"photo.fill", "image"}, {"plus", "plus"}, {"plus.circle", "circle-plus"},
        {"plus.forwardslash.minus", "diff"}, {"plus.rectangle", "square-plus"},
        {"plus.rectangle.on.rectangle", "square-stack"}, {"plus.square.on.square", "square-stack"},
        {"power", "power"}, {"printer", "printer-3d"}, {"questionmark.circle", "info"},
        {"rectangle.2.swap", "arrow-right-left"}, {"rectangle.3.group.fill", "layout-grid"},
        {"rectangle.bottomthird.inset.filled", "panel-bottom-dashed"}, {"rectangle.center.inset.filled", "frame"},
        {"rectangle.dashed", "square-dashed-bottom"}, {"rectangle.dashed.badge.record", "scan"},
        {"rectangle.on.rectangle", "copy"}, {"rectangle.split.2x1", "columns-3"}, {"rectangle.split.3x1", "columns-4"},
        {"safari", "compass"}, {"scissors", "scissors"}, {"selection.pin.in.out", "scan-line"},
        {"sidebar.left", "panel-left-dashed"}, {"sidebar.right", "panel-right-open"},
        {"slider.horizontal.3", "settings-2"}, {"slider.vertical.3", "settings-2"}, {"sparkles", "sparkles"},
        {"speaker.fill", "speaker"}, {"speaker.minus.fill", "volume-2"}, {"speaker.plus.fill", "volume-2"},
        {"speaker.slash", "speaker"}, {"speaker.wave.2.fill", "volume-2"}, {"speaker.wave.3.fill", "volume-2"},
        {"square.and.arrow.down", "download"}, {"square.and.arrow.down.on.square", "download"},
        {"square.and.arrow.up", "upload"}, {"square.and.pencil", "square-pen"}, {"square.grid.2x2", "grid-2x2"},
        {"square.grid.2x2.fill", "grid-2x2"}, {"square.on.square", "copy"}, {"square.on.square.dashed", "square-dashed-x"},
        {"square.resize", "proportions"}, {"square.stack", "square-stack"}, {"square.stack.3d.up", "layers"},
        {"square.stack.3d.up.fill", "layers"}, {"star", "star"}, {"star.fill", "star"}, {"sun.haze.fill", "sun-moon"},
        {"sun.max", "sun"}, {"sun.max.fill", "sun"}, {"sun.min.fill", "sun"}, {"tag", "tags"}, {"tag.fill", "tags"},
        {"terminal", "terminal"}, {"terminal.fill", "square-terminal"}, {"text.below.photo", "image"},
        {"text.below.photo.fill", "image"}, {"text.cursor", "text-cursor"}, {"textformat", "type"},
        {"textformat.size", "type"}, {"trash", "trash"}, {"trash.fill", "trash"}, {"tray.full", "archive-x"},
        {"triangle.fill", "triangle"}, {"wand.and.sparkles", "wand-sparkles"}, {"wand.and.stars", "wand-sparkles"},
        {"waveform", "audio-waveform"}, {"waveform.circle", "audio-waveform"}, {"waveform.path", "audio-waveform"},
        {"wifi", "wifi"}, {"wrench", "wrench"}, {"wrench.and.screwdriver", "toolbox"},
        {"wrench.and.screwdriver.fill", "toolbox"}, {"xmark", "x"}, {"xmark.square", "x"}, {"xmark.circle", "x"},
        {"link", "link"}, {"cloud", "cloud"}, {"bell", "bell"}, {"bell.fill", "bell"}, {"bookmark", "bookmark"},
        {"book", "book-open"}, {"gift", "gift"}, {"map", "map-pin"}, {"mappin", "map-pin"}, {"cart", "shopping-cart"},
        {"creditcard", "credit-card"}, {"display", "monitor"}, {"desktopcomputer", "monitor"}, {"laptopcomputer", "laptop"},
        {"iphone", "smartphone"}, {"video", "video"}, {"video.fill", "video"}, {"film", "film"}, {"rocket", "rocket"},
        {"briefcase", "briefcase"}, {"cup.and.saucer", "coffee"}, {"scribble", "signature"}, {"key", "key"},
        {"key.fill", "key"}, {"command", "command"}, {"option", "command"}, {"shift", "arrow-big-up"},
        {"control", "chevron-up"}, {"delete.left", "square-arrow-left"}, {"return", "undo-2"}, {"escape", "x"},
        {"capslock", "arrow-big-up-dash"}, {"space", "space"}, {"calculator", "calculator"}, {"clipboard", "clipboard"},
        {"square.and.arrow.up.on.square", "upload"}, {"dock.rectangle", "dock"}, {"rectangle.grid.2x2", "layout-grid"},
        {"brain", "brain"}, {"hammer", "gavel"}, {"scope", "target"}, {"target", "target"}, {"flag", "flag"},
        {"gamecontroller", "gamepad-directional"}, {"headphones", "headset"}, {"network", "globe"},
        {"cpu", "cpu"}, {"memorychip", "memory-stick"}, {"externaldrive", "hard-drive"}, {"internaldrive", "hard-drive"},
        {"battery.100", "battery-plus"}, {"bluetooth", "bluetooth"}, {"printer.fill", "printer-3d"},
        {"hourglass", "hourglass-cog"}, {"timer", "clock-12"}, {"alarm", "alarm-smoke"}, {"stopwatch", "clock-12"},
    };
    return map;
}

} // namespace

std::optional<std::string> standIn(std::string_view systemName)
{
    const auto& map = table();
    const auto it = map.find(systemName);
    if (it == map.end()) return std::nullopt;
    return "lc." + it->second;
}

std::vector<std::string> knownNames()
{
    std::vector<std::string> names;
    for (const auto& [name, _] : table()) names.push_back(name);
    return names;
}

} // namespace vorn::DuziSystemSymbols
