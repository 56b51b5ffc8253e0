// Key bindings as Qt and GTK publish them for menu items, read into a character and a menu mask.

#include "platform/MenuKeyBinding.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The mask adds 1 for Shift, 2 for Alt and 4 for Control, while 8 is set when neither Meta nor
// Super is named. So "Ctrl+S" gives 12, "F5" alone gives 8 and "Meta+Q" gives 0.
TEST(MenuKeyBinding, QtAndGtkStrings)
{
    struct Case {
        const char* text;
        std::optional<MenuKeyBinding> binding;
    };
    // Letters keep the case they came in, and GTK key names such as "comma" become their
    // character. Of a text with semicolons the last part counts, so "_Close;;" has no binding; an
    // unknown modifier voids the whole text.
    const Case cases[] = {
        {"Ctrl+S", MenuKeyBinding{"S", 4 | 8}},
        {"Ctrl+Shift+C", MenuKeyBinding{"C", 1 | 4 | 8}},
        {"Alt+F4", MenuKeyBinding{"F4", 2 | 8}},
        {"Meta+Q", MenuKeyBinding{"Q", 0}},
        {"Ctrl++", MenuKeyBinding{"+", 4 | 8}},
        {"Ctrl+,", MenuKeyBinding{",", 4 | 8}},
        {"F5", MenuKeyBinding{"F5", 8}},
        {"<Control>s", MenuKeyBinding{"s", 4 | 8}},
        {"<Control><Shift>c", MenuKeyBinding{"c", 1 | 4 | 8}},
        {"<Primary>comma", MenuKeyBinding{",", 4 | 8}},
        {"<Super>period", MenuKeyBinding{".", 0}},
        {"<Alt>bracketleft", MenuKeyBinding{"[", 2 | 8}},
        {"<Control>grave", MenuKeyBinding{"`", 4 | 8}},
        {"<Control>minus", MenuKeyBinding{"-", 4 | 8}},
        {"<Control>equal", MenuKeyBinding{"=", 4 | 8}},
        {"<Control>slash", MenuKeyBinding{"/", 4 | 8}},
        {"_Save;<Alt>f:s;<Control>s", MenuKeyBinding{"s", 4 | 8}},
        {"_Close;;", std::nullopt},
        {"", std::nullopt},
        {";;", std::nullopt},
        {"<Control", std::nullopt},
        {"<Bogus>s", std::nullopt},
        {"Hyperdrive+S", std::nullopt},
        {"<Control>", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseMenuKeyBinding(c.text), c.binding) << c.text;
    // Overlong text gives no binding, not a 257-letter key.
    EXPECT_EQ(parseMenuKeyBinding(std::string(257, 'a')), std::nullopt);
}

} // namespace
