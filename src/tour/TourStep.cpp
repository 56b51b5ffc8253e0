#include "tour/TourStep.h"

#include "model/DuziBrand.h"

namespace vorn {

std::vector<TourStep> tourSteps()
{
    using K = TourTarget::Kind;
    using P = DuziSettingsPage;
    const std::string& brand = DuziBrand::name;
    const auto card = [](K kind) { return TourTarget::of(kind); };
    const TourTarget ringsPill = TourTarget::sidebar(P::rings);
    const TourTarget generalPill = TourTarget::sidebar(P::general);
    return {
        {"circle.grid.cross.fill", "Welcome to " + brand,
         brand + " opens a ring of your apps, files and tools right where your pointer is. It comes with a ready-to-use "
                 "ring of 8 starter tools. Here is where everything lives in Settings.",
         std::nullopt, 0, {}, false},
        {"circle.grid.cross.fill", "Your ring",
         "Click a slot to set it up: an app, a file, a folder or a key combination. Drag one slot onto another to swap "
         "them. Add layers and groups for more room. The row under the preview holds your rings: tap + to add a ring of "
         "your own, tap a ring to edit it, and right-click one to rename or remove it. It also shows each app\u2019s own "
         "ring, and it slides sideways with a small arrow when there are more than fit.",
         P::rings, 0, {card(K::duziCard), ringsPill}, false},
        {"swatchpalette.fill", "Design",
         "Choose between " + brand + "\u2019s ring designs. Tap any theme to switch the look, then adjust its opacity, "
                                     "size and edge fade.",
         P::rings, 1, {card(K::themeCard), ringsPill}, false},
        {"square.stack.3d.up.fill", "Material",
         "Pick what the ring is made of: Plain, Frost Glass or Liquid Glass. The sliders under it set how much shows "
         "through, how smoked it is, and its opacity and edge fade.",
         P::rings, 2, {card(K::surfaceCard), ringsPill}, false},
        {"square.on.square", "Layout",
         "The size of the body and the middle button, the caption under the ring, and how groups sit beside it.",
         P::rings, 3, {card(K::layoutCard), ringsPill}, false},
        {"sun.max.fill", "Hover",
         "How a slot answers your pointer: the glow, or a look on the symbol itself. Set the light's colour, size and "
         "spread.",
         P::rings, 4, {card(K::lightCard), ringsPill}, false},
        {"wand.and.sparkles", "Animation",
         "Each design opens, closes and fans its own way. Play them here, then set the speed, the layer by layer delay "
         "and the overshoot.",
         P::rings, 5, {card(K::duziAnimationCard), ringsPill}, false},
        {"keyboard", "Shortcut",
         "Record the key combination that opens the ring, and choose whether a slot is picked by a tap, a hold or a "
         "click. A keyboard shortcut needs no permission. Add a Global shortcut that always opens this ring, and an App "
         "ring shortcut that opens the ring of the app in front.",
         P::rings, 6, {card(K::opensCard), ringsPill}, false},
        {"computermouse.fill", "Mouse",
         "Set a mouse button for the ring you want to open: your current ring, a ring from anywhere with Global, the "
         "front app\u2019s ring with the App ring button, or a specific app\u2019s ring with its own button. You can also assign a "
         "button to act as Middle click. " + brand + " checks for conflicts, and supported additional mouse controls "
         "can be assigned too. See every assignment beside the ring picker and clear any one with \u00D7.",
         P::rings, 7, {card(K::mouseCard), ringsPill}, false},
        {"app.badge", "A ring for each app",
         "Each app gets its own ring the first time you open " + brand + " in it, in your ring\u2019s design, with that "
         "app\u2019s own commands first. The preview shows exactly the ring that opens. Edit changes an app\u2019s ring, "
         "and Shortcut and Mouse stay available while you do, to set how your own ring opens. The \u22EF menu puts it "
         "back. When you add a ring of your own, Fill app rings\u2026 gives each app its copy without replacing a "
         "button. Choose whether the app in front or the one under the pointer picks the ring.",
         P::rings, 8, {card(K::appsCard), ringsPill}, false},
        {"number.square.fill", "Keys",
         "With the ring open, press a number from 1 to 9 to choose that slot, or use the arrow keys to move round it "
         "and Return to choose.",
         std::nullopt, 0, {}, false},
        {"wand.and.sparkles", "Effects",
         "One master switch, then a switch for everything that moves around the ring: the light, the icons, the "
         "caption and the settings pages.",
         P::motion, 0, {card(K::motionCard), TourTarget::sidebar(P::motion)}, false},
        {"speaker.wave.2.fill", "Sound",
         "Soft sounds as you open, move over and choose. Switch them on or off, set the volume, or customise each "
         "sound.",
         P::motion, 1, {card(K::soundCard)}, true},
        {"lock.shield.fill", "Permissions",
         "The accessibility bus lets " + brand + " read other apps\u2019 menus; Turn On switches the desktop\u2019s "
         "accessibility on. Device access covers the buttons your mouse keeps to itself; How to Allow\u2026 shows "
         "the steps. The session row says whether shortcuts reach " + brand + " over every window. Keyboard "
         "shortcuts need none of them.",
         P::general, 0, {card(K::permissionsCard)}, true},
        {"power", "Open at login",
         "Should " + brand + " wait in the tray every time you log in? It is off until you switch it on here, and "
                             "you can change it any time.",
         P::general, 0, {card(K::loginRow)}, true},
        {"hand.tap.fill", "Behaviour",
         "How a slot is chosen, whether slots show each app\u2019s own icon, and a tap on the trackpad as you move "
         "over a slot.",
         P::general, 1, {card(K::behaviourCard), generalPill}, false},
        {"macwindow", "This window",
         "How this window looks: light, dark or automatic, and its material. It has nothing to do with how the ring "
         "looks.",
         P::general, 2, {card(K::interfaceCard), generalPill}, false},
        {"doc.badge.gearshape.fill", "Your setup",
         "Export saves every ring, the look and the animation to one file you keep. Import replaces your setup with a "
         "file.",
         P::general, 3, {card(K::profilesCard)}, false},
        {"magnifyingglass", "Search",
         "The magnifier finds any setting and takes you straight to it. \u201CShow the ring\u201D puts your ring on "
         "screen so you can try your changes.",
         std::nullopt, 0, {card(K::search), card(K::showDuzi)}, false},
        {"info.circle.fill", "About and help",
         "Why " + brand + " exists, troubleshooting, the changelog and a bug report. Replay this tour from About "
                          "\u2192 Help & tour.",
         P::about, 1, {TourTarget::sidebar(P::about)}, false},
        {"ladybug.fill", "Get help",
         "Report a bug or ask for help from About \u2192 Help & tour: copy a report and the logs for it in one "
         "press.",
         P::about, 1, {card(K::reportCard)}, false},
        {"checkmark.circle.fill", "You\u2019re all set",
         "Everything is in the bar at the top of Settings. Change any of it, any time.", std::nullopt, 0, {}, false},
    };
}

} // namespace vorn
