#include "settings/opening/qt/DuziButtonRowView.h"

#include "kit/ContentScale.h"
#include "kit/qt/DuziCard.h"
#include "kit/qt/DuziKitLabel.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/TourTargets.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VDToggle.h"
#include "settings/opening/qt/DuziDevicePill.h"
#include "settings/opening/qt/DuziOpeningControls.h"

#include <QPointer>

#include <cmath>

namespace vorn {

namespace {
constexpr double captionLimit = 495;
} // namespace

DuziButtonRowView::DuziButtonRowView(std::shared_ptr<DuziButtonRowModel> model, DuziOpeningHost& host,
                                     DuziSearchJump* jump, QWidget* parent)
    : KitWidget(parent), model_(std::move(model)), host_(host), jump_(jump)
{
    QPointer<DuziButtonRowView> self(this);
    model_->setChanged([self] {
        if (self) self->scheduleRebuild();
    });
    hostChanges_ = host_.revision().subscribe([self](std::uint64_t) {
        if (self) self->scheduleRebuild();
    });
    rebuild();
}

DuziButtonRowView::~DuziButtonRowView()
{
    model_->setChanged({});
    model_->disappear();
}

void DuziButtonRowView::scheduleRebuild() { rebuildLater_.request(); }

DuziRow* DuziButtonRowView::addRow(DuziRow* row)
{
    // A row's caption shows at most two lines: beside a pill and a button there is too little room
    // for the longer notes, so such a row puts its controls under the text instead.
    row->setMinWrappedWords(300);
    row->setSearchJump(jump_);
    card_->addRow(row);
    rows_.push_back(row);
    return row;
}

DuziRow* DuziButtonRowView::roleRow(DuziMouseRole role)
{
    DuziButtonRowModel* model = model_.get();
    auto* controls = new DuziOpeningControls;
    const bool hasButton = model->hasButton(role);
    if (hasButton) controls->add(new DuziDevicePill(QString::fromStdString(model->buttonTitle(role))));
    const QString title = QString::fromStdString(DuziButtonRowModel::roleTitle(role));
    auto* record = DuziOpeningControls::recordButton(QString::fromStdString(model->recordTitle(role)), this,
                                                     [model, role] { model->toggleRecording(role); });
    record->setAccessibleName(QString::fromStdString(model->recordTitle(role)) + " " + title);
    records_.emplace_back(title, record);
    controls->add(record);
    if (hasButton)
        controls->add(DuziOpeningControls::clearButton("Use no mouse button", "Clear " + title, this,
                                                       [model, role] { model->clearButton(role); }));
    return new DuziRow(title, QString::fromStdString(model->roleCaption(role)), controls, card_);
}

DuziRow* DuziButtonRowView::appRow()
{
    DuziButtonRowModel* model = model_.get();
    auto* controls = new DuziOpeningControls;
    const auto input = model->appInputTitle();
    if (input) controls->add(new DuziDevicePill(QString::fromStdString(*input)));
    controls->add(DuziOpeningControls::recordButton(input ? "Change…" : "Set…", this, [model] { model->setAppButton(); }));
    if (input)
        controls->add(DuziOpeningControls::clearButton(
            QString::fromStdString("Use no button for " + model->app()->name + "’s ring"),
            QString::fromStdString("Clear " + model->appTitle()), this, [model] { model->clearAppButton(); }));
    return new DuziRow(QString::fromStdString(model->appTitle()), QString::fromStdString(model->appCaption()), controls, card_);
}

DuziRow* DuziButtonRowView::ratchetRow()
{
    DuziButtonRowModel* model = model_.get();
    auto* controls = new DuziOpeningControls;
    if (model->showsRatchetPill())
        controls->add(new DuziDevicePill(QString::fromStdString(model->buttonTitle(DuziMouseRole::global))));
    if (model->showsRestore())
        controls->add(DuziOpeningControls::recordButton("Restore", this, [model] { model->restoreVendorButton(); }));
    auto* search = DuziOpeningControls::recordButton(QString::fromStdString(model->ratchetSearchTitle()), this,
                                                     [model] { model->toggleRatchetSearch(); });
    search->setAccessibleName(QString::fromStdString(model->ratchetSearchTitle()) + " Ratchet button");
    records_.emplace_back("Ratchet button", search);
    controls->add(search);
    auto* row = new DuziRow("Ratchet button", QString::fromStdString(model->ratchetCaption()), controls, card_);
    row->setToolTip(QString::fromStdString(model->ratchetHelp()));
    return row;
}

void DuziButtonRowView::addMouseFeel()
{
    DuziButtonRowModel* model = model_.get();
    if (model->wheelRatchet()) {
        card_->addDivider();
        auto* picker = new DuziSegmentedPicker(
            Binding<int>{[model] { return model->wheelRatchet().value_or(true) ? 0 : 1; },
                         [model](int choice) { model->wheelFeelChanged(choice == 0 ? DuziWheelFeel::ratchet : DuziWheelFeel::freeSpin); }},
            {"Ratchet", "Free-spin"});
        picker->setAccessibleName("Wheel feel");
        addRow(new DuziRow("Wheel feel", QString("Notched or free-spinning."), picker, card_));
    }
    if (model->smoothScrolling()) {
        card_->addDivider();
        auto* toggle = new VDToggle(Binding<bool>{[model] { return model->smoothScrolling().value_or(false); },
                                                  [model](bool on) { model->smoothScrollingChanged(on); }});
        toggle->setAccessibleName("Smooth scrolling");
        addRow(new DuziRow("Smooth scrolling", QString("Finer scroll steps."), toggle, card_));
    }
    card_->addDivider();
    auto* controls = new DuziOpeningControls;
    if (const auto pill = model->remapPill()) controls->add(new DuziDevicePill(QString::fromStdString(*pill)));
    auto* record = DuziOpeningControls::recordButton(QString::fromStdString(model->middleButtonRecordTitle()), this,
                                                     [model] { model->toggleRemapRecording(); });
    record->setAccessibleName(QString::fromStdString(model->middleButtonRecordTitle()) + " Middle button");
    records_.emplace_back("Middle button", record);
    controls->add(record);
    if (model->remapName())
        controls->add(DuziOpeningControls::clearButton("Use no remapped button", "Clear Middle button", this,
                                                       [model] { model->clearRemap(); }));
    addRow(new DuziRow("Middle button", QString::fromStdString(model->middleButtonCaption()), controls, card_));
    card_->addDivider();
    auto* open = new VDButton(VDButton::Style::quiet, "Open Mouse Settings…");
    DuziOpeningHost* host = &host_;
    open->setAction([host] { host->openMouseSettings(); });
    addRow(new DuziRow("Scroll speed", QString::fromStdString(model->scrollSpeedCaption()), open, card_));
}

DuziRow* DuziButtonRowView::permissionRow()
{
    const auto notes = model_->permissionNotes();
    QString caption;
    for (const std::string& note : notes) caption += (caption.isEmpty() ? "" : "\n") + QString::fromStdString(note);
    auto* controls = new DuziOpeningControls;
    DuziOpeningHost* host = &host_;
    if (!host_.isTrustedForInput()) {
        auto* allow = new VDButton(VDButton::Style::quiet, "Allow Accessibility…");
        allow->setAction([host] {
            host->requireAccessibility();
            host->refreshPermissions();
        });
        controls->add(allow);
    }
    if (!host_.canReadDevices()) {
        auto* allow = new VDButton(VDButton::Style::quiet, "How to Allow…");
        allow->setAction([host] { host->requestInputMonitoring(); });
        controls->add(allow);
    }
    return new DuziRow("Permissions", caption, controls, card_);
}

void DuziButtonRowView::rebuild()
{
    rows_.clear();
    records_.clear();
    delete card_;
    card_ = new DuziCard(this);
    card_->environmentValues().captionLimit = captionLimit;
    card_->setTour(std::string("mouseCard"));
    addRow(roleRow(DuziMouseRole::automatic));
    card_->addDivider();
    addRow(roleRow(DuziMouseRole::global));
    card_->addDivider();
    addRow(roleRow(DuziMouseRole::frontApp));
    if (model_->app()) {
        card_->addDivider();
        addRow(appRow());
    }
    card_->addDivider();
    addRow(ratchetRow());
    if (model_->showsMouseFeel()) addMouseFeel();
    if (!model_->permissionNotes().empty()) {
        card_->addDivider();
        addRow(permissionRow());
    }
    card_->setGeometry(0, 0, width(), static_cast<int>(std::ceil(toPixels(card_->heightFor(toContent(width()))))));
    card_->show();
    updateGeometry();
    if (rebuilt) rebuilt();
}

DuziRow* DuziButtonRowView::row(const QString& title) const
{
    for (DuziRow* row : rows_)
        if (row->title() == title) return row;
    return nullptr;
}

VDButton* DuziButtonRowView::recordButton(const QString& title) const
{
    for (const auto& [rowTitle, button] : records_)
        if (rowTitle == title) return button;
    return nullptr;
}

int DuziButtonRowView::heightForWidth(int width) const
{
    return card_ ? static_cast<int>(std::ceil(toPixels(card_->heightFor(toContent(width))))) : 0;
}

QSize DuziButtonRowView::sizeHint() const
{
    const int width = std::max(this->width(), static_cast<int>(toPixels(560)));
    return QSize(width, heightForWidth(width));
}

void DuziButtonRowView::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    if (card_) card_->setGeometry(0, 0, width(), heightForWidth(width()));
}

void DuziButtonRowView::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    model_->appear();
}

void DuziButtonRowView::hideEvent(QHideEvent* event)
{
    model_->disappear();
    KitWidget::hideEvent(event);
}

} // namespace vorn
