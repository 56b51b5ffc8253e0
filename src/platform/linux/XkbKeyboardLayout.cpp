#include "platform/linux/XkbKeyboardLayout.h"

#include "platform/MacKeyCodes.h"

#include <xcb/xcb.h>
// The XKB protocol header names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdlib>
#include <utility>

namespace vorn {
namespace {

const char* orNull(const std::string& name) { return name.empty() ? nullptr : name.c_str(); }

// Dead keys type nothing by themselves; they are shown by the mark they add.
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

// The first bytes every XKB event shares: the event code, then which XKB event it is.
struct XkbEventHead {
    std::uint8_t responseType;
    std::uint8_t xkbType;
};

} // namespace

XkbKeyboardLayout::XkbKeyboardLayout(const XkbLayoutNames& names)
{
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context_) return;
    const xkb_rule_names rmlvo{orNull(names.rules), orNull(names.model), orNull(names.layout),
                               orNull(names.variant), orNull(names.options)};
    keymap_ = xkb_keymap_new_from_names(context_, &rmlvo, XKB_KEYMAP_COMPILE_NO_FLAGS);
}

std::unique_ptr<XkbKeyboardLayout> XkbKeyboardLayout::fromXServer(const std::string& display)
{
    xcb_connection_t* connection = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection) xcb_disconnect(connection);
        return nullptr;
    }
    std::uint8_t eventBase = 0;
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &eventBase, nullptr)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    std::unique_ptr<XkbKeyboardLayout> layout(new XkbKeyboardLayout(FromServer{}));
    layout->connection_ = connection;
    layout->xkbEventBase_ = eventBase;
    layout->deviceId_ = xkb_x11_get_core_keyboard_device_id(connection);
    layout->context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (layout->deviceId_ < 0 || !layout->context_) return nullptr;

    // Only what changes key names is asked for: a new keyboard or keymap, and the layout group
    // (not the modifiers, which change at every key press).
    constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY
                                     | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    constexpr std::uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS;
    constexpr std::uint16_t groupParts =
        XCB_XKB_STATE_PART_GROUP_STATE | XCB_XKB_STATE_PART_GROUP_BASE | XCB_XKB_STATE_PART_GROUP_LATCH
        | XCB_XKB_STATE_PART_GROUP_LOCK;
    xcb_xkb_select_events_details_t details{};
    details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.affectState = groupParts;
    details.stateDetails = groupParts;
    const xcb_void_cookie_t cookie = xcb_xkb_select_events_aux_checked(
        connection, static_cast<xcb_xkb_device_spec_t>(layout->deviceId_), events, 0, 0, mapParts, mapParts, &details);
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
        std::free(error);
        return nullptr;
    }
    layout->reloadFromServer();
    if (!layout->keymap_) return nullptr;
    return layout;
}

XkbKeyboardLayout::~XkbKeyboardLayout()
{
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    if (context_) xkb_context_unref(context_);
    if (connection_) xcb_disconnect(connection_);
}

bool XkbKeyboardLayout::isValid() const
{
    std::lock_guard lock(mutex_);
    return keymap_ != nullptr;
}

void XkbKeyboardLayout::reloadFromServer() const
{
    xkb_keymap* keymap =
        xkb_x11_keymap_new_from_device(context_, connection_, deviceId_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return; // the old keymap stays rather than none
    xkb_state* state = xkb_x11_state_new_from_device(keymap, connection_, deviceId_);
    if (!state) {
        xkb_keymap_unref(keymap);
        return;
    }
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = state;
}

void XkbKeyboardLayout::takeServerChanges() const
{
    if (!connection_) return;
    bool reload = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const auto* head = reinterpret_cast<const XkbEventHead*>(event);
        if ((head->responseType & 0x7F) == xkbEventBase_) {
            if (head->xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || head->xkbType == XCB_XKB_MAP_NOTIFY) {
                reload = true;
            } else if (head->xkbType == XCB_XKB_STATE_NOTIFY && state_) {
                const auto* change = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
                xkb_state_update_mask(state_, change->baseMods, change->latchedMods, change->lockedMods,
                                      static_cast<xkb_layout_index_t>(change->baseGroup),
                                      static_cast<xkb_layout_index_t>(change->latchedGroup),
                                      static_cast<xkb_layout_index_t>(change->lockedGroup));
            }
        }
        std::free(event);
    }
    if (reload) reloadFromServer();
}

std::optional<std::string> XkbKeyboardLayout::textForKey(std::uint16_t macKeyCode) const
{
    std::lock_guard lock(mutex_);
    takeServerChanges();
    if (!keymap_) return std::nullopt;
    const auto keycode = x11KeyCodeForMac(macKeyCode);
    if (!keycode) return std::nullopt;
    const xkb_layout_index_t group = state_ ? xkb_state_key_get_layout(state_, *keycode) : 0;
    const xkb_keysym_t* syms = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(
        keymap_, *keycode, group == XKB_LAYOUT_INVALID ? 0 : group, 0, &syms);
    if (count != 1 || !syms) return std::nullopt;
    if (auto mark = deadKeyMark(syms[0])) return mark;
    char buffer[16];
    const int length = xkb_keysym_to_utf8(syms[0], buffer, sizeof buffer);
    // The length counts the terminating zero; 0 means the keysym types no character.
    if (length <= 1) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(length - 1));
}

} // namespace vorn
