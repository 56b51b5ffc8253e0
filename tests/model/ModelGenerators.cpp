/*
 * Builds pseudo-random model values from an engine that the caller owns and passes by reference.
 * Each draw advances that engine, so in one build the same seed and the same order of calls give
 * the same values, and adding a draw shifts the values after it. Small helpers for coin flips,
 * ranges, enum cases and optional parts feed the builders of keystrokes, icons and commands, and
 * these feed the slot builder. That one fills the common fields first, then fits target, run spec
 * and keystroke to the kind, and last replaces targets that reading would take for another kind.
 */
#include "ModelGenerators.h"

#include <array>

namespace vorn::testing {
namespace {

bool flip(std::mt19937_64& rng) { return std::bernoulli_distribution(0.5)(rng); }

// Both ends are included. T must be a type that uniform_int_distribution allows, which leaves out
// the one-byte types; bytes are therefore cast from raw draws elsewhere.
template <class T>
T between(std::mt19937_64& rng, T low, T high)
{
    return std::uniform_int_distribution<T>(low, high)(rng);
}

template <class Enum>
Enum anyCase(std::mt19937_64& rng)
{
    const auto cases = duziAllCases<Enum>();
    // The upper end is included, hence size() - 1. An enum without cases would make it wrap round
    // to a huge index.
    return cases[between<std::size_t>(rng, 0, cases.size() - 1)];
}

template <class T, class Make>
std::optional<T> sometimes(std::mt19937_64& rng, Make make)
{
    // make runs only when a value is wanted, so an absent part uses up just the one draw of the
    // coin.
    if (flip(rng)) return std::nullopt;
    return make();
}

Uuid anyId(std::mt19937_64& rng)
{
    std::array<std::uint8_t, 16> bytes{};
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(rng());
    // Makes the random bytes a well-formed version 4 UUID: the high half of byte 6 becomes 4 and
    // the top two bits of byte 8 become 10. A drawn 0xFF turns into 0x4F here and 0xBF on the next
    // line.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Uuid(bytes);
}

std::string anyPath(std::mt19937_64& rng)
{
    static const char* const folders[] = {"/usr/share/applications", "/home/ana/Documents", "/opt/App Name", "/tmp"};
    // The random text may be empty, which leaves a path ending in a slash, and it may hold quotes
    // or control characters.
    return std::string(folders[between<std::size_t>(rng, 0, std::size(folders) - 1)]) + "/" + randomText(rng);
}

std::uint64_t anyModifiers(std::mt19937_64& rng)
{
    // Mixes plain cases with extreme ones: no modifiers, a common pair, 32 random bits, and a full
    // 64-bit word to show that no bits are lost in a document.
    switch (between(rng, 0, 3)) {
    case 0: return 0;
    case 1: return DuziKeystroke::commandFlag | DuziKeystroke::shiftFlag;
    case 2: return between<std::uint64_t>(rng, 0, 0xFFFFFFFFull);
    default: return rng(); // any machine word, high bits included
    }
}

} // namespace

std::string randomText(std::mt19937_64& rng)
{
    // Two of the pieces are easy to miss: the empty one, which makes a text shorter than its count
    // suggests, and the one holding 0x1F, the character that also separates parts of command keys.
    static const char* const pieces[] = {"",         "Mail",   "naïve café", "👩‍👩‍👧", "quote \" and \\ slash /",
                                         "tab\tline\n", "日本語", "\xE2\x80\xA8", "e\xCC\x81", "\x01\x1F", "  "};
    std::string text;
    const int count = between(rng, 0, 4);
    for (int i = 0; i < count; ++i) text += pieces[between<std::size_t>(rng, 0, std::size(pieces) - 1)];
    return text;
}

DuziKeystroke randomKeystroke(std::mt19937_64& rng)
{
    return DuziKeystroke{between<std::uint16_t>(rng, 0, 0xFFFF), anyModifiers(rng)};
}

DuziHIDSignature randomHIDSignature(std::mt19937_64& rng)
{
    // The range runs from -1 to beyond 16 bits, so a reader that narrows or drops the sign would
    // fail the round trip.
    return DuziHIDSignature{between<std::int64_t>(rng, -1, 0x1FFFF), between<std::int64_t>(rng, -1, 0x1FFFF),
                            randomText(rng)};
}

DuziIcon randomIcon(std::mt19937_64& rng)
{
    switch (between(rng, 0, 3)) {
    case 0: return DuziIcon::symbol(flip(rng) ? "lc.folder" : randomText(rng));
    case 1: return DuziIcon::file(anyPath(rng));
    case 2: return DuziIcon::flat(anyPath(rng));
    default: {
        // Zero bytes is a possible size, so image icons without data are covered as well.
        std::vector<std::uint8_t> data(between<std::size_t>(rng, 0, 300));
        for (auto& byte : data) byte = static_cast<std::uint8_t>(rng());
        return DuziIcon::image(std::move(data));
    }
    }
}

DuziRunSpec randomRunSpec(std::mt19937_64& rng)
{
    return DuziRunSpec{anyCase<DuziRunSpec::Engine>(rng), randomText(rng), anyCase<DuziRunSpec::Context>(rng),
                       anyCase<DuziRunSpec::Show>(rng), flip(rng)};
}

DuziMenuCommandDescriptor randomMenuCommandDescriptor(std::mt19937_64& rng)
{
    DuziMenuCommandDescriptor d;
    d.bundleID = flip(rng) ? "org.example.editor" : randomText(rng);
    const int depth = between(rng, 0, 4);
    for (int i = 0; i < depth; ++i) d.path.push_back(randomText(rng));
    // The three shortcut fields are set together or not at all, while version and locale each have
    // their own coin.
    if (flip(rng)) {
        d.keyChar = std::string(1, static_cast<char>('a' + between(rng, 0, 25)));
        d.keyCode = between<std::uint16_t>(rng, 0, 0xFFFF);
        d.keyModifiers = anyModifiers(rng);
    }
    d.appVersion = sometimes<std::string>(rng, [&] { return randomText(rng); });
    d.locale = sometimes<std::string>(rng, [&] { return std::string(flip(rng) ? "en-GB" : "de"); });
    return d;
}

DuziSmartCommand randomSmartCommand(std::mt19937_64& rng)
{
    return DuziSmartCommand{randomMenuCommandDescriptor(rng), anyCase<DuziSmartOrigin>(rng),
                            sometimes<std::string>(rng, [&] { return randomText(rng); })};
}

DuziSmartLedger randomSmartLedger(std::mt19937_64& rng)
{
    DuziSmartLedger ledger;
    // The count is drawn once, in the loop's initializer, and counted down. Drawn in the condition
    // it would change on every pass.
    for (int i = between(rng, 0, 5); i > 0; --i) ledger.issued.push_back(randomMenuCommandDescriptor(rng).availabilityKey());
    for (int i = between(rng, 0, 5); i > 0; --i) ledger.removed.push_back(randomMenuCommandDescriptor(rng).availabilityKey());
    ledger.appVersion = sometimes<std::string>(rng, [&] { return randomText(rng); });
    // Only finite times are drawn, because a ledger with an infinite or NaN time cannot be
    // written.
    ledger.refreshedAt = sometimes<double>(rng, [&] { return std::uniform_real_distribution<double>(0, 2e9)(rng); });
    return ledger;
}

DuziMenuSnapshot randomMenuSnapshot(std::mt19937_64& rng)
{
    DuziMenuSnapshot snapshot;
    snapshot.bundleID = randomText(rng);
    snapshot.appName = sometimes<std::string>(rng, [&] { return randomText(rng); });
    snapshot.appVersion = sometimes<std::string>(rng, [&] { return randomText(rng); });
    snapshot.locale = sometimes<std::string>(rng, [&] { return randomText(rng); });
    for (int i = between(rng, 0, 6); i > 0; --i)
        snapshot.items.push_back({randomMenuCommandDescriptor(rng), flip(rng), flip(rng)});
    snapshot.complete = flip(rng);
    // Negative times are included on purpose, here and for capturedAt; they must come back as they
    // were.
    snapshot.elapsedMilliseconds = between<std::int64_t>(rng, -5, 1LL << 40);
    snapshot.capturedAt = std::uniform_real_distribution<double>(-1e3, 2e9)(rng);
    return snapshot;
}

DuziAction randomAction(std::mt19937_64& rng, DuziActionKind kind)
{
    DuziAction slot;
    slot.id = anyId(rng);
    slot.title = randomText(rng);
    slot.icon = randomIcon(rng);
    slot.iconColour = sometimes<DuziIconColour>(rng, [&] { return anyCase<DuziIconColour>(rng); });
    slot.tint = anyCase<DuziTint>(rng);
    slot.tintCustom = flip(rng) ? std::string(DuziAction::defaultTintCustom) : randomText(rng);
    slot.kind = kind;
    slot.pastesText = flip(rng);
    slot.groupID = sometimes<Uuid>(rng, [&] { return anyId(rng); });
    slot.smart = sometimes<DuziSmartCommand>(rng, [&] { return randomSmartCommand(rng); });
    // Optional parts are drawn for slots of every kind, used by the kind or not. The switch below
    // then takes back what a kind cannot store.
    slot.keystroke = sometimes<DuziKeystroke>(rng, [&] { return randomKeystroke(rng); });

    switch (kind) {
    case DuziActionKind::app:
    case DuziActionKind::file: slot.target = anyPath(rng); break;
    case DuziActionKind::link: slot.target = flip(rng) ? "https://example.org/?q=" + randomText(rng) : randomText(rng); break;
    case DuziActionKind::text: slot.target = randomText(rng); break;
    case DuziActionKind::run: slot.run = randomRunSpec(rng); break;
    // The target was never set for this kind, so only the keystroke drawn above has to go.
    case DuziActionKind::lockScreen: slot.keystroke.reset(); break;
    case DuziActionKind::cleanKeyboard:
        if (slot.icon.symbolName() == "keyboard") slot.icon = DuziIcon::symbol("vorn.zarariruz");
        break;
    // The remaining kinds get a target half of the time, so stray targets are shown to survive as
    // well.
    default: slot.target = flip(rng) ? std::string{} : randomText(rng); break;
    }
    // These forms are the stored forms of other kinds; reading would rewrite them.
    if (kind == DuziActionKind::link && slot.target.starts_with(DuziRunSpec::carrierScheme)) slot.target = "https://example.org";
    if (kind == DuziActionKind::keystroke && slot.target == DuziAction::lockScreenMarker) slot.target.clear();
    return slot;
}

DuziAction randomAction(std::mt19937_64& rng)
{
    // The kind is drawn first and the rest of the slot follows from the same engine.
    return randomAction(rng, anyCase<DuziActionKind>(rng));
}

DuziAction randomAction(std::mt19937& rng)
{
    // Two 32-bit draws make one 64-bit seed for a temporary engine. The caller's engine moves on
    // by just these two draws, however many the slot needs.
    std::mt19937_64 wide((std::uint64_t{rng()} << 32) | rng());
    return randomAction(wide);
}

} // namespace vorn::testing
