#pragma once
// The preview card of the rings page: the desktop picture on a rounded plate, the edited ring drawn
// live over it by the ring view in preview mode (fitted to the card, shrunk while an open fan needs
// the room), the layer and seat counters along its top, and along its bottom the undo and redo
// buttons, the strip of rings and apps, and the "Removed | Undo" toast; the page's captions under
// the counters, and a note over the faded ring while there are no rings. The card stays hidden
// until the picture is ready, 2 s at the most.

#include "settings/preview/DuziAppSwitcher.h"
#include "settings/preview/DuziCardReveal.h"
#include "settings/preview/DuziChipMenus.h"
#include "settings/preview/DuziFillOffers.h"
#include "settings/preview/DuziPreviewEdits.h"
#include "settings/preview/DuziPreviewFit.h"
#include "settings/preview/DuziRemovedToast.h"
#include "settings/preview/DuziStripRingActions.h"

#include "toolkit/animation/Animated.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>

namespace vorn {

class DuziDesignPieces;
class DuziDesktopBackdrop;
class DuziEditHistory;
class DuziPreviewCardLayer;
class DuziPreviewPill;
class DuziPreviewSeatKeys;
class DuziPromptCenter;
class KitAnimator;
class DuziRemovedToastView;
class DuziRingEditingHost;
class DuziRingOperations;
class DuziSettingsView;
class DuziStructureCountsView;
class DuziSwitcherStripView;
class DuziViewWidget;
class DuziWallpaperCache;
class VDButton;

struct DuziPreviewCardServices {
    DuziSettingsView& view;
    DuziRingOperations& operations;
    DuziRingEditingHost& editing;
    DuziEditHistory& history;
    DuziSwitcherHost& switcher;
    DuziDesignPieces& pieces;
    // The window's prompts when one is due; none: no menus, renames in place.
    std::function<DuziPromptCenter*()> prompts;
    // None: the bare plate, shown at once.
    DuziWallpaperCache* wallpaper = nullptr;
    // The desktop's own scheme, which the ring follows whatever the window's look.
    std::function<bool()> systemIsDark = [] { return true; };
    // Opens the symbol choice for a ring.
    std::function<void(const Uuid&)> chooseSymbol;
    // The App rings page's dialogs for an app chip's menu.
    DuziAppChipActions appActions;
    // Opens the sheet that fills the apps' copies of a main ring. None: the offer shows no button.
    std::function<void(const Uuid& duziID)> openFillSheet;
};

class DuziPreviewCard final : public QWidget {
public:
    explicit DuziPreviewCard(DuziPreviewCardServices services, QWidget* parent = nullptr);
    ~DuziPreviewCard() override;

    // Builds the ring view's value again from the edited ring.
    void refresh();
    // The slot-editing tab: undo and redo, the counters, the hint and the offers show only there.
    void setInteractive(bool interactive);
    // The page's captions, drawn under the counters while a ring of one layer is shown.
    void setCaptions(std::optional<std::string> caption, std::string secondCaption);
    QLabel* captionLabel() const { return captionLabels_[0]; }
    QLabel* secondCaptionLabel() const { return captionLabels_[1]; }
    // "You have no rings…" over the faded ring, while there are none.
    QLabel* emptyNote() const { return emptyNote_; }

    DuziViewWidget* ringView() const { return ring_; }
    // The keyboard on the ring's seats.
    DuziPreviewSeatKeys* seatKeys() const { return seatKeys_; }
    DuziSwitcherStripView* strip() const { return strip_; }
    DuziStructureCountsView* counts() const { return counts_; }
    DuziRemovedToastView* toastView() const { return toastView_; }
    VDButton* undoButton() const { return undo_; }
    VDButton* redoButton() const { return redo_; }
    // Each present only while it is due (and the card is interactive).
    DuziPreviewPill* hintPill() const { return hint_; }
    DuziPreviewPill* offerPill() const { return offer_; }
    DuziPreviewPill* notePill() const { return note_; }
    // How far the toast has come in (0 out of sight below, 1 in place).
    double toastAmount() const;
    DuziAppSwitcher& switcher() { return *switcher_; }
    DuziRemovedToast& toast() { return *toast_; }
    bool revealed() const { return !reveal_ || reveal_->visible(); }
    // How opaque the card is drawn now (it fades in once revealed).
    double shownOpacity() const;
    // The fit an open fan asks for, and the one drawn now on its way there.
    double fanFit() const { return fanFit_->value(); }
    double shownFit() const;
    // The zoom below the least drawing scale as drawn now, easing to a new one.
    double shownZoom() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The search anchors the card registers while it is shown.
    inline static const std::string kCardAnchors[2] = {"row:Remove this ring", "row:Removed from the ring"};
    void forgetAnchors();
    void place();
    void fadeIn();
    void updateHistoryButtons();
    void undoOrRedo(bool redo);
    void updatePills();
    // The ring view's value from the edited ring at the fit drawn now.
    void rebuildRing();
    void fitChanged();
    // Draws the ring again each frame while the fit or the zoom moves.
    void animateRing();
    void placePills();
    void placeTexts();
    void moveToast(bool shown);
    // The card's own pixels, under its children.
    void paintPlate(QPainter& painter) const;

    DuziPreviewCardServices services_;
    std::unique_ptr<DuziRemovedToast> toast_;
    std::unique_ptr<DuziPreviewFanFit> fanFit_;
    std::unique_ptr<DuziPreviewEdits> edits_;
    std::unique_ptr<DuziAppSwitcher> switcher_;
    std::unique_ptr<DuziStripRingActions> ringActions_;
    bool anchorsShown_ = false;
    std::unique_ptr<DuziCardReveal> reveal_;
    DuziDesktopBackdrop* backdrop_ = nullptr;
    DuziPreviewCardLayer* shades_ = nullptr;
    DuziPreviewCardLayer* outline_ = nullptr;
    DuziViewWidget* ring_ = nullptr;
    DuziPreviewSeatKeys* seatKeys_ = nullptr;
    std::unique_ptr<class DuziPreviewGlass> glass_; // the picture behind the ring for its glass
    std::unique_ptr<class DuziPreviewGround> ground_; // what lies beneath the ring, which it paints
    DuziStructureCountsView* counts_ = nullptr;
    DuziSwitcherStripView* strip_ = nullptr;
    DuziRemovedToastView* toastView_ = nullptr;
    VDButton* undo_ = nullptr;
    VDButton* redo_ = nullptr;
    DuziPreviewPill* hint_ = nullptr;
    DuziPreviewPill* offer_ = nullptr;
    DuziPreviewPill* note_ = nullptr;
    QLabel* captionLabels_[2] = {nullptr, nullptr};
    QLabel* emptyNote_ = nullptr;
    std::optional<std::string> caption_;
    std::string secondCaption_;
    KitAnimator* animator_ = nullptr;
    Animated<double> toastAmount_{0.0};
    Animated<double> shownFit_{1.0};
    Animated<double> shownZoom_{1.0};
    std::optional<std::size_t> zoomLayers_; // the layers the zoom was last worked out for
    bool ringMoving_ = false;
    bool toastShown_ = false;
    bool toastHidesAtOnce_ = false;
    bool interactive_ = true;
    DuziPreviewScale scale_;
    double frameSide_ = 0;
    bool fanOpen_ = false;
    std::optional<QPointF> pressAt_;
    std::vector<Subscription> watches_;
    Subscription frontWatch_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
