#include "settings/look/qt/DuziEffectsPageView.h"

#include "kit/ContentScale.h"
#include "kit/SearchAnchorId.h"
#include "kit/qt/DuziCard.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/TourTargets.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VDFineTune.h"
#include "kit/qt/VDToggle.h"
#include "settings/look/DuziEffectsRules.h"
#include "settings/look/qt/DuziFineTuneCard.h"
#include "settings/look/qt/DuziLookContext.h"
#include "settings/root/DuziSettingsController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace vorn {

namespace {

QString text(std::string_view words) { return QString::fromUtf8(words.data(), static_cast<int>(words.size())); }

// The card of the roles folded under "More motions", as tall as its rows.
class DuziMoreMotions : public DuziCard {
public:
    using DuziCard::DuziCard;
    QSize sizeHint() const override
    {
        const int width = parentWidget() ? parentWidget()->width() : pixels(380, 0).width();
        return QSize(width, static_cast<int>(std::ceil(toPixels(heightFor(toContent(width))))));
    }
};

} // namespace

DuziEffectsPageView::DuziEffectsPageView(DuziSettingsController& controller, int subTab, std::function<QWidget*(QWidget*)> soundBlock,
                                         DuziSearchJump* jump, DuziSearchGlowState* glow, QWidget* parent)
    : KitWidget(parent), controller_(controller)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (subTab == 1) {
        if (soundBlock) sound_ = soundBlock(this);
        // The sounds block names its own search anchors ("Sound" among them).
        return;
    }
    DuziSettingsController* edit = &controller_;
    auto makeRow = [jump](const QString& title, const QString& caption, QWidget* control) {
        auto* row = new DuziRow(title, caption, control);
        row->setMinWrappedWords(240);
        if (jump) row->setSearchJump(jump);
        return row;
    };
    stack_ = new DuziPageStack(0, this);
    followGroupHeights(stack_, stack_, [this] {
        place();
        updateGeometry();
    });
    auto* card = new DuziCard;
    if (glow) card->setGlowState(glow);
    markTourTarget(card, {"motionCard", 24, {0, 0}});
    setSearchAnchors(card, {sectionAnchorId("What moves")});
    master_ = new VDToggle(Binding<bool>{[edit] { return edit->configuration().value().motion.enabled; },
                                         [edit](bool on) { DuziEffectsRules::setMotionEnabled(*edit, on); }});
    master_->setAccessibleName("Animation");
    card->addRow(makeRow("Animation", "Off means nothing moves anywhere. The ring is simply there.", master_));
    const std::vector<DuziMotionRole> roles = DuziEffectsRules::roles();
    auto roleRow = [this, edit, makeRow](DuziMotionRole role) {
        auto* toggle = new VDToggle(Binding<bool>{[edit, role] { return edit->configuration().value().motion.animation(role).isOn; },
                                                  [edit, role](bool on) { DuziEffectsRules::setMotionRole(*edit, role, on); }});
        const QString title = text(DuziEffectsRules::roleTitle(role));
        toggle->setAccessibleName(title);
        roles_.push_back(toggle);
        DuziRow* row = makeRow(title, text(DuziEffectsRules::roleCaption(role)), toggle);
        row->setEnabled(edit->configuration().value().motion.enabled);
        roleRows_.push_back(row);
        return row;
    };
    const std::size_t inCard = std::min(roles.size(), DuziEffectsRules::kRolesInCard);
    for (std::size_t i = 0; i < inCard; ++i) {
        card->addDivider();
        card->addRow(roleRow(roles[i]));
    }
    stack_->add(card);
    if (roles.size() > DuziEffectsRules::kRolesInCard) {
        std::vector<std::string> holds;
        for (std::size_t i = inCard; i < roles.size(); ++i) holds.emplace_back(DuziEffectsRules::roleTitle(roles[i]));
        auto* more = new VDFineTune(
            "More motions", holds,
            [roles, inCard, glow, roleRow](QWidget* parent) -> QWidget* {
                auto* rows = new DuziMoreMotions(parent);
                if (glow) rows->setGlowState(glow);
                for (std::size_t i = inCard; i < roles.size(); ++i) {
                    if (i > inCard) rows->addDivider();
                    rows->addRow(roleRow(roles[i]));
                }
                return rows;
            },
            jump);
        stack_->add(more, [more](double width) { return more->heightFor(width); });
    }
    buttons_ = new KitWidget(this);
    auto* line = new QHBoxLayout(buttons_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(static_cast<int>(toPixels(8)));
    allOff_ = new VDButton(VDButton::Style::quiet, "Turn them all off");
    allOff_->setAccessibleName("Turn them all off");
    allOff_->setAction([edit] { DuziEffectsRules::turnAllMotionsOff(*edit); });
    standard_ = new VDButton(VDButton::Style::quiet, "Back to the design");
    standard_->setAccessibleName("Back to the design");
    standard_->setAction([edit] { DuziEffectsRules::restoreStandardMotion(*edit); });
    line->addWidget(allOff_);
    line->addWidget(standard_);
    line->addStretch(1);
    setSearchAnchors(buttons_, {rowAnchorId("Turn all animations off")});
    watch_ = controller_.configuration().subscribe([this, alive = std::weak_ptr<bool>(alive_)](const DuziConfiguration&) {
        QTimer::singleShot(0, this, [this, alive] {
            if (!alive.expired()) refresh();
        });
    });
}

