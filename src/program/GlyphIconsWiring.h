#pragma once
// The ring glyphs' icons in the running program: the shared icon caches read the desktop's icon theme
// and pictures through Qt, keep traced marks under the user's cache folder, and draw library icons,
// system-symbol stand-ins, traced marks and the keyboard-lock mark through the icon library, which
// also draws the settings window's symbols. At quit the caches let go of the icons and marks they hold.

namespace vorn {

void installGlyphIcons();

} // namespace vorn
