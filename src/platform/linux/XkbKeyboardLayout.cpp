#include "platform/linux/XkbKeyboardLayout.h"

#include "platform/MacKeyCodes.h"

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <utility>

namespace vorn {
namespace {

const char* orNull(const std::string& name) { return name.empty() ? nullptr : name.c_str(); }

// Dead keys type nothing by themselves; they are shown by the mark they add, as on the Mac.
std::optional<std::string> deadKeyMark(xkb_keysym_t sym)
{
    static constexpr std::array<std::pair<xkb_keysym_t, std::string_view>, 10> kMarks{{
        {XKB_KEY_dead_grave, "`"},
        {XKB_KEY_dead_acute, "\xC2\xB4"},      // ´
        {XKB_KEY_dead_circumflex, "^"},
        {XKB_KEY_dead_tilde, "~"},
        {XKB_KEY_dead_diaeresis, "\xC2\xA8"},  // ¨
        {XKB_KEY_dead_abovering, "\xCB\x9A"},  // ˚
        {XKB_KEY_dead_cedilla, "\xC2\xB8"},    // ¸
        {XKB_KEY_dead_caron, "\xCB\x87"},      // ˇ
        {XKB_KEY_dead_macron, "\xC2\xAF"},     // ¯
        {XKB_KEY_dead_breve, "\xCB\x98"},      // ˘
    }};
    for (const auto& [key, mark] : kMarks)
        if (key == sym) return std::string(mark);
    return std::nullopt;
}

} // namespace

XkbKeyboardLayout::XkbKeyboardLayout(const XkbLayoutNames& names)
{
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context_) return;
    const xkb_rule_names rmlvo{orNull(names.rules), orNull(names.model), orNull(names.layout),
                               orNull(names.variant), orNull(names.options)};
    keymap_ = xkb_keymap_new_from_names(context_, &rmlvo, XKB_KEYMAP_COMPILE_NO_FLAGS);
}

XkbKeyboardLayout::~XkbKeyboardLayout()
{
    if (keymap_) xkb_keymap_unref(keymap_);
    if (context_) xkb_context_unref(context_);
}

std::optional<std::string> XkbKeyboardLayout::textForKey(std::uint16_t macKeyCode) const
{
    if (!keymap_) return std::nullopt;
    const auto keycode = x11KeyCodeForMac(macKeyCode);
    if (!keycode) return std::nullopt;
    const xkb_keysym_t* syms = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap_, *keycode, 0, 0, &syms);
    if (count != 1 || !syms) return std::nullopt;
    if (auto mark = deadKeyMark(syms[0])) return mark;
    char buffer[16];
    const int length = xkb_keysym_to_utf8(syms[0], buffer, sizeof buffer);
    // The length counts the terminating zero; 0 means the keysym types no character.
    if (length <= 1) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(length - 1));
}

} // namespace vorn
