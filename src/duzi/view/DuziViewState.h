#pragma once
// The 26 states of a ring view, kept by the host for the view's place (the panel window, the settings
// preview) so that they survive every new DuziView value and go only when the host removes the view.
// Values that move over time are Animated: a state changed inside an animation moves towards its new
// value, one changed without animation jumps. Staged steps (the fan's clock, the preview's replays)
// run over the host's scheduler under a generation that a newer event supersedes.
//
// The state also remembers the view value and colour scheme it last saw, so its handlers and delayed
// steps read the current inputs and callbacks, and it records the transaction of the last change of
// the arrival phase so the ring's and the seats' poses travel with it. Main thread only.

#include "duzi/designs/DuziPose.h"
#include "duzi/panel/DuziArrivalPhase.h"
#include "duzi/view/DuziCaptionMemory.h"
#include "duzi/view/DuziLevelMap.h"
#include "duzi/view/DuziPoseAnimation.h"
#include "duzi/view/DuziStillBody.h"
#include "duzi/view/DuziTickingPieces.h"
#include "duzi/view/DuziView.h"
#include "duzi/view/DuziViewServices.h"
#include "toolkit/animation/Animated.h"
#include "toolkit/animation/GenerationSteps.h"
#include "toolkit/animation/Transaction.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

// The fan item hovered in the settings preview, one object for the life of a view.
struct DuziPreviewFanHover {
    std::optional<int> item;
};

class DuziViewState {
public:
    explicit DuziViewState(DuziViewServices services);
    DuziViewState(const DuziViewState&) = delete;
    DuziViewState& operator=(const DuziViewState&) = delete;

    // The states, in the order the view declares them.
    bool hasAppeared = false;
    bool arrivalSettled = false;
    bool lightBackdrop = false;
    std::optional<DuziSlotIndex> previewHover;
    bool previewCentreHover = false;
    std::shared_ptr<DuziPreviewFanHover> fanHover = std::make_shared<DuziPreviewFanHover>();
    std::optional<DuziSlotIndex> previewFanParent;
    std::int64_t previewPlayToken = 0;
    std::optional<Vec2> dragPoint;
    Animated<double> dragLift{0};
    bool dropping = false;
    std::optional<DuziSlotIndex> dwellSeat;
    std::optional<TimerHandle> dwellTask;
    std::optional<DuziSlotIndex> dragging;
    std::optional<DuziSlotIndex> dragTarget;
    std::int64_t dragGeneration = 0; // counts drags, so a settling drop never clears a newer drag
    DuziArrivalPhase previewPhase = DuziArrivalPhase::shown;
    Animated<double> sigT{0};
    Animated<double> sigC{0};
    std::optional<DuziExpansion> fanShown;
    Animated<double> fanT{0};
    Animated<double> fanC{0};
    std::int64_t fanGeneration = 0;
    bool fanReversing = false;
    bool previewSigPlaying = false;
    std::optional<DuziThemeKind> previewSigTheme;
    Animated<double> previewFade{1};

    // The ring's and the seats' poses as drawn, retargeted by the body.
    Animated<DuziPose> ringPose{DuziPose::shown()};
    std::map<std::string, Animated<DuziPose>> seatPoses;
    DuziLevelMap levels; // small animated levels keyed by their role

    // The transaction that the next retargeting of poses runs under (the last phase change), and when.
    struct PhaseChange {
        Transaction transaction;
        double at = 0;
    };
    std::optional<PhaseChange> phaseChange;
    // Whether any frame was built: the opening moves from the hidden looks the first one leaves behind.
    bool framesBuilt = false;
    // Records `transaction` as the one the poses travel with, from now.
    void changePhase(const Transaction& transaction);

    const DuziViewServices& services() const { return services_; }
    Scheduler& scheduler() const { return services_.scheduler; }
    // The design's pieces, through the recorder of the redraws their drawings ask for.
    DuziDesignPieces& pieces() const { return ticking_; }
    DuziTickingPieces& pieceTicks() const { return ticking_; }
    GenerationSteps& fanSteps() { return fanSteps_; }
    GenerationSteps& replaySteps() { return replaySteps_; }
    // Steps that no newer event cancels (but that never outlive the state).
    GenerationSteps& plainSteps() { return plainSteps_; }
    DuziDesignStore& designStore() { return designStore_; }
    double now() const;

    // The inputs and colour scheme last seen; none before the first view.
    const std::optional<DuziView>& view() const { return view_; }
    DuziColourScheme colourScheme() const { return scheme_; }
    void setColourScheme(DuziColourScheme scheme) { scheme_ = scheme; }
    bool hasView() const { return view_.has_value(); }
    // Takes a new view value; the caller (DuziViewHandlers::update) runs the change handlers.
    std::optional<DuziView> exchangeView(DuziView view);

    // Called after every change a handler or a step makes, so the host draws again.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    void changed() const
    {
        if (onChange_) onChange_();
    }

    bool appeared = false; // the appear handlers have run
    bool renaming = false; // the preview's rename field stands over the caption (which then shows no text)
    DuziCaptionMemory caption;
    std::optional<DuziSlotIndex> reportedFanParent; // what onPreviewFan was last told
    std::optional<Box> reportedFanReach;            // what onPreviewFanReach was last told
    DuziStillBody stillBody;                        // whether the ring body is kept as one picture
    // What the last frame was built with, when a tick may draw only its pieces that move by the clock:
    // the environment given (clocks aside), the one its pieces drew in, and the ring's own steady schedule.
    struct TickBasis {
        DuziDesignEnvironment given;
        DuziDesignEnvironment drawn;
        std::optional<double> own;
    };
    std::optional<TickBasis> tickBasis;

private:
    DuziViewServices services_;
    mutable DuziTickingPieces ticking_{services_.pieces};
    GenerationSteps fanSteps_;
    GenerationSteps replaySteps_;
    GenerationSteps plainSteps_;
    DuziDesignStore designStore_;
    std::optional<DuziView> view_;
    DuziColourScheme scheme_ = DuziColourScheme::dark;
    std::function<void()> onChange_;
};

} // namespace vorn
