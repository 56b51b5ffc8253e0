#pragma once
// One app on the App rings page: its icon and name, a small switch that takes the app in or out of
// app rings, the state badge, "More" (the tile menu) and "Set up" or "Edit". The tile lights while the
// pointer is over it or while the page highlights its app: its border brightens and it grows a little
// (0.14 s), and a highlighted app gets a white outline that fades in and out (0.25 s). A grid keeps
// its tiles across changes and hands them their new state, so a light or a switch in motion goes on.

#include "settings/apprings/DuziAppRingsEntries.h"
#include "settings/apprings/DuziAppTileModel.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitWidget.h"

#include <QImage>

#include <functional>
#include <vector>

namespace vorn {

class VDButton;
class VDToggle;

struct DuziAppTileActions {
    std::function<void(const DuziAppRingsEntry&, bool on)> switchApp;
    std::function<void(const DuziAppRingsEntry&)> more;
    std::function<void(const DuziAppRingsEntry&)> setUp;
    std::function<void(const DuziAppRingsEntry&)> edit;
};

class DuziAppTileView : public KitWidget {
public:
    static constexpr double minimumHeight = 112;

    DuziAppTileView(DuziAppRingsEntry entry, DuziAppTileModel model, bool highlighted, DuziAppTileActions actions,
                    QWidget* parent = nullptr);

    static constexpr double hotSeconds = 0.14;
    static constexpr double outlineSeconds = 0.25;
    static constexpr double hotScale = 1.012;

    // The app's state now; the light and the outline move to it.
    void setState(DuziAppRingsEntry entry, DuziAppTileModel model, bool highlighted);

    const DuziAppRingsEntry& entry() const { return entry_; }
    const DuziAppTileModel& model() const { return model_; }
    bool hot() const { return hovering() || highlighted_; }
    // How lit the tile is drawn now, 0 to 1, and how strong the outline is.
    double hotAmount() const;
    double outlineAmount() const;
    VDToggle* toggle() const { return switch_; }
    // How many times the still part (surface, icon, texts, and the border at rest) was painted.
    int stillPaints() const { return stillPaints_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hoverChanged() override;

private:
    void place();
    void placeButton();
    void animateLight();
    void paintStill(QPainter& painter, const KitEnvironment& env);
    void drawWell(QPainter& painter, const KitEnvironment& env) const;
    void paintBorder(QPainter& painter, bool dark, double hot) const;

    DuziAppRingsEntry entry_;
    DuziAppTileModel model_;
    bool highlighted_;
    DuziAppTileActions actions_;
    VDToggle* switch_ = nullptr;
    bool switchShowsOn_ = false;
    QWidget* more_ = nullptr;
    VDButton* button_ = nullptr;
    KitAnimator* animator_ = nullptr;
    Animated<double> hot_{0};
    Animated<double> outline_{0};
    QImage still_;
    std::vector<double> stillKey_;
    int stillPaints_ = 0;
};

} // namespace vorn
