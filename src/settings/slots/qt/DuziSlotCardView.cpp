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

constexpr double kCardPadding = 18;
constexpr double kCardHeaderHeight = 36;
constexpr double kRingRowHeight = 30;

int cardPx(double content) { return static_cast<int>(std::lround(toPixels(content))); }
QString cardText(const std::string& text) { return QString::fromStdString(text); }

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
    title_ = new DuziKitLabel(cardText(model->title()), shownAs(15), 600, 246, 30, this);
    title_->setAccessibleName(QStringLiteral("Slot title"));
    subtitle_ = new DuziKitLabel(cardText(model->subtitle()), shownAs(12), 400, 178, 106, this);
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
    title_->setText(cardText(model_->title()));
    symbol_->setSelection(model_->ringSymbol());
    name_->refresh();
    place();
    updateGeometry();
}

double DuziSlotCardView::heightFor(double width) const
{
    const double inner = std::max(100.0, width - kCardPadding * 2);
    const double content = kCardPadding + kCardHeaderHeight + 10 + kRingRowHeight + 8 + editor_->heightFor(inner) + kCardPadding;
    return std::max(DuziSlotQuickCard::minHeight, content);
}

QSize DuziSlotCardView::sizeHint() const
{
    const double width = std::max(360.0, contentSize().width());
    return pixels(width, heightFor(width));
}

int DuziSlotCardView::heightForWidth(int width) const
{
    return cardPx(heightFor(toContent(width)));
}

void DuziSlotCardView::place()
{
    const double w = contentSize().width();
    const double inner = w - kCardPadding * 2;
    double y = kCardPadding;
    const QSize doneSize = done_->sizeHint();
    done_->setGeometry(cardPx(w - kCardPadding) - doneSize.width(), cardPx(y + kCardHeaderHeight / 2) - doneSize.height() / 2,
                       doneSize.width(), doneSize.height());
    const double textWidth = inner - toContent(doneSize.width()) - 18;
    title_->setMaximumContentWidth(textWidth);
    subtitle_->setMaximumContentWidth(textWidth);
    const QSize t = title_->sizeHint();
    const QSize s = subtitle_->sizeHint();
    const int top = cardPx(y + kCardHeaderHeight / 2) - (t.height() + cardPx(1) + s.height()) / 2;
    title_->setGeometry(cardPx(kCardPadding), top, t.width(), t.height());
    subtitle_->setGeometry(cardPx(kCardPadding), top + t.height() + cardPx(1), s.width(), s.height());
    y += kCardHeaderHeight + 10;

    const QSize label = ringLabel_->sizeHint();
    ringLabel_->setGeometry(cardPx(kCardPadding), cardPx(y + kRingRowHeight / 2) - label.height() / 2, label.width(), label.height());
    const double fieldWidth = 170;
    name_->setGeometry(cardPx(w - kCardPadding - fieldWidth), cardPx(y), cardPx(fieldWidth), cardPx(kRingRowHeight));
    symbol_->setGeometry(cardPx(w - kCardPadding - fieldWidth - 10 - 28), cardPx(y + 1), cardPx(28), cardPx(28));
    y += kRingRowHeight + 8;

    const double editorHeight = editor_->heightFor(inner);
    editor_->setGeometry(cardPx(kCardPadding), cardPx(y), cardPx(inner), cardPx(editorHeight));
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
