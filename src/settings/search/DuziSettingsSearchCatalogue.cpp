// The catalogue's table. Keywords are stored lower-cased; a row's key is the title of the row on
// screen, after its scope and "/" when it sits inside a named scope.
#include "settings/search/DuziSettingsSearchCatalogue.h"

#include "model/DuziBrand.h"

#include <algorithm>
#include <cctype>

namespace vorn {

namespace {

struct Row {
    std::string title;
    const char* symbol;
    DuziSettingsPage page;
    const char* section;
    const char* key;
    const char* keywords;
};

std::vector<DuziSettingsSearchItem> build()
{
    using P = DuziSettingsPage;
    const std::string BRAND_NAME_AND_SYMBOL = DuziBrand::name + " name and symbol";
    const Row rows[] = {
        {"Rings", "circle.grid.cross.fill", P::rings, "Rings", "Rings", "slots apps shortcuts groups fill layers add remove"},
        {BRAND_NAME_AND_SYMBOL, "tag.fill", P::rings, "This ring", "Name", "name rename symbol icon colour color tint"},
        {"Shortcut", "keyboard.fill", P::rings, "How a ring opens", "Shortcut", "hotkey key combination record trigger open"},
        {"Global shortcut", "keyboard.fill", P::rings, "How a ring opens", "Global shortcut", "always opens this ring in every app key combination record trigger"},
        {"App ring shortcut", "keyboard.fill", P::rings, "How a ring opens", "App ring shortcut", "front app's ring ring of the app in front opens creates an app ring key combination record trigger"},
        {"Mouse button", "computermouse.fill", P::rings, "How a ring opens", "Mouse button", "trigger button side extra middle open"},
        {"Global mouse button", "computermouse.fill", P::rings, "How a ring opens", "Global mouse button", "always opens this ring in every app trigger"},
        {"Wheel feel", "gearshape.2.fill", P::rings, "How a ring opens", "Wheel feel", "mouse wheel ratchet free spin notch logitech"},
        {"Smooth scrolling", "waveform.path", P::rings, "How a ring opens", "Smooth scrolling", "mouse wheel steps logitech"},
        {"Gesture button", "cursorarrow.click.2", P::rings, "How a ring opens", "Mouse button", "mouse logitech thumb trigger"},
        {"Scroll speed", "slider.horizontal.3", P::rings, "How a ring opens", "Scroll speed", "mouse direction natural"},
        {"Theme", "paintpalette.fill", P::appearance, "Look", "Theme", "look design original chrome obsidian ceramic halo dial console solaris sun planets orbit"},
        {"Light or dark", "circle.lefthalf.filled", P::appearance, "Look", "Light or dark", "palette auto light dark metal mode"},
        {"Ring material", "square.stack.3d.up.fill", P::appearance, "Surface", "Surface/Made of", "material made of glass kind liquid frost plain metal sunlit gilded surface"},
        {"Sunlit material", "sun.max.fill", P::appearance, "Surface", "Surface/Made of", "solaris planets gold edge lit by the sun material gilded"},
        {"Liquid or frost transparency", "circle.dotted", P::appearance, "Surface", "Liquid or frost transparency", "transparency see through liquid glass frost glass material"},
        {"Glass", "circle.dashed", P::appearance, "The body", "The body/Glass", "smoked clear body ring fine tuning"},
        {"Edge fade", "circle.dotted", P::appearance, "The body", "The body/Edge fade", "outer edge dissolve fine tuning"},
        {"Size", "arrow.up.left.and.arrow.down.right", P::appearance, "The body", "The body/Size", "ring scale radius bigger smaller"},
        {"Opacity", "circle.lefthalf.striped.horizontal", P::appearance, "The body", "The body/Opacity", "fade desktop whole ring transparent"},
        {"Middle glass", "circle.fill", P::appearance, "The middle", "The middle/Middle glass", "centre center close button disc"},
        {"Middle size", "smallcircle.filled.circle", P::appearance, "The middle", "The middle/Middle size", "centre center close button"},
        {"Made of the ring", "square.on.square", P::appearance, "Groups", "Groups/Made of the ring", "group matches ring apart"},
        {"Group glass", "circle.dashed", P::appearance, "Groups", "Groups/Group glass", "group apart"},
        {"Group distance", "arrow.left.and.right", P::appearance, "Groups", "Groups/Group distance", "gap stands off fan"},
        {"Hover look", "sparkles", P::appearance, "Under the pointer", "Under the pointer/Hover look", "hover look pearl bloom gem fill prism split focus magnet glow symbol finish how a slot lights up"},
        {"Light", "sun.max.fill", P::appearance, "Under the pointer", "Under the pointer/Light", "pointer light follows moves hover gloss aiming highlight glow slot under the pointer"},
        {"Light colour", "paintbrush.fill", P::appearance, "Under the pointer", "Under the pointer/Light colour", "color glow colour slot's own highlight pointer light"},
        {"Light size", "sun.min.fill", P::appearance, "Under the pointer", "Under the pointer/Light size", "glow size reach past slot its size width"},
        {"Light spread", "rays", P::appearance, "Under the pointer", "Under the pointer/Light spread", "glow spread tight pool wide haze"},
        {"Caption", "text.below.photo.fill", P::appearance, "Caption", "Caption", "name under ring label text"},
        {"Name every slot", "textformat", P::appearance, "Caption", "Name every slot", "labels names slot every"},
        {"Name size", "textformat.size", P::appearance, "Caption", "Name size", "labels names font text"},
        {"Symbol and icon size", "square.resize", P::appearance, "The body", "Symbol and icon size", "symbols icons glyph ring fan size bigger smaller"},
        {"Sun colour", "sun.max.fill", P::appearance, "Light", "Sun colour", "solaris sun middle centre center colour color"},
        {"Sun light", "sun.haze.fill", P::appearance, "Light", "Sun light", "solaris light the sun throws glow colour color"},
        {"Console light", "lightbulb.fill", P::appearance, "Light", "Console light", "console readout amber glow colour color"},
        {"Marker colour", "triangle.fill", P::appearance, "Light", "Marker colour", "dial marker triangle points at the seat color"},
        {"Window frost transparency", "circle.dotted", P::general, "Vorn interface", "Frost Transparency", "window glass frost see through transparency material"},
        {"Window liquid transparency", "circle.dotted", P::general, "Vorn interface", "Liquid Transparency", "window glass liquid see through transparency material"},
        {"This setup, as a file", "doc.fill", P::general, "Profiles", "This setup, as a file", "every ring slot look animation actions commands app rings mouse one file export import backup"},
        {"Opens with", "keyboard", P::rings, "This ring", "Opens with", "trigger summary shortcut button what opens this ring"},
        {"Symbol colour", "paintpalette.fill", P::rings, "This ring", "Symbol colour", "ring symbol tint icon color"},
        {"Removed from the ring", "arrow.uturn.backward", P::rings, "This ring", "Removed from the ring", "put back shelf deleted slots restore undo"},
        {"Remove this ring", "trash", P::rings, "This ring", "Remove this ring", "delete ring destroy"},
        {"Open with the shortcut", "hand.tap.fill", P::rings, "How a ring opens", "Open with the shortcut", "tap hold click release leaves the ring up choosing a slot"},
        {"Middle button", "computermouse", P::rings, "How a ring opens", "Middle button", "mouse remap any button make middle click"},
        {"App ring button", "computermouse.fill", P::rings, "How a ring opens", "App ring button", "front app's ring ring of the app in front opens creates an app ring trigger"},
        {"App's own button", "computermouse.fill", P::rings, "How a ring opens", "App ring button", "application own mouse button per app opens that app's ring from anywhere trigger"},
        {"Buttons in use", "computermouse.fill", P::rings, "How a ring opens", "Mouse button", "every assigned button taken held by another ring app set twice conflict refused clear remove release"},
        {"Extra mouse controls", "cursorarrow.click.2", P::rings, "How a ring opens", "Mouse button", "device button thumb gesture side supported additional controls device access hidraw udev any mouse"},
        {"Ratchet button", "gearshape.2.fill", P::rings, "How a ring opens", "Ratchet button", "find discover wheel mode switch free spin device button extra control"},
        {"Fill app rings", "wand.and.sparkles", P::rings, "Rings", "Fill app rings", "fill empty missing apps copy custom ring all one preview"},
        {"Edit an app's ring", "app.badge", P::rings, "App rings", "A ring for each app", "app view shortcut mouse inside edit its ring own copy refresh reset fill"},
        {"Reset ring appearance", "arrow.counterclockwise", P::appearance, "Caption", "Reset ring appearance", "default standard restore"},
        {"Animation", "wand.and.sparkles", P::motion, "What moves", "Animation", "motion enabled instant off on"},
        {"Animate this ring", "circle.grid.cross", P::rings, "Animation", "Animate this ring", "ring animation opening closing arriving leaving design bloom unfold condense settle ignite wind boot orbit fan groups fanning"},
        {"Animation speed", "speedometer", P::rings, "Animation", "Speed", "length motion fast slow quick"},
        {"Layer stagger", "square.stack", P::rings, "Animation", "Layers", "layers one after another sequence"},
        {"Overshoot", "arrow.up.right", P::rings, "Animation", "Overshoot", "bounce settle spring"},
        {"Turn all animations off", "pause.circle", P::motion, "What moves", "Turn all animations off", "turn them all off back to the design"},
        {"Light animation", "sun.max", P::motion, "What moves", "The light", "the light highlight slot to slot"},
        {"Icon lift", "arrow.up.circle", P::motion, "What moves", "Icons", "icons rising under the pointer"},
        {"Caption animation", "text.below.photo", P::motion, "What moves", "The caption", "name under the ring changing"},
        {"Pointer light animation", "cursorarrow.rays", P::motion, "What moves", "Pointer light", "glow follows softly"},
        {"Settings pages animation", "macwindow", P::motion, "What moves", "Settings pages", "window moving between pages"},
        {"Appearance", "macwindow", P::general, "Vorn interface", "Appearance", "window scheme light dark auto"},
        {"Window material", "circle.dashed", P::general, "Vorn interface", "Material", "window glass see-through solid frost liquid transparency"},
        {"Choosing a slot", "hand.tap.fill", P::general, "The ring", "Choosing a slot", "activation tap hold click release"},
        {"App icons", "app.badge", P::general, "The ring", "App icons", "slot shows app's own icon"},
        {"Open at login", "power", P::general, "Permissions", "Open at login", "launch startup menu bar login item"},
        {"Sound effects", "speaker.wave.2.fill", P::motion, "Sound", "Sound effects", "sound audio click mute loud noise"},
        {"Customize each sound", "slider.horizontal.3", P::motion, "Sound", "Customize each sound", "customise voice design per event"},
        {"Volume", "speaker.wave.3.fill", P::motion, "Sound", "Volume", "loud quiet sound level"},
        {"Preview sounds", "play.circle", P::motion, "Sound", "Preview", "play try hear listen test audition open ring sound"},
        {"Sound design", "waveform", P::motion, "Sound", "Sound design", "voice match the ring every design its own sound everywhere obsidian chrome ceramic halo dial console solaris"},
        {"Profiles", "square.and.arrow.up", P::general, "Profiles", "Profiles", "this setup as a file backup"},
        {"Export setup", "square.and.arrow.up", P::general, "Profiles", "Export", "profile save file backup share"},
        {"Import setup", "square.and.arrow.down", P::general, "Profiles", "Import", "profile load file restore"},
        {"Accessibility bus", "figure.wave", P::general, "Permissions", "Accessibility bus", "at-spi menus of other apps accessibility turn on restart apps permission"},
        {"Device access", "computermouse.fill", P::general, "Permissions", "Device access", "mouse keeps to itself extra buttons hidraw udev rule permission"},
        {"X11 session", "macwindow", P::general, "Permissions", "X11 session", "wayland xwayland session shortcut focus"},
        {"Always available", "keyboard.fill", P::general, "Permissions", "Always available", "keyboard shortcuts need no permission always available"},
        {"Report a bug or error", "ladybug.fill", P::about, "Support", "Report a Bug or Error", "support ticket report feature problem feedback help"},
        {"Troubleshooting", "wrench.and.screwdriver.fill", P::about, "Support", "Troubleshooting", "common problems fixes help"},
        {"Changelog", "clock.arrow.circlepath", P::about, "Support", "Changelog", "what has changed release notes history whats new"},
        {"Hard Reset", "exclamationmark.triangle.fill", P::general, "Support", "Hard Reset", "reset everything factory defaults erase app rings"},
        {"App rings", "app.badge", P::rings, "App rings", "A ring for each app", "a ring for each app app specific profile per application own ring switch automatically frontmost enable disable on off"},
        {"Which app picks the ring", "cursorarrow.rays", P::rings, "App rings", "Which app picks the ring", "app in front under the pointer window targeting hover"},
        {"Choose an app for its own ring", "plus.app", P::rings, "App rings", "Choose an app", "add application profile excel safari spotify logic ableton xcode browse picker"},
        {"Action button", "bolt.fill", P::rings, "Slots", "Rings", "type action run command shortcut shortcuts app quick action quick actions file manager selection folder file terminal vs code cursor claude code script shell bash zsh open in here placeholder"},
        {"Run a shortcut or command from a slot", "terminal.fill", P::rings, "Slots", "Rings", "action button shortcuts app run script quick action file manager right click open in terminal vscode claude"},
        {"File manager actions in a fan", "square.grid.2x2.fill", P::rings, "Slots", "Rings", "action quick actions file manager right click put all in a fan group"},
        {"File manager selection for actions", "folder.badge.gearshape", P::about, "Support", "Troubleshooting", "file manager selection action files folders troubleshooting"},
        {"Smart app rings", "wand.and.stars", P::rings, "App rings", "A ring for each app", "app menus commands generated suggestions accessibility file manager browser editor fill ring from the app's own menus"},
        {"Refresh suggestions", "arrow.triangle.2.circlepath", P::rings, "App rings", "A ring for each app", "app ring more menu suggestions menu commands removed kept add smart"},
        {"Import an app ring", "square.and.arrow.down", P::rings, "App rings", "Import app ring", "app profile load file share"},
        {"About", "info.circle.fill", P::about, "About", "About", "version credits vorn created by"},
        {"Software update", "arrow.triangle.2.circlepath", P::about, "About", "Software update", "check for updates new version install relaunch"},
        {"Welcome tour", "sparkles", P::about, "About", "Welcome tour", "introduction replay intro tutorial"},
    };
    std::vector<DuziSettingsSearchItem> items;
    items.reserve(std::size(rows));
    for (const Row& row : rows) {
        std::string keywords = row.keywords;
        std::transform(keywords.begin(), keywords.end(), keywords.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        items.push_back({Uuid::random(), row.title, row.symbol, row.page, row.section, std::move(keywords), row.key});
    }
    return items;
}

} // namespace

const std::vector<DuziSettingsSearchItem>& searchCatalogue()
{
    static const std::vector<DuziSettingsSearchItem> catalogue = build();
    return catalogue;
}

std::string settingsPageName(DuziSettingsPage page)
{
    switch (page) {
    case DuziSettingsPage::rings: return DuziBrand::name;
    case DuziSettingsPage::appearance: return "Appearance";
    case DuziSettingsPage::motion: return "Effects";
    case DuziSettingsPage::general: return "General";
    case DuziSettingsPage::about: return "About";
    }
    return {};
}

} // namespace vorn
