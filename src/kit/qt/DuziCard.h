#pragma once
// A settings card: a rounded glass panel (radius 24) that stacks rows and dividers with the padding of
// the density. Everything inside it is "in a glow card": a found row lights up as a band across the
// card that reaches to the dividers around it, instead of glowing on its own. The band eases in and
// out over 0.3 s (ease-out); one that goes out keeps its place while it fades.

#include "kit/DuziGlowGeometry.h"
#include "base/Subscription.h"
#include "kit/qt/KitPaintCache.h"
#include "kit/qt/KitWidget.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QPainter;

namespace vorn {

class DuziRow;
class DuziSearchGlowState;

class DuziCard : public KitWidget {
public:
    explicit DuziCard(QWidget* parent = nullptr);

    void addRow(DuziRow* row);
    void addDivider();
    void setMinHeight(std::optional<double> minHeight) { minHeight_ = minHeight; }
    // Follows the glowing anchor.
    void setGlowState(DuziSearchGlowState* glow);
    // The welcome tour's name for the whole card, and for one row of it (by the row's anchor key):
    // the row reports the band it would glow in.
    void setTour(std::optional<std::string> target);
    void setTourRow(std::optional<std::pair<std::string, std::string>> keyAndTarget);
    // The tour row's band in the card, content units; none without a tour row on the card.
    std::optional<GlowBand> tourRowBand() const;

    // The card's height for its width (content units) and the rows placed for it.
    double heightFor(double width) const;
    // Sizes the card to its rows for its current width.
    void fitHeight();

    // The geometry the rows and dividers report, in the card's content coordinates.
    DuziGlowGeometry glowGeometry() const;
    std::optional<GlowBand> glowBandNow() const;
    // How strongly the band shows now, 0…1.
    double glowAmount() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item {
        DuziRow* row = nullptr; // none: a divider
        double y = 0;
        double height = 0;
    };
    void layoutItems();

    void placeTourBand();
    void pulseChanged(bool animated);

    std::vector<Item> items_;
    std::optional<std::pair<std::string, std::string>> tourRow_;
    QWidget* tourBand_ = nullptr;
    KitPaintCache staticLayers_;
    std::optional<double> minHeight_;
    DuziSearchGlowState* glow_ = nullptr;
    Subscription glowSubscription_;
    // The anchor whose band shows or fades out, and how strongly it shows.
    std::optional<std::string> glowAnchor_;
    Animated<double> glowAmount_{0.0};
};

// The card's shadow, for the widget that holds the card to paint behind it (content units of that
// widget; nothing unless the material is liquid).
void paintCardShadow(QPainter& painter, const QRectF& cardRect, const KitEnvironment& environment);

} // namespace vorn
