#pragma once
// The ring glyphs' icons in the running program: the shared icon caches read the desktop's icon theme
// and pictures through Qt and keep traced marks under the user's cache folder; at quit they let go of
// the icons and marks they hold.

namespace vorn {

void installGlyphIcons();

} // namespace vorn
