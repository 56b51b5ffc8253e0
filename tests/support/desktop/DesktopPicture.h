#pragma once
// The desktop picture: colourful everywhere, so that a window, a ring or a compositor that leaves
// a mark, or paints black, shows in a comparison with it, and set on the root as picture tools set
// it, so programs that read the root's pixmap find it.

#include <QImage>
#include <QSize>

#include <string>

namespace vorn::test {

// The same picture for the same size on every machine: hues across, lighter to darker down, with a
// grid of coloured squares laid over.
QImage makeDesktopPicture(QSize size);

// Sets `picture` as the root's background pixmap of `displayName` and names that pixmap in
// _XROOTPMAP_ID and ESETROOT_PMAP_ID. The pixmap is kept by the server after this returns, as
// picture tools keep theirs. Empty when done, else why not.
std::string setRootPicture(const std::string& displayName, const QImage& picture);

} // namespace vorn::test
