#include "settings/slots/qt/DuziGroupSlotView.h"

#include "model/DuziSlotTitle.h"
#include "kit/ContentScale.h"
#include "kit/qt/DuziAddGlyph.h"
#include "kit/qt/DuziGlassMenu.h"
#include "kit/qt/DuziKitDivider.h"
#include "kit/qt/DuziKitLabel.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/VDButton.h"
#include "settings/slots/qt/DuziFanItemView.h"
#include "settings/slots/qt/DuziSlotControls.h"
#include "settings/slots/qt/DuziSlotEditorView.h"

#include <QTimer>

#include <cmath>

namespace vorn {

namespace {

QString slotText(const std::string& text) { return QString::fromStdString(text); }

// A row of the contents grid, aligned to the trailing edge.
class CellRow : public KitWidget {
public:
    explicit CellRow(QWidget* parent = nullptr) : KitWidget(parent) {}
    void addCell(QWidget* cell)
    {
        cell->setParent(this);
        cell->show();
        cells_.push_back(cell);
    }
    QSize sizeHint() const override { return pixels(420, DuziFanItemView::cellHeight); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const double cell = DuziFanItemView::cellWidth;
        double x = contentSize().width() - cell * static_cast<double>(cells_.size());
        for (QWidget* c : cells_) {
            const QSize hint = c->sizeHint();
            const int left = static_cast<int>(std::lround(toPixels(x + (cell - toContent(hint.width())) / 2)));
            c->setGeometry(left, (height() - hint.height()) / 2, hint.width(), hint.height());
            x += cell;
        }
    }

private:
    std::vector<QWidget*> cells_;
};

// The contents header: "Contents" and the count line at the trailing edge.
class ContentsHeader : public KitWidget {
public:
    ContentsHeader(QString count, QWidget* parent = nullptr) : KitWidget(parent)
    {
        const bool compact = environment().density == VDDensity::compact;
        title_ = new DuziKitLabel(QStringLiteral("Contents"), shownAs(compact ? 14 : 15), 500, 246, 30, this);
        title_->setLetterSpacing(-0.154);
        count_ = new DuziKitLabel(count, shownAs(12), 400, 178, 106, this);
    }
    QSize sizeHint() const override { return pixels(320, 22); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QSize t = title_->sizeHint();
        const QSize c = count_->sizeHint();
        title_->setGeometry(0, (height() - t.height()) / 2, t.width(), t.height());
        count_->setGeometry(width() - c.width(), (height() - c.height()) / 2, c.width(), c.height());
    }

private:
    DuziKitLabel* title_;
    DuziKitLabel* count_;
};

} // namespace

DuziGroupSlotView::DuziGroupSlotView(DuziSlotEditorServices& services, DuziSlotViewHosts& hosts, Uuid ownerID,
                                     std::function<DuziAction()> slot, DuziSlotEdit edit, QWidget* parent)
    : DuziSlotColumn(parent), services_(services), hosts_(hosts),
      model_(std::make_unique<DuziGroupSlotEditor>(services, ownerID, std::move(slot), std::move(edit)))
{
    DuziGroupSlotEditor* model = model_.get();
    chooserPill_ = new DuziMenuPill(slotText(model->chooserTitle()));
    auto* chooser = new DuziGlassMenu(hosts_.prompts, [model] { return model->targetMenuItems(); }, chooserPill_,
                                      hosts_.promptSpace);
    chooser->setAccessibleName(QStringLiteral("Opens"));
    newRing_ = new VDButton(VDButton::Style::pill, QStringLiteral("New ring"));
    newRing_->setAccessibleName(QStringLiteral("New ring"));
    newRing_->setAction([model] { model->makeTargetDuzi(); });
    auto* opens = new DuziRow(QStringLiteral("Opens"), std::nullopt, new DuziSlotControlStrip({chooser, newRing_}, 8));
    opens->setMinWrappedWords(240);
    add(opens);
    contents_ = new DuziSlotColumn;
    add(contents_);
    model_->onStateChange = [this] {
        // The view rebuilds after the click that changed the open seat has finished.
        QTimer::singleShot(0, this, [this] { refresh(); });
    };
    rebuildContents();
}

DuziGroupSlotView::~DuziGroupSlotView()
{
    model_->onStateChange = nullptr;
}

void DuziGroupSlotView::refresh()
{
    chooserPill_->setText(slotText(model_->chooserTitle()));
    rebuildContents();
}

void DuziGroupSlotView::rebuildContents()
{
    contents_->clear();
    items_.clear();
    DuziGroupSlotEditor* model = model_.get();
    const auto target = model->target();
    if (!target) {
        auto* add = new VDButton(VDButton::Style::pill, QStringLiteral("Add apps…"));
        add->setAction([model] { model->addAppsToTarget(); });
        auto* row = new DuziRow(QStringLiteral("Contents"), QStringLiteral("A ring is made for them."), add);
        row->setMinWrappedWords(240);
        contents_->add(row);
    } else {
        contents_->add(new ContentsHeader(slotText(DuziGroupSlotEditor::countLine(*target))), 12, 12);
        const auto items = DuziGroupSlotEditor::contentItems(*target);
        const DuziConfiguration& configuration = services_.controller.configuration().value();
        const Uuid ringID = target->id;
        for (const auto& cells : DuziGroupSlotEditor::cellRows(items.size())) {
            auto* line = new CellRow;
            for (std::size_t cell : cells) {
                if (cell == items.size()) {
                    auto* glyph = new DuziAddGlyph(environment().dark);
                    auto* menu = new DuziGlassMenu(hosts_.prompts, [model] { return model->addMenuItems(); }, glyph,
                                                   hosts_.promptSpace);
                    menu->setToolTip(QString::fromUtf8(DuziGroupSlotEditor::addTileTooltip));
                    menu->setAccessibleName(QStringLiteral("Add"));
                    line->addCell(menu);
                    continue;
                }
                const DuziFanContentItem item = items[cell];
                auto* view = new DuziFanItemView(
                    item.slot, configuration, slotText(displayTitle(item.slot, configuration)), model->editing() == item.seat,
                    [model, seat = item.seat] { model->toggleEditing(seat); },
                    [model, item, ringID] { model->removeItem(item, ringID); });
                items_.push_back(view);
                line->addCell(view);
            }
            contents_->add(line, 0, 6);
        }
    }
    // The nested editor: kept while it shows the same seat, so its fields keep their focus.
    const auto nested = model->nestedEditing();
    const std::optional<std::pair<Uuid, DuziSlotIndex>> key =
        nested ? std::optional(std::pair(nested->ringID, nested->seat)) : std::nullopt;
    if (key != nestedKey_) {
        if (nested_) {
            remove(nested_);
            nested_ = nullptr;
        }
        nestedKey_ = key;
        if (nested) {
            nested_ = new DuziSlotEditorView(services_, hosts_, nested->ringID, nested->seat, nested->slot, nested->position,
                                             true, [model] { model->closeEditing(); });
            add(nested_, 0, 12);
        }
    }
    contents_->place();
    place();
    updateGeometry();
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* column = dynamic_cast<DuziSlotColumn*>(up)) column->place();
}

} // namespace vorn
