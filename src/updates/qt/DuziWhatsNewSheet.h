#pragma once
// The what's-new sheet: a floating glass card 460 wide with a header (the situation's symbol, the
// brand and version, what happened and the notes' date), the notes as titled cards of rows in a
// scrolling area between 60 and 330 high, and the foot's buttons ("Done", "Continue", or "Not Now"
// and "Update to …"). Return presses the foot's main button, Escape closes in every situation.

#include "base/Subscription.h"
#include "kit/qt/KitWidget.h"
#include "updates/DuziWhatsNewModel.h"

#include <functional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace vorn {

class DuziUpdater;
class Scheduler;

class DuziWhatsNewSheet : public KitWidget {
public:
    static constexpr double kWidth = 460;

    DuziWhatsNewSheet(DuziWhatsNewAsk ask, DuziUpdater& updater, const DuziReleaseNotesStore& notes, std::function<void()> onClose,
                      Scheduler* scheduler = nullptr, QWidget* parent = nullptr);

    const DuziWhatsNewModel& model() const { return model_; }
    // The foot's buttons as shown, left to right.
    std::vector<QWidget*> footButtons() const { return foot_; }
    double notesAreaHeight() const;
    QSize sizeHint() const override;
    // "12 Dec 2026" style in the user's locale, as the header writes the notes' date.
    static QString dateText(double secondsSince1970);
    // How far the entrance has come, 0 to 1: the header and the notes rise into place as they fade
    // in, the foot only fades. It starts each time the sheet comes on screen.
    double entrance() const;
    // Brings the entrance to the animation clock's present (the header repaints on its own; the
    // notes and the foot are widgets of their own).
    void syncEntrance();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillNotes();
    void fillFoot();
    void pressDefault();
    bool applyEntrance(double now);
    void placeNotes();
    double headerHeight() const;
    double footHeight() const;

    DuziWhatsNewModel model_;
    DuziUpdater& updater_;
    std::function<void()> onClose_;
    QScrollArea* scroll_;
    QWidget* column_;
    QVBoxLayout* layout_;
    std::vector<QWidget*> foot_;
    std::function<void()> defaultAction_;
    std::vector<Subscription> subscriptions_;
    std::vector<DuziWhatsNewButton> shownFoot_;
    std::optional<DuziReleaseNotesStore::Notes> shownNotes_;
    Animated<double> appeared_{0.0};
};

} // namespace vorn
