#include "settings/opening/qt/DuziOpeningShortcutCard.h"

#include "kit/ContentScale.h"
#include "kit/SearchAnchorId.h"
#include "kit/DuziSearchJump.h"
#include "kit/qt/DuziCard.h"
#include "kit/qt/DuziKitLabel.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/TourTargets.h"
#include "settings/opening/qt/DuziGroupMenu.h"
#include "settings/opening/qt/DuziShortcutRowView.h"
#include "settings/root/DuziSettingsView.h"
#include "settings/search/qt/DuziFreeGlowView.h"

#include <QHBoxLayout>
#include <QPointer>

#include <cmath>

namespace vorn {

namespace {

constexpr double shortcutColumnSpacing = 14;
constexpr double shortcutCaptionLimit = 495;

} // namespace

DuziOpeningShortcutCard::DuziOpeningShortcutCard(Services services, QWidget* parent)
    : KitWidget(parent), services_(services), cards_(services.host, services.view)
{
    setAccessibleName("How a ring opens");
    QPointer<DuziOpeningShortcutCard> self(this);
    hostChanges_ = services_.host.revision().subscribe([self](std::uint64_t) {
        if (self) self->scheduleRebuild();
    });
    viewChanges_ = services_.view.revision().subscribe([self](unsigned) {
        if (self) self->scheduleRebuild();
    });
    rebuild();
}

DuziOpeningShortcutCard::~DuziOpeningShortcutCard() { anchors_.set(services_.jump, false); }

void DuziOpeningShortcutCard::scheduleRebuild() { rebuildLater_.request(); }

void DuziOpeningShortcutCard::rebuild()
{
    const DuziGroup ring = cards_.selected();
    // Fresh rows for another ring; the same ring keeps its rows, and a recording in them.
    if (!rows_[0] || rows_[0]->group().id != ring.id) {
        for (DuziShortcutRowRole role : allShortcutRowRoles) {
            auto& slot = rows_[static_cast<std::size_t>(role)];
            slot = std::make_unique<DuziShortcutRowModel>(services_.host, services_.monitors, ring, role);
            slot->setStateChanged([this] { scheduleRebuild(); });
        }
    }

    delete header_;
    delete card_;

    header_ = new KitWidget(this);
    auto* line = new QHBoxLayout(header_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(static_cast<int>(std::lround(toPixels(10))));
    line->addWidget(new DuziKitLabel(DuziOpeningCards::headerText, shownAs(12), 400, 178, 106), 0, Qt::AlignVCenter);
    auto* menu = new DuziGroupMenu(cards_.menu(), services_.prompts);
    // The ring menu tells what opens the ring: a search for "Opens with" is brought to it and lights it.
    menu->setProperty("vornAnchors", QStringList{QString::fromStdString(rowAnchorId(opensWithKey))});
    line->addWidget(menu, 0, Qt::AlignVCenter);
    if (const auto note = cards_.suspendedNote())
        line->addWidget(new DuziKitLabel(QString::fromStdString(*note), shownAs(12), 400, 178, 106), 0, Qt::AlignVCenter);
    line->addStretch(1);

    card_ = new DuziCard(this);
    card_->environmentValues().captionLimit = shortcutCaptionLimit;
    for (DuziShortcutRowRole role : allShortcutRowRoles) {
        if (role != DuziShortcutRowRole::automatic) card_->addDivider();
        auto* view = new DuziShortcutRowView(row(role), this, card_);
        view->setSearchJump(services_.jump);
        rowViews_[static_cast<std::size_t>(role)] = view;
        card_->addRow(view);
    }
    card_->addDivider();
    DuziOpeningHost& host = services_.host;
    activation_ = new DuziSegmentedPicker(
        Binding<int>{[&host] { return static_cast<int>(host.configuration().activation); },
                     [&host](int choice) {
                         host.editConfiguration([choice](DuziConfiguration& configuration) {
                             configuration.activation = static_cast<DuziActivation>(choice);
                         });
                     }},
        {"Release", "Click"});
    activation_->setAccessibleName("Open with the shortcut");
    auto* activationRow = new DuziRow("Open with the shortcut", QString("A short tap always leaves the ring up for a click, either way."),
                                      activation_, card_);
    activationRow->setMinWrappedWords(240);
    activationRow->setSearchJump(services_.jump);
    card_->addRow(activationRow);
    markTourTarget(card_, {"opensCard", 24, {0, 0}});

    header_->show();
    card_->show();
    new DuziFreeGlowView(menu, {rowAnchorId(opensWithKey), toContent(menu->sizeHint().height()) / 2, 6}, services_.view.glow(),
                         [this] { return environment().dark; });
    layoutParts();
    updateGeometry();
}

double DuziOpeningShortcutCard::headerHeight(double) const
{
    return header_ ? toContent(header_->sizeHint().height()) : 0;
}

int DuziOpeningShortcutCard::heightForWidth(int width) const
{
    const double w = toContent(width);
    const double height = headerHeight(w) + shortcutColumnSpacing + (card_ ? card_->heightFor(w) : 0);
    return static_cast<int>(std::ceil(toPixels(height)));
}

QSize DuziOpeningShortcutCard::sizeHint() const
{
    const int width = std::max(this->width(), static_cast<int>(toPixels(560)));
    return QSize(width, heightForWidth(width));
}

void DuziOpeningShortcutCard::layoutParts()
{
    if (!header_ || !card_) return;
    const double w = toContent(width());
    const double headerH = headerHeight(w);
    header_->setGeometry(0, 0, width(), static_cast<int>(std::ceil(toPixels(headerH))));
    const double cardH = card_->heightFor(w);
    card_->setGeometry(0, static_cast<int>(std::lround(toPixels(headerH + shortcutColumnSpacing))), width(),
                       static_cast<int>(std::ceil(toPixels(cardH))));
}

void DuziOpeningShortcutCard::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    layoutParts();
}

void DuziOpeningShortcutCard::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    anchors_.set(services_.jump, true);
}

void DuziOpeningShortcutCard::hideEvent(QHideEvent* event)
{
    // Keys typed after the sub-tab is left reach the window as usual.
    for (auto& model : rows_)
        if (model) model->stopRecording();
    anchors_.set(services_.jump, false);
    KitWidget::hideEvent(event);
}

} // namespace vorn