DuziEffectsPageView::~DuziEffectsPageView() { *alive_ = false; }

void DuziEffectsPageView::refresh()
{
    if (!master_) return;
    const bool on = controller_.configuration().value().motion.enabled;
    master_->refresh();
    // Rows folded away are rebuilt when they open; only the ones alive are refreshed.
    for (std::size_t i = 0; i < roles_.size(); ++i) {
        if (!roles_[i] || !roleRows_[i]) continue;
        roles_[i]->refresh();
        roleRows_[i]->setEnabled(on);
    }
}

std::vector<VDToggle*> DuziEffectsPageView::roleSwitches() const
{
    std::vector<VDToggle*> out;
    for (const QPointer<VDToggle>& toggle : roles_)
        if (toggle) out.push_back(toggle);
    return out;
}

double DuziEffectsPageView::heightFor(double width) const
{
    if (sound_) {
        if (auto* stack = dynamic_cast<DuziPageStack*>(sound_)) return stack->heightFor(width);
        if (const int height = sound_->heightForWidth(static_cast<int>(toPixels(width))); height > 0) return toContent(height);
        return toContent(sound_->sizeHint().height());
    }
    if (!stack_) return 0;
    const double content = stack_->heightFor(width) + 14 + toContent(buttons_->sizeHint().height());
    return std::max(content, kMinimumHeight);
}

int DuziEffectsPageView::heightForWidth(int width) const
{
    return static_cast<int>(std::ceil(toPixels(heightFor(toContent(width)))));
}

QSize DuziEffectsPageView::sizeHint() const
{
    const int width = std::max(this->width(), pixels(560, 0).width());
    return QSize(width, heightForWidth(width));
}

void DuziEffectsPageView::place()
{
    if (sound_) {
        sound_->setGeometry(0, 0, width(), std::max(height(), heightForWidth(width())));
        return;
    }
    if (!stack_) return;
    const double width = contentSize().width();
    stack_->setGeometry(0, 0, this->width(), static_cast<int>(std::ceil(toPixels(stack_->heightFor(width)))));
    const QSize buttons = buttons_->sizeHint();
    const int bottom = std::max(height(), heightForWidth(this->width()));
    buttons_->setGeometry(0, bottom - buttons.height(), this->width(), buttons.height());
}

void DuziEffectsPageView::resizeEvent(QResizeEvent*) { place(); }

bool DuziEffectsPageView::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        place();
        updateGeometry();
    }
    return KitWidget::event(event);
}

} // namespace vorn
