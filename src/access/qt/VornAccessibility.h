#pragma once
// Makes the program's painted views outside the settings kit readable by assistive technology: the
// tray card, the tour card and the settings search list get interfaces built from their public state
// (the kit's own controls describe themselves), and the tray card's icon-only look segments get their
// titles as tooltips; the keyboard's place survives a page rebuilding its controls. Called once at
// start, before any window opens.

namespace vorn {

void installVornAccessibility();

} // namespace vorn
