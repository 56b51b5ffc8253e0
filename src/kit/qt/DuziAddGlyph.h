#pragma once
// The round "add" face: a plus on a disc of the backdrop's opposite colour (white disc and black plus
// on a dark backdrop), 36 across, growing by 8% and glowing in its own colour while hovered. It has
// no action of its own: a button takes it as its face, so clicks go on to that button.

#include "kit/HoverLooks.h"
#include "kit/qt/KitWidget.h"

namespace vorn {

class DuziAddGlyph : public KitWidget {
public:
    explicit DuziAddGlyph(bool dark, QWidget* parent = nullptr);

    void setDark(bool dark);
    AddGlyphLook look() const { return addGlyphLook(dark_, hovering()); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool dark_;
};

} // namespace vorn
