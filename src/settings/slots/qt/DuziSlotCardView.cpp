#include "settings/slots/qt/DuziSlotCardView.h"

#include "kit/ContentScale.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/DuziEditField.h"
#include "kit/qt/DuziKitLabel.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/VDButton.h"
#include "settings/slots/qt/DuziSlotEditorView.h"
#include "settings/slots/qt/DuziSymbolButton.h"

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace vorn {

namespace {

constexpr double kPadding = 18;
constexpr double kHeaderHeight = 36;
constexpr double kRingRowHeight = 30;

int px(double content) { return static_cast<int>(std::lround(toPixels(content))); }
QString slotText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

DuziSlotCardView::DuziSlotCardView(DuziSlotEditorServices& services, DuziSlotViewHosts& hosts, Uuid groupID,
                                   DuziSlotIndex index, DuziAction action, std::string position,
                                   std::function<void()> onDone, QWidget* parent)
    : KitWidget(parent),
      model_(std::make_unique<DuziSlotQuickCard>(services, groupID, index, action, position, std::move(onDone)))
{
    setObjectName(QStringLiteral("DuziSlotCard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    DuziSlotQuickCard* model = model_.get();
    title_ = new DuziKitLabel(slotText(model->title()), shownAs(15), 600, 246, 30, this);
    title_->setAccessibleName(QStringLiteral("Slot title"));
    subtitle_ = new DuziKitLabel(slotText(model->subtitle()), shownAs(12), 400, 178, 106, this);
    done_ = new VDButton(VDButton::Style::solidPill, QStringLiteral("Done"), this);
    done_->setFixedContentWidth(74);
    done_->setAccessibleName(QStringLiteral("Done editing this slot"));
    done_->setAction([model] { model->done(); });
    ringLabel_ = new DuziKitLabel(QStringLiteral("Ring name & symbol"), shownAs(12.5), 500, 178, 106, this);
    symbol_ = new DuziSymbolButton(model->ringSymbol(), [model](const std::string& name) { model->chooseSymbol(name); },
                                   hosts.presentPopout, this);
    symbol_->setScheduler(hosts.scheduler);
    name_ = new DuziEditField({[model] { return model->ringName(); }, [model](std::string text) { model->typeRingName(text); }},
                              {QString::fromUtf8(DuziSlotQuickCard::namePlaceholder), 13, 500, 30, false}, this);
    name_->setAccessibleName(QStringLiteral("Ring name"));
    name_->setOnEditingEnded([model] { model->endRingNameEditing(); });
    editor_ = new DuziSlotEditorView(services, hosts, groupID, index, std::move(action), std::move(position), false,
                                     [model] { model->done(); }, this);
    configuration_ = services.controller.configuration().subscribe([this](const DuziConfiguration&) { refresh(); });
    resize(sizeHint());
}

DuziSlotCardView::~DuziSlotCardView() = default;

QString DuziSlotCardView::titleText() const
{
    return title_->text();
}

void DuziSlotCardView::refresh()
{
    title_->setText(slotText(model_->title()));
    symbol_->setSelection(model_->ringSymbol());
    name_->refresh();
    place();
    updateGeometry();
}

double DuziSlotCardView::heightFor(double width) const
{
    const double inner = std::max(100.0, width - kPadding * 2);
    const double content = kPadding + kHeaderHeight + 10 + kRingRowHeight + 8 + editor_->heightFor(inner) + kPadding;
    return std::max(DuziSlotQuickCard::minHeight, content);
}

QSize DuziSlotCardView::sizeHint() const
{
    const double width = std::max(360.0, contentSize().width());
    return pixels(width, heightFor(width));
}

int DuziSlotCardView::heightForWidth(int width) const
{
    return px(heightFor(toContent(width)));
}

void DuziSlotCardView::place()
{
    const double w = contentSize().width();
    const double inner = w - kPadding * 2;
    double y = kPadding;
    const QSize doneSize = done_->sizeHint();
    done_->setGeometry(px(w - kPadding) - doneSize.width(), px(y + kHeaderHeight / 2) - doneSize.height() / 2,
                       doneSize.width(), doneSize.height());
    const double textWidth = inner - toContent(doneSize.width()) - 18;
    title_->setMaximumContentWidth(textWidth);
    subtitle_->setMaximumContentWidth(textWidth);
    const QSize t = title_->sizeHint();
    const QSize s = subtitle_->sizeHint();
    const int top = px(y + kHeaderHeight / 2) - (t.height() + px(1) + s.height()) / 2;
    title_->setGeometry(px(kPadding), top, t.width(), t.height());
    subtitle_->setGeometry(px(kPadding), top + t.height() + px(1), s.width(), s.height());
    y += kHeaderHeight + 10;

    const QSize label = ringLabel_->sizeHint();
    ringLabel_->setGeometry(px(kPadding), px(y + kRingRowHeight / 2) - label.height() / 2, label.width(), label.height());
    const double fieldWidth = 170;
    name_->setGeometry(px(w - kPadding - fieldWidth), px(y), px(fieldWidth), px(kRingRowHeight));
    symbol_->setGeometry(px(w - kPadding - fieldWidth - 10 - 28), px(y + 1), px(28), px(28));
    y += kRingRowHeight + 8;

    const double editorHeight = editor_->heightFor(inner);
    editor_->setGeometry(px(kPadding), px(y), px(inner), px(editorHeight));
    editor_->place();
    const double height = heightFor(w);
    if (std::abs(height - placedHeight_) > 0.5) {
        placedHeight_ = height;
        updateGeometry();
    }
}

void DuziSlotCardView::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    place();
}

bool DuziSlotCardView::event(QEvent* event)
{
    // A child column that changed its height asks the card to place everything again.
    if (event->type() == QEvent::LayoutRequest) place();
    return KitWidget::event(event);
}

void DuziSlotCardView::keyPressEvent(QKeyEvent* event)
{
    const bool exit = event->key() == Qt::Key_Escape ||
                      (event->key() == Qt::Key_Period && (event->modifiers() & Qt::ControlModifier));
    if (exit) {
        model_->done();
        return;
    }
    KitWidget::keyPressEvent(event);
}

void DuziSlotCardView::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    paintSurface(painter, QRectF(QPointF(0, 0), contentSize()), 24, surfacePaint(VDRole::card, env.material, env.dark),
                 env.dark);
}

} // namespace vorn
