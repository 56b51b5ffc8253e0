#include "settings/look/qt/DuziLookColumn.h"

#include "model/DuziMotionSettings.h"
#include "kit/ContentScale.h"
#include "kit/DuziSearchJump.h"
#include "kit/SearchAnchorId.h"
#include "kit/qt/VDButton.h"
#include "settings/look/qt/DuziFineTuneCard.h"
#include "settings/look/qt/DuziLookSections.h"
#include "settings/root/DuziSettingsView.h"
#include "settings/search/qt/DuziFreeGlowView.h"

#include <QEvent>
#include <QTimer>

#include <cmath>

namespace vorn {

namespace {

constexpr double kResetGap = 18;

} // namespace

DuziLookColumn::DuziLookColumn(DuziLookContext context, int section, QWidget* parent)
    : KitWidget(parent), context_(std::move(context)), section_(section >= 0 && section <= 4 ? section : 0)
{
    context_.refreshers = &refreshers_;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (section_ != 4) {
        reset_ = new VDButton(VDButton::Style::quiet, "Reset ring appearance", this);
        reset_->setAccessibleName("Reset ring appearance");
        reset_->setProperty("vornAnchors", QStringList{QString::fromStdString(rowAnchorId("Reset ring appearance"))});
        DuziLookEditor* editor = &context_.editor;
        reset_->setAction([editor] { editor->resetAppearance(); });
        // The button stands outside the cards, so a search that finds it lights a glow of its own.
        if (context_.glow)
            new DuziFreeGlowView(reset_, {rowAnchorId("Reset ring appearance"), 10, 6}, *context_.glow,
                                 [this] { return environment().dark; });
    }
    build();
    // Every change shows a turn later, so a control's own handler never sees itself replaced.
    auto later = [this, alive = std::weak_ptr<bool>(alive_)] {
        QTimer::singleShot(0, this, [this, alive] {
            if (!alive.expired()) refresh();
        });
    };
    watches_.push_back(context_.editor.controller().configuration().subscribe([later](const DuziConfiguration&) { later(); }));
    watches_.push_back(context_.view.revision().subscribe([later](unsigned) { later(); }));
}

DuziLookColumn::~DuziLookColumn() { *alive_ = false; }

std::string DuziLookColumn::shapeKey() const
{
    DuziLookEditor& editor = context_.editor;
    const DuziAppearance a = editor.effectiveAppearance();
    std::string key = context_.view.selectedDuzi().id.toString();
    key += "|" + std::to_string(static_cast<int>(a.theme));
    key += "|" + std::to_string(static_cast<int>(a.palette == DuziPalette::metalV2));
    key += a.liquidGlass ? "f" : "-";
    key += a.trueLiquidGlass ? "l" : "-";
    key += a.showsEdgeFade() ? "e" : "-";
    key += a.namesEverySlot() ? "n" : "-";
    key += a.groupMatchesDuzi ? "g" : "-";
    key += a.hoverLook == DuziHoverLook::prism ? "p" : "-";
    if (section_ == 4) {
        const DuziMotionSettings& motion = editor.configuration().motion;
        key += motion.enabled ? "M" : "m";
        key += motion.tuning(a.theme).isOn ? "T" : "t";
    }
    return key;
}

void DuziLookColumn::build()
{
    refreshers_.clear();
    delete stack_;
    stack_ = new DuziPageStack(14, this);
    followGroupHeights(stack_, stack_, [this] {
        place();
        updateGeometry();
    });
    switch (section_) {
    case 1: addMaterialSection(*stack_, context_); break;
    case 2: addLayoutSection(*stack_, context_); break;
    case 3: addHoverSection(*stack_, context_); break;
    case 4: addAnimationSection(*stack_, context_); break;
    default: addDesignSection(*stack_, context_); break;
    }
    shape_ = shapeKey();
    stack_->show();
    if (isVisible()) {
        announceAnchors(false);
        announceAnchors(true);
    }
    place();
    updateGeometry();
    keepResetLastInTabOrder();
}

void DuziLookColumn::keepResetLastInTabOrder()
{
    if (!reset_) return;
    QWidget* top = window();
    QWidget* last = nullptr;
    for (QWidget* at = top->nextInFocusChain(); at && at != top; at = at->nextInFocusChain())
        if ((at->focusPolicy() & Qt::TabFocus) && stack_->isAncestorOf(at)) last = at;
    if (last) QWidget::setTabOrder(last, reset_);
}

void DuziLookColumn::refresh()
{
    if (shapeKey() != shape_) {
        build();
        return;
    }
    for (const auto& refresh : refreshers_) refresh();
}

double DuziLookColumn::heightFor(double width) const
{
    double height = stack_->heightFor(width);
    if (reset_) height += kResetGap + toContent(reset_->sizeHint().height());
    return std::max(height, kMinimumHeight);
}

int DuziLookColumn::heightForWidth(int width) const
{
    return static_cast<int>(std::ceil(toPixels(heightFor(toContent(width)))));
}

QSize DuziLookColumn::sizeHint() const
{
    const int width = std::max(this->width(), pixels(380, 0).width());
    return QSize(width, heightForWidth(width));
}

void DuziLookColumn::place()
{
    const double width = contentSize().width();
    const double stackHeight = stack_->heightFor(width);
    stack_->setGeometry(0, 0, width > 0 ? this->width() : 0, static_cast<int>(std::ceil(toPixels(stackHeight))));
    if (reset_) {
        const QSize button = reset_->sizeHint();
        const int bottom = std::max(height(), heightForWidth(this->width()));
        reset_->setGeometry(0, bottom - button.height(), button.width(), button.height());
    }
}

void DuziLookColumn::resizeEvent(QResizeEvent*) { place(); }

bool DuziLookColumn::event(QEvent* event)
{
    // A fine-tune group opened or closed: the column grows or shrinks with it.
    if (event->type() == QEvent::LayoutRequest) {
        place();
        updateGeometry();
        keepResetLastInTabOrder(); // an opened group may have made its rows just now
    }
    return KitWidget::event(event);
}

void DuziLookColumn::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    place();
    keepResetLastInTabOrder(); // the column may have been moved into its window after it was built
    announceAnchors(true);
    // The opening plays in the preview when the Animation section comes on screen.
    if (section_ == 4 && !replayed_) {
        replayed_ = true;
        context_.editor.replayPreview(DuziReplayKind::open, DuziLookEditor::kAppearingReplayDelay);
    }
}

void DuziLookColumn::hideEvent(QHideEvent* event)
{
    KitWidget::hideEvent(event);
    announceAnchors(false);
}

void DuziLookColumn::announceAnchors(bool shown)
{
    DuziSearchJump* jump = context_.jump;
    if (!jump) return;
    if (shown) {
        announced_.clear();
        for (QWidget* child : findChildren<QWidget*>())
            for (const QString& anchor : child->property("vornAnchors").toStringList()) announced_.push_back(anchor.toStdString());
        for (const std::string& anchor : announced_) jump->appeared(anchor);
        return;
    }
    for (const std::string& anchor : announced_) jump->disappeared(anchor);
    announced_.clear();
}

} // namespace vorn
