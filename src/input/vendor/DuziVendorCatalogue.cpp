/*
 * Builds the constant table that maps USB vendor and product ids to what can be done about a
 * mouse's hidden button. `build` fills the rows once, `catalogue` keeps them for the life of the
 * process, and `lookup` walks them from the top and hands out pointers into them. The Rival rows
 * carry commands; the Logitech row and those from the `plain` table carry only a support kind, a
 * reason and texts. The vendor service reads the support kind, the interface and the commands of a
 * row before it lets a report go out, so an edit here changes what is written to a device.
 */
#include "input/vendor/DuziVendorButtonProfile.h"

#include "model/DuziBrand.h"

#include <algorithm>

namespace vorn {
namespace {

using Kind = DuziVendorSupport::Kind;

// Pairs every product id with the same vendor and keeps the order given. A row that mixes vendors
// cannot use this and has to spell out its pairs.
std::vector<DuziVendorDevice> ids(std::int64_t vendor, std::initializer_list<std::int64_t> products)
{
    std::vector<DuziVendorDevice> out;
    for (const auto p : products) out.push_back({vendor, p});
    return out;
}

// The fields are filled by position: name, report id, payload, then isVolatile, writesStorage and
// padToDescriptor, so reordering the struct would silently swap the flags. The service refuses a
// command that is not volatile or that writes storage. Report id 0 is the HID convention for an
// interface without numbered reports. Padding happens at send time: with a largest output report
// of 32 bytes, 0B 01 goes out followed by 30 zeros.
DuziVendorCommand enableCommand()
{
    return {"button 6 mode: os", 0, {0x0B, 0x01}, true, false, true};
}

// Same command byte and flags as the enable command, with 0x00 as the mode. A row needs both,
// because the service refuses to enable a button whose row has no restore command.
DuziVendorCommand restoreCommand()
{
    return {"button 6 mode: dpi (factory)", 0, {0x0B, 0x00}, true, false, true};
}

// The words of a model that cannot be turned over: its name, its button and what a silent search means.
DuziVendorWording plainWording(const std::string& brand, const std::string& model, const std::string& button,
                               const std::string& silent)
{
    // Texts not set here, such as the restore instruction and the permission note, stay empty
    // strings, since a row without commands has nothing to restore.
    DuziVendorWording w;
    w.deviceName = brand + " " + model;
    w.buttonName = button;
    w.vornFunction = "opens your " + DuziBrand::name + " ring";
    w.verification = "Not tested on hardware.";
    w.silentMessage = silent;
    w.canActivate = false;
    return w;
}

// The tested model and its untested relatives share the command and most of the words. `tested`
// switches the name, the note on how long the change lasts and the verification text, so that the
// relatives do not claim a hardware test.
DuziVendorWording rivalWording(bool tested)
{
    // Here `brand` is the name of this program, while in `plainWording` the parameter of that name
    // is the maker of the mouse.
    const std::string& brand = DuziBrand::name;
    DuziVendorWording w;
    w.deviceName = tested ? "SteelSeries Rival 100" : "SteelSeries Rival 100 (other version)";
    w.buttonName = "DPI button";
    w.buttonLocation = "beneath the scroll wheel";
    w.originalFunction = "switches the mouse’s DPI (cursor speed)";
    w.vornFunction = "opens your " + brand + " ring";
    w.changeExplanation =
        "While it is on, it no longer switches DPI: it works as an ordinary button that opens your " + brand + " ring.";
    w.temporaryNote = tested ? "The change is temporary: it is not saved in the mouse. Unplugging the mouse should also "
                               "end it (not yet observed on a real Rival 100)."
                             : "The change is temporary: it is not saved in the mouse.";
    w.restoreInstruction = "press Restore in the Ratchet button row.";
    w.restoreCheck = "switches DPI again";
    w.permissionNote = brand + " needs input control to read the button once it is on.";
    w.limitation = brand + " cannot read the mouse’s mode, so it cannot confirm by itself that DPI switching is back.";
    w.verification = tested ? "Tested on a real SteelSeries Rival 100 (product 0x1702)."
                            : "Not tested on this model. This is a trial of the command that works on the Rival 100 "
                              "(product 0x1702): if the mouse ignores it, nothing changes.";
    // Goes with the enable and restore commands that both Rival rows set; the Logitech and plain
    // rows have neither and say false.
    w.canActivate = true;
    return w;
}

// The order of the rows is the order of lookup: if a pair stood in two rows, the earlier one would
// answer. One variable `p` is filled, copied into `rows` and cleared again for the next row.
std::vector<DuziVendorButtonProfile> build()
{
    const std::string& brand = DuziBrand::name;
    // Shared by both Rival rows, so an edit changes what is said about the untested models too.
    const std::string rivalConsequence =
        "While this is on, the button under the wheel stops switching the mouse's DPI and becomes an ordinary button "
        "that " + brand + " can use. The change is not saved in the mouse: unplugging it or switching it off puts the "
        "DPI button back. Restore puts it back at once.";
    const std::vector<std::string> rivalSources{
        "rivalcfg's description of the Rival 100: command 0x0B with 0x00 for DPI mode and 0x01 for OS mode, an output "
        "report without a length byte; saving is a separate command (09 00)",
        "a report of a Rival 110 sending a button event in OS mode"};
    std::vector<DuziVendorButtonProfile> rows;

    DuziVendorButtonProfile p;
    p.id = "steelseries-rival-100";
    p.brand = "SteelSeries";
    p.model = "Rival 100";
    // In decimal this pair is 4152:5890, the form in which it appears in the log and in the stored
    // approvals.
    p.devices = ids(0x1038, {0x1702});
    // Must equal the first top-level collection of the interface that takes the command. The
    // transport skips interfaces with another usage, so a wrong pair here makes an attached mouse
    // count as not found. Page 0xFFC0 lies in the range HID leaves to vendors.
    p.interface = {0xFFC0, 1};
    // A verified row needs no reason and no extra consent for a trial, and its approval is
    // remembered across runs.
    p.support = {Kind::verified, {}};
    p.buttonName = "the button under the wheel (DPI / CPI)";
    // The button number the mouse is expected to report once it is turned over, matching the name
    // of the command.
    p.expectedUsage = 6;
    p.enable = enableCommand();
    p.restore = restoreCommand();
    p.consequence = rivalConsequence;
    p.sources = rivalSources;
    p.notConfirmed = {"that the change is undone by unplugging the mouse (restore by command was observed; a replug "
                      "was not)",
                      "other Rival 100 product ids and the Rival 105 (listed separately, not tested)",
                      "the current mode cannot be read back from the mouse"};
    // Has no effect on a verified row: the service looks at this flag only for the kind
    // researchedOnly.
    p.unverifiedTryAllowed = false;
    p.wording = rivalWording(true);
    rows.push_back(p);

    // Clearing matters: without it, optional fields such as the commands and the expected usage
    // would carry over into a row that does not set them.
    p = {};
    p.id = "steelseries-rival-100-family";
    p.brand = "SteelSeries";
    p.model = "Rival 100 (other versions) / Rival 105";
    p.devices = {{0x1038, 0x170A}, {0x1038, 0x170B}, {0x1038, 0x170C}, {0x1038, 0x1814}};
    p.interface = {0xFFC0, 1};
    // Together with `unverifiedTryAllowed` below, this lets the service enable the button only
    // when the caller asks for an unverified try. Restoring needs no such request, so a trial can
    // be undone. The approval is not written to the store and lasts for the session.
    p.support = {Kind::researchedOnly, "Same command as the tested Rival 100, but not tested on these product ids."};
    p.buttonName = "the button under the wheel (DPI / CPI)";
    p.expectedUsage = 6;
    p.enable = enableCommand();
    p.restore = restoreCommand();
    p.consequence = rivalConsequence;
    p.sources = rivalSources;
    p.notConfirmed = {"that these product ids accept the same report", "that the button then reports as button 6"};
    p.unverifiedTryAllowed = true;
    p.wording = rivalWording(false);
    rows.push_back(p);

    p = {};
    p.id = "logitech-mx-master-3s";
    p.brand = "Logitech";
    p.model = "MX Master 3S";
    p.devices = ids(0x046D, {0xB035});
    // This kind is refused for enable and restore alike, and the text becomes the reason in the
    // refusal. Interface, expected usage and commands keep their empty defaults because the press
    // comes by HID++ and not through an output report.
    p.support = {Kind::viaVendorEvents,
                 "Reported through Logitech’s own protocol (HID++); needs device access. Not verified on hardware."};
    p.buttonName = "mode-shift button";
    p.sources = {"the program's own HID++ support (control 0xC4, the wheel mode button)", "the maker's documentation"};
    p.notConfirmed = {"that the HID++ path delivers the press on this mouse (not hardware-verified)",
                      "the exact position wording (taken from Logitech's description)"};
    p.wording.deviceName = "Logitech MX Master 3S";
    p.wording.buttonName = "mode-shift button";
    p.wording.buttonLocation = "next to the scroll wheel";
    p.wording.originalFunction = "switches the wheel between ratchet and free-spin";
    p.wording.vornFunction = "opens your " + brand + " ring";
    p.wording.changeExplanation = brand + " reads it over Logitech’s protocol; the mouse keeps working normally.";
    p.wording.permissionNote = brand + " needs device access to read it.";
    p.wording.verification = "Name and position follow Logitech’s description; not confirmed by a hardware test.";
    // Unlike the silent messages of the plain rows, this one suggests another attempt, because the
    // press can still arrive over HID++.
    p.wording.silentMessage =
        "No press arrived in time. Press the mode-shift button right after Find; quit other mouse tools if they run.";
    p.wording.canActivate = false;
    rows.push_back(p);

    // The columns that differ between models without a command. A row is filled by position, so
    // the order of these members must match the table below.
    struct Plain {
        const char* id;
        const char* brand;
        const char* model;
        std::vector<DuziVendorDevice> devices;
        Kind kind;
        const char* reason;
        const char* button;
        std::vector<std::string> sources;
        std::vector<std::string> notConfirmed;
        const char* silent;
    };
    // Two rows here are researchedOnly, the Basilisk V3 family and the Pulsefire Dart. The loop
    // leaves `unverifiedTryAllowed` false for them, so they are refused even when an unverified
    // try is asked for. The Microsoft row has no ids: `lookup` cannot return it, and it is seen
    // only by reading the whole catalogue.
    const Plain plain[] = {
        {"razer-basilisk-v3", "Razer", "Basilisk V3 family",
         ids(0x1532, {0x0099, 0x00CB, 0x00AA, 0x00AB, 0x00CC, 0x00CD, 0x00D6, 0x00D7}), Kind::researchedOnly,
         "The documented driver mode reports a scroll-mode or DPI CHANGE, not the button press; it is not known to be "
         "volatile. Not enabled.",
         "wheel-mode and DPI buttons", {"the OpenRazer driver"},
         {"whether driver mode resets on replug",
          "which USB interface takes the driver-mode command (public research disagrees)",
          "any macOS capture", "Razer's terms about reverse engineering"},
         "Nothing reached the computer. This Razer mouse keeps that button to itself; no safe way to read it is known."},
        {"razer-other", "Razer", "other mice (DeathAdder, Viper, Naga, Basilisk X, V2, Ultimate)",
         ids(0x1532, {0x00B9, 0x0086, 0x0088, 0x0085, 0x0084, 0x007C, 0x007D, 0x00B2, 0x0078, 0x00A5, 0x00A6, 0x0096}),
         Kind::unsupported,
         "OpenRazer documents no wheel-mode command for these models, and no physical ratchet switch is known for them.",
         "wheel and extra buttons", {"the OpenRazer driver"}, {"whether any of these has a mode button"},
         "Nothing reached the computer. No ratchet or mode button is known on this Razer model; other buttons work "
         "with Find."},
        {"corsair", "Corsair", "Scimitar, Dark Core, Harpoon, M65, Ironclaw, Katar, Glaive",
         ids(0x1B1C, {0x1B1E, 0x1B3E, 0x1B8B, 0x1BE3, 0x1B35, 0x1B64, 0x1B3C, 0x1B12, 0x1B2E, 0x1B5A, 0x1B5D}),
         Kind::unsupported,
         "The documented mode command moves these buttons to vendor events that a program must keep running to read.",
         "DPI and sniper buttons", {"the ckb-next protocol notes", "the OpenLinkHub protocol notes"},
         {"interface, persistence, read-back of the mode"},
         "Nothing reached the computer. This Corsair mouse keeps that button to itself; reading it needs a running "
         "driver."},
        {"asus-rog", "ASUS ROG", "Gladius II, Pugio, Chakram, Keris, Spatha X",
         ids(0x0B05, {0x1845, 0x1846, 0x18E3, 0x18E5, 0x195C, 0x1977, 0x1979}), Kind::unsupported,
         "The documented protocol rewrites the mouse’s saved profile; no volatile, reversible way to expose a button "
         "was found.",
         "DPI and extra buttons", {"the libratbag ASUS driver"}, {"which buttons are already standard buttons"},
         "Nothing reached the computer. This ASUS mouse keeps that button to itself; no safe, reversible way to read "
         "it is known."},
        {"roccat", "Roccat", "Kone XTD, Kone Pure", ids(0x1E7D, {0x2E22, 0x2DC2, 0x2DBE, 0x2DCB}), Kind::unsupported,
         "Easy-Shift is not implemented even by the open-source drivers; events go through Roccat’s own handler.",
         "Easy-Shift and extra buttons", {"the libratbag Roccat driver", "roccat-tools"},
         {"Kone Burst and Kain were not found in any source"},
         "Nothing reached the computer. This Roccat mouse keeps that button to itself; no safe way to read it is "
         "known."},
        {"glorious-model-o-d", "Glorious", "Model O, Model O-, Model D", ids(0x258A, {0x0036, 0x0033}),
         Kind::genericOnly,
         "Its six buttons are ordinary buttons and already work with Find and Set. The DPI button is handled inside "
         "the mouse.",
         "DPI button", {"the libratbag Sinowealth driver"}, {"persistence of the configuration write"},
         "Nothing reached the computer. This Glorious mouse has no wheel-mode button; its DPI button stays inside the "
         "mouse."},
        {"hyperx-pulsefire-dart", "HyperX", "Pulsefire Dart", ids(0x0951, {0x16E1, 0x16E2}), Kind::researchedOnly,
         "One repository describes a direct-mode remap, but the mouse cannot report its settings back, so the "
         "original cannot be restored.",
         "buttons it keeps to itself", {"a public reverse-engineering repository"},
         {"whether direct mode is volatile", "any read-back"},
         "Nothing reached the computer. This HyperX mouse keeps that button to itself; no safe way to read it is "
         "known."},
        {"microsoft", "Microsoft", "Sculpt, Bluetooth, Surface Precision mice", {}, Kind::unsupported,
         "The only documented wheel feature is the standard scroll-resolution setting, which the computer already "
         "handles.",
         "wheel mode", {"Linux HID resolution-multiplier patches"},
         {"whether any Microsoft mouse reports a wheel-mode button"},
         "Nothing reached the computer. No wheel-mode button is known on this Microsoft mouse; other buttons work "
         "with Find."},
        {"apple", "Apple", "Magic Mouse and Magic Mouse 2", ids(0x004C, {0x030D, 0x0269, 0x0323}), Kind::genericOnly,
         "These mice have no wheel-mode, ratchet or DPI button. Their clicks and scrolling arrive as ordinary events.",
         "buttons", {"Apple's product design"}, {"the USB-C model’s product id is reported, not confirmed"},
         "Nothing reached the computer. Magic Mouse has no ratchet or mode button; its clicks arrive as ordinary "
         "buttons."},
        {"apple-mighty-mouse", "Apple", "Mighty Mouse", ids(0x05AC, {0x0304, 0x030C}), Kind::genericOnly,
         "Its side squeeze buttons and scroll-ball click arrive as ordinary buttons; it has no wheel-mode button.",
         "side and scroll-ball buttons", {"Apple's product design"}, {"the product ids are reported, not confirmed"},
         "Nothing reached the computer. Mighty Mouse has no ratchet or mode button; its side and ball buttons arrive "
         "as ordinary buttons."},
    };
    for (const auto& row : plain) {
        // Starts from empty defaults, so no commands, interface or wording of the Logitech row, or
        // of the plain row before, leak into this one.
        p = {};
        p.id = row.id;
        p.brand = row.brand;
        p.model = row.model;
        p.devices = row.devices;
        p.support = {row.kind, row.reason};
        p.buttonName = row.button;
        p.sources = row.sources;
        p.notConfirmed = row.notConfirmed;
        p.wording = plainWording(row.brand, row.model, row.button, row.silent);
        rows.push_back(p);
    }
    return rows;
}

} // namespace

// Vendor and product must both match; a row with an empty device list matches nothing.
bool DuziVendorButtonProfile::lists(const DuziVendorDevice& device) const
{
    return std::find(devices.begin(), devices.end(), device) != devices.end();
}

// The local static is built on the first call, and the language makes that safe when several
// threads call at once. The vector is const and never grows afterwards, which is what keeps the
// pointers given out by `lookup` valid.
const std::vector<DuziVendorButtonProfile>& DuziVendorButtonProfile::catalogue()
{
    static const std::vector<DuziVendorButtonProfile> rows = build();
    return rows;
}

// The pointer belongs to the catalogue: callers may keep it while the process runs and must not
// delete it. An unknown pair gives null, which callers have to test. For 0x1038 and 0x170B the
// first row does not match and the second, untested one is returned.
const DuziVendorButtonProfile* DuziVendorButtonProfile::lookup(std::int64_t vendorID, std::int64_t productID)
{
    for (const auto& profile : catalogue())
        if (profile.lists({vendorID, productID})) return &profile;
    return nullptr;
}

} // namespace vorn
