#include "platform/MacKeyCodes.h"

#include <array>
#include <utility>

namespace vorn {
namespace {

// macOS virtual key code → evdev key code (linux/input-event-codes.h), by position on the keyboard.
// Apple's Help key sits where PC keyboards have Insert and reports Insert's usage, so it maps
// there; the keypad Clear key likewise reports Num Lock.
constexpr std::array<std::pair<std::uint16_t, std::uint16_t>, 121> kTable{{
    {0, 30},    // A
    {1, 31},    // S
    {2, 32},    // D
    {3, 33},    // F
    {4, 35},    // H
    {5, 34},    // G
    {6, 44},    // Z
    {7, 45},    // X
    {8, 46},    // C
    {9, 47},    // V
    {10, 86},   // ISO section key (KEY_102ND)
    {11, 48},   // B
    {12, 16},   // Q
    {13, 17},   // W
    {14, 18},   // E
    {15, 19},   // R
    {16, 21},   // Y
    {17, 20},   // T
    {18, 2},    // 1
    {19, 3},    // 2
    {20, 4},    // 3
    {21, 5},    // 4
    {22, 7},    // 6
    {23, 6},    // 5
    {24, 13},   // =
    {25, 10},   // 9
    {26, 8},    // 7
    {27, 12},   // -
    {28, 9},    // 8
    {29, 11},   // 0
    {30, 27},   // ]
    {31, 24},   // O
    {32, 22},   // U
    {33, 26},   // [
    {34, 23},   // I
    {35, 25},   // P
    {36, 28},   // Return
    {37, 38},   // L
    {38, 36},   // J
    {39, 40},   // '
    {40, 37},   // K
    {41, 39},   // ;
    {42, 43},   // backslash
    {43, 51},   // ,
    {44, 53},   // /
    {45, 49},   // N
    {46, 50},   // M
    {47, 52},   // .
    {48, 15},   // Tab
    {49, 57},   // Space
    {50, 41},   // `
    {51, 14},   // Delete (backspace)
    {53, 1},    // Escape
    {54, 126},  // right Command
    {55, 125},  // Command
    {56, 42},   // Shift
    {57, 58},   // Caps Lock
    {58, 56},   // Option
    {59, 29},   // Control
    {60, 54},   // right Shift
    {61, 100},  // right Option
    {62, 97},   // right Control
    {63, 464},  // Function (KEY_FN)
    {64, 187},  // F17
    {65, 83},   // keypad .
    {67, 55},   // keypad *
    {69, 78},   // keypad +
    {71, 69},   // keypad Clear (Num Lock)
    {72, 115},  // volume up
    {73, 114},  // volume down
    {74, 113},  // mute
    {75, 98},   // keypad /
    {76, 96},   // keypad Enter
    {78, 74},   // keypad -
    {79, 188},  // F18
    {80, 189},  // F19
    {81, 117},  // keypad =
    {82, 82},   // keypad 0
    {83, 79},   // keypad 1
    {84, 80},   // keypad 2
    {85, 81},   // keypad 3
    {86, 75},   // keypad 4
    {87, 76},   // keypad 5
    {88, 77},   // keypad 6
    {89, 71},   // keypad 7
    {90, 190},  // F20
    {91, 72},   // keypad 8
    {92, 73},   // keypad 9
    {93, 124},  // JIS Yen
    {94, 89},   // JIS underscore (KEY_RO)
    {95, 95},   // JIS keypad comma
    {96, 63},   // F5
    {97, 64},   // F6
    {98, 65},   // F7
    {99, 61},   // F3
    {100, 66},  // F8
    {101, 67},  // F9
    {102, 123}, // JIS Eisu (LANG2)
    {103, 87},  // F11
    {104, 122}, // JIS Kana (LANG1)
    {105, 183}, // F13
    {106, 186}, // F16
    {107, 184}, // F14
    // Print Screen has no key of its own on a Mac; it sits on an unused code so that it can be
    // recorded and sent like any other key.
    {108, 99},  // Print Screen (KEY_SYSRQ)
    {109, 68},  // F10
    {110, 127}, // contextual menu key (KEY_COMPOSE)
    {111, 88},  // F12
    {113, 185}, // F15
    {114, 110}, // Help (Insert)
    {115, 102}, // Home
    {116, 104}, // Page Up
    {117, 111}, // forward delete
    {118, 62},  // F4
    {119, 107}, // End
    {120, 60},  // F2
    {121, 109}, // Page Down
    {122, 59},  // F1
    {123, 105}, // Left Arrow
    {124, 106}, // Right Arrow
    {125, 108}, // Down Arrow
    {126, 103}, // Up Arrow
}};

} // namespace

std::optional<std::uint16_t> evdevKeyCodeForMac(std::uint16_t macKeyCode)
{
    for (const auto& [mac, evdev] : kTable)
        if (mac == macKeyCode) return evdev;
    return std::nullopt;
}

std::optional<std::uint16_t> macKeyCodeForEvdev(std::uint16_t evdevKeyCode)
{
    for (const auto& [mac, evdev] : kTable)
        if (evdev == evdevKeyCode) return mac;
    return std::nullopt;
}

} // namespace vorn
