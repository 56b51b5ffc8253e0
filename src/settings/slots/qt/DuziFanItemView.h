#pragma once
// One filled seat of the ring a group slot opens: the slot's own glyph (its app's icon, its file's
// picture or its symbol, as the ring draws it under the pointer) on a near-black disc with a
// rim that brightens under the pointer, a remove button over its top trailing corner, and the
// outline of the seat open in the nested editor. A click on the disc opens or closes the seat.

#include "duzi/view/DuziSlotGlyph.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

#include <QString>

class QPainter;

#include <functional>

namespace vorn {

class DuziFanItemView : public KitWidget, public KitAccessibleSource {
public:
    static constexpr double cellWidth = 42;
    static constexpr double cellHeight = 44;
    static constexpr double diameter = 36;

    // `config`: the configuration the glyph is drawn against (its look and icon colour mode).
    DuziFanItemView(DuziAction action, const DuziConfiguration& config, QString tooltip, bool editing,
                    std::function<void()> onClick, std::function<void()> onRemove, QWidget* parent = nullptr);
    QSize sizeHint() const override { return pixels(cellWidth, cellHeight); }
    bool isEditing() const { return editing_; }
    // The glyph the item draws: always in its hovered look, sized to the disc.
    const DuziSlotGlyph& glyph() const { return glyph_; }

    // A button to assistive technology, expanded while its seat is open in the editor: press opens or
    // closes the seat, as a click on the disc does, and "Remove" does what the remove button does.
    static QString removeAction() { return QStringLiteral("Remove"); }
    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF disc() const;
    QRectF removeButton() const;
    void paintFanItemGlyph(QPainter& painter, const QRectF& disc) const;

    DuziSlotGlyph glyph_;
    bool editing_;
    std::function<void()> onClick_;
    std::function<void()> onRemove_;
};

} // namespace vorn
