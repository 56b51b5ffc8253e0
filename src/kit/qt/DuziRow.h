#pragma once
// A settings row: a title with an optional caption on the leading side and a control on the trailing
// side, arranged by DuziRowLayout for the width it gets, at least 42, 62 or 74 high by density. A row
// registers its search anchor (its title, inside the environment's scope) while it is shown.

#include "kit/DuziRowLayout.h"
#include "kit/qt/KitPaintCache.h"
#include "kit/qt/KitWidget.h"

#include <optional>

namespace vorn {

class DuziSearchJump;

class DuziRow : public KitWidget {
public:
    DuziRow(QString title, std::optional<QString> caption, QWidget* control, QWidget* parent = nullptr);
    ~DuziRow() override;

    void setInline(bool forcesInline) { layout_.forcesInline = forcesInline; }
    void setMinWrappedWords(double words) { layout_.minWrappedWords = words; }
    // The symbol a caller names for the row, its tint and the width it asks for the row's words. The
    // row keeps them, but a settings row shows only its words and its control, so none of them
    // changes its look or its layout.
    struct Decoration {
        std::optional<QString> icon;
        std::optional<QString> iconTint; // a colour name; none: the secondary ink
        double labelWidth = 184;
    };
    void setDecoration(Decoration decoration) { decoration_ = std::move(decoration); }
    const Decoration& decoration() const { return decoration_; }
    // Anchors the row for the settings search while it is shown.
    void setSearchJump(DuziSearchJump* jump);

    QString title() const { return title_; }
    QString caption() const { return caption_.value_or(QString()); }
    // A new caption (a state the row reports changed); the row measures itself again.
    void setCaption(std::optional<QString> caption);
    std::string anchorId() const;
    QWidget* control() const { return control_; }
    // Places the control again after its size hint changed (a button that took a new title).
    void relayoutControl();

    // The row's height for a width, both in content units.
    double heightFor(double width) const;
    DuziRowArrangement arrangementFor(double width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    RowSubviews subviews() const;
    DuziRowLayout layoutNow() const;
    RowPlacement placement() const;

    QString title_;
    std::optional<QString> caption_;
    QWidget* control_;
    DuziRowLayout layout_;
    Decoration decoration_;
    DuziSearchJump* jump_ = nullptr;
    std::string registered_;
    // Measuring wrapped text is the dear part of a row: placed once per size, painted from the cache.
    struct Placed {
        QSize size;
        VDDensity density;
        std::optional<double> captionLimit;
        RowPlacement placement;
    };
    mutable std::optional<Placed> placed_;
    mutable double titleHeight_ = 0;
    KitPaintCache text_;
};

} // namespace vorn
