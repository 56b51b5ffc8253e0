#pragma once
// The picture behind the preview's ring, for its glass: the desktop plate as it is drawn under the ring,
// prepared the way a live ring's capture is, so frost and liquid glass blur and bend the desktop picture
// in the preview as they do on the desktop. Made again only when the picture or the ring's place changed.

#include <QImage>
#include <QRect>

class QWidget;

namespace vorn {

class DuziViewWidget;

class DuziPreviewGlass {
public:
    // `plate` draws the desktop picture behind `ring` (both children of one card); both outlive this.
    DuziPreviewGlass(QWidget& plate, DuziViewWidget& ring) : plate_(plate), ring_(ring) {}

    // After the picture or the ring's geometry may have changed: prepares the glass picture anew when
    // either did, and hands it to the ring.
    void follow(const QImage& picture);

private:
    QWidget& plate_;
    DuziViewWidget& ring_;
    qint64 pictureKey_ = 0;
    QRect ringArea_;
};

} // namespace vorn
