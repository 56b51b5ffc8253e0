#pragma once
// One app on the App rings page: its icon and name, a small switch that takes the app in or out of
// app rings, the state badge, "More" (the tile menu) and "Set up" or "Edit". The tile lights while the
// pointer is over it or while the page highlights its app.

#include "settings/apprings/DuziAppRingsEntries.h"
#include "settings/apprings/DuziAppTileModel.h"
#include "settings/kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class VDButton;

struct DuziAppTileActions {
    std::function<void(bool on)> switchApp;
    std::function<void()> more;
    std::function<void()> setUp;
    std::function<void()> edit;
};

class DuziAppTileView : public KitWidget {
public:
    static constexpr double minimumHeight = 112;

    DuziAppTileView(DuziAppRingsEntry entry, DuziAppTileModel model, bool highlighted, DuziAppTileActions actions,
                    QWidget* parent = nullptr);

    const DuziAppTileModel& model() const { return model_; }
    bool hot() const { return hovering() || highlighted_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    DuziAppRingsEntry entry_;
    DuziAppTileModel model_;
    bool highlighted_;
    DuziAppTileActions actions_;
    QWidget* switch_ = nullptr;
    QWidget* more_ = nullptr;
    VDButton* button_ = nullptr;
};

} // namespace vorn
