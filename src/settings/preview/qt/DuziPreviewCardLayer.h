#pragma once
// Two painted layers of the preview card that take no clicks: the shades over the desktop picture
// (darker along the top, where the counters and capsules stand, and a little along the bottom bar),
// and the card's outline, a fine white edge brighter at the top, drawn over everything.

#include <QWidget>

namespace vorn {

class DuziPreviewCardLayer final : public QWidget {
public:
    enum class Kind { shades, outline };

    DuziPreviewCardLayer(Kind kind, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Kind kind_;
};

} // namespace vorn
