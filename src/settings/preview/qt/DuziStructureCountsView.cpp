#include "settings/preview/qt/DuziStructureCountsView.h"

#include "settings/kit/ContentScale.h"
#include "settings/kit/qt/DuziCountStepper.h"

#include <QHBoxLayout>
#include <QTimer>

#include <cmath>

namespace vorn {

DuziStructureCountsView::DuziStructureCountsView(std::function<DuziStructureCounts()> counts, QWidget* parent)
    : KitWidget(parent), counts_(std::move(counts))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

DuziCountStepper* DuziStructureCountsView::make(const DuziCountStepperSpec& spec)
{
    Binding<int> value = spec.value;
    // A step changes the ring; the row then follows it.
    value.set = [this, set = spec.value.set](int next) {
        if (set) set(next);
        if (rebuildQueued_) return;
        rebuildQueued_ = true;
        QTimer::singleShot(0, this, [this] { rebuild(); });
    };
    auto* stepper = new DuziCountStepper(value, spec.lower, spec.upper, this);
    stepper->setTitle(QString::fromStdString(spec.title));
    stepper->setValueText(QString::fromStdString(spec.valueText));
    stepper->setCompact(spec.compact);
    stepper->setLocked(spec.locked);
    stepper->setReadingWidth(spec.readingWidth);
    stepper->setFillsWidth(spec.fillsWidth);
    stepper->setGlassPill(spec.glassPill);
    return stepper;
}

void DuziStructureCountsView::rebuild()
{
    rebuildQueued_ = false;
    auto* row = static_cast<QHBoxLayout*>(layout());
    for (DuziCountStepper* stepper : steppers_) stepper->deleteLater();
    steppers_.clear();
    while (QLayoutItem* item = row->takeAt(0)) delete item;

    const DuziStructureCounts counts = counts_ ? counts_() : DuziStructureCounts{};
    const bool spread = counts.part == DuziStructureCounts::Part::row && counts.spreadTo;
    row->setSpacing(static_cast<int>(std::lround(toPixels(counts.spacing()))));
    if (counts.part != DuziStructureCounts::Part::slots) steppers_.push_back(make(counts.layerStepper()));
    if (counts.part != DuziStructureCounts::Part::layers)
        for (std::size_t i = 0; i < counts.slotCounts.size(); ++i) steppers_.push_back(make(counts.slotStepper(i, spread)));
    if (!spread) row->addStretch(1);
    for (DuziCountStepper* stepper : steppers_) {
        row->addWidget(stepper, spread && stepper != steppers_.front() ? 1 : 0);
        // Shown now, not a turn later as the layout would: the card measures the row right after a
        // rebuild, and a row of counters still hidden measures nothing.
        stepper->show();
    }
    if (!spread) row->addStretch(1);
    // Spread over the given width; otherwise at the counters' own widths, centred in what is offered.
    if (spread) setFixedWidth(static_cast<int>(std::lround(toPixels(*counts.spreadTo))));
    else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
    updateGeometry();
}

} // namespace vorn
