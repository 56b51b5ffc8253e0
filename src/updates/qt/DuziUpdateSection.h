#pragma once
// The About page's update row: a badge that shows what the updater is doing, with the one or two
// actions that fit ("Check Again", "Cancel check", "Update", "Cancel download", "Later" and
// "Relaunch", "Try Again", what's new), and for a few seconds a line under it that says why an update
// failed or why updates are off. It draws DuziUpdateSectionModel's row and hands every press back to
// it; the model asks the updater.

#include "kit/qt/KitWidget.h"
#include "updates/DuziUpdateSectionModel.h"

#include <QPixmap>

#include <memory>
#include <vector>

class QTimer;

namespace vorn {

class VornBadgeSurface;
class VornSegmentedBar;

class DuziUpdateSection : public KitWidget {
public:
    static constexpr double kRowHeight = 36;
    static constexpr double kExplanationTop = 46;
    static constexpr double kExplanationWidth = 310;

    DuziUpdateSection(DuziUpdater& updater, Scheduler& scheduler, std::string appVersion,
                      std::function<void(DuziWhatsNewAsk)> presentWhatsNew, QWidget* parent = nullptr);
    ~DuziUpdateSection() override;

    DuziUpdateSectionModel& model() { return *model_; }
    const DuziUpdateRowModel& shownRow() const { return row_; }
    // The badge in the section's content units.
    QRectF badgeRect() const { return badge_; }
    void setReduceMotion(bool reduce);
    // The row as drawn now, without waiting for the next turn of the event loop; also brings the
    // row's fade to the animation clock's present.
    void syncNow();
    // The badge's width as drawn now: it springs from the old row's width to the new one's when the
    // updater's state changes.
    double shownBadgeWidth() const;
    // How far the new row has faded in (1 when no change is under way); the old row fades out as
    // 1 minus this.
    double rowOpacity() const;
    bool leavingRowShown() const { return !leaving_.isNull(); }
    // How much of the line under the badge shows now, 0 to 1.
    double explanationOpacity() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Piece {
        QWidget* widget = nullptr;
        QString text;
        QString symbol;
        double symbolSize = 0;
        double symbolOpacity = 1;
        bool secondary = false;
        bool tertiary = false;
        bool bold = false;
        bool monospaced = false;
        bool spinner = false;
        double width = 0;
        double leading = 0; // a negative padding reaches into the row's own
        double x = 0;
        bool group = false; // one of the buttons at the end
    };

    void rebuild();
    void layoutRow();
    void updateInPlace();
    // Starts the change of row after a new state: the old row, kept as a picture, fades out where it
    // stood while the new one fades in and the badge springs to its width.
    void beginRowChange(QPixmap leaving, double fromWidth);
    void endRowChange();
    // Carries the fade to the buttons (they paint themselves, so each wears an opacity effect
    // until the change ends); false once the change has ended.
    bool applyRowChange(double now);
    QPixmap pictureOfRow();
    QWidget* makeButton(const DuziUpdateButtonModel& button);

    std::unique_ptr<DuziUpdateSectionModel> model_;
    DuziUpdateRowModel row_;
    bool built_ = false;
    bool reduceMotion_ = false;
    std::vector<Piece> pieces_;
    QRectF badge_;
    VornBadgeSurface* surface_;
    VornSegmentedBar* bar_ = nullptr;
    QTimer* spin_;
    Animated<double> explanation_{0.0};
    std::string shownKey_;
    Animated<double> badgeWidth_{0.0};
    Animated<double> rowIn_{1.0};
    QPixmap leaving_;
    bool picturing_ = false;
    std::string explanationText_;
    Subscription revision_;
    bool queued_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
