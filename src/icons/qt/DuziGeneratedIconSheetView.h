#pragma once
// The generated-icon sheet drawn as a popout of the settings window: header, the tiles of the
// candidates, the other designed symbols as chips, the message when no clean symbol can be made, and
// Cancel and the primary button. Return presses the primary button when it is enabled, Escape
// cancels. It looks its pictures up once, when first shown, from the icon caches; every rule is
// DuziGeneratedIconSheet's. To assistive technology it is a dialog whose tiles and chips are the items
// of a list, each pressed as a click picks it.

#include "icons/DuziGeneratedIconSheet.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

#include <QImage>

#include <optional>
#include <vector>

namespace vorn {

class VDButton;

// Looks the candidates up for a path: pictures from the icon caches, the designed symbols from the
// app's desktop entry, its name and the mark's shape.
struct DuziGeneratedIconPictures {
    std::optional<QImage> original;
    std::optional<QImage> mark;
    std::optional<QImage> markColour;
    DuziGeneratedIconCandidates found;
};
DuziGeneratedIconPictures lookUpGeneratedIconPictures(const std::string& path, const std::string& name);

class DuziGeneratedIconSheetView : public KitWidget, public KitAccessibleSource {
public:
    static constexpr double sheetWidth = 620;

    using LookUp = std::function<DuziGeneratedIconPictures(const std::string& path, const std::string& name)>;
    DuziGeneratedIconSheetView(std::string path, std::string name, DuziIcon current, DuziGeneratedIconCallbacks callbacks,
                               QWidget* parent = nullptr, LookUp lookUp = lookUpGeneratedIconPictures);

    DuziGeneratedIconSheet& model() { return model_; }
    VDButton* primaryButton() const { return primary_; }
    VDButton* cancelButton() const { return cancel_; }
    // Where each shown tile and chip lies, in widget pixels.
    std::vector<QRect> tileRects() const;
    std::vector<QRect> chipRects() const;
    void loadNow();
    // How far the entrance has come: 0 before it, 1 in place.
    double appearAmount() const;
    QSize sizeHint() const override;

    KitAccessibleFacts accessibleFacts() const override;
    int accessibleItemCount() const override;
    KitAccessibleFacts accessibleItem(int index) const override;
    void accessibleItemAction(int index, const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Layout {
        double headerHeight = 0;
        double introHeight = 0;
        double bodyTop = 0;
        double tilesTop = 0;
        double tileHeight = 0;
        double chipsCaptionTop = 0;
        double chipsTop = 0;
        double messageTop = 0;
        double messageHeight = 0;
        double footerTop = 0;
        double height = 0;
    };
    Layout layout() const;
    std::vector<QRectF> tileBoxes(const Layout& layout) const;
    std::vector<QRectF> chipBoxes(const Layout& layout) const;
    void sync();
    // Picks tile `part`, or chip `part` less the tiles, as a click on it does.
    void pick(std::size_t part);

    DuziGeneratedIconSheet model_;
    LookUp lookUp_;
    DuziGeneratedIconPictures pictures_;
    void setFooterOpacity(double opacity);

    VDButton* cancel_;
    VDButton* primary_;
    // The entrance: header, body and footer fade in and rise into place once, on the first show.
    Animated<double> appeared_{0.0};
    bool entranceStarted_ = false;
};

} // namespace vorn
