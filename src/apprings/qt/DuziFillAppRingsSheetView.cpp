#include "apprings/qt/DuziFillAppRingsSheetView.h"

#include "kit/ContentScale.h"
#include "kit/DuziGlassDialog.h"
#include "kit/DuziPromptCenter.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/DuziKitLabel.h"
#include "kit/qt/FloatingGlass.h"
#include "kit/qt/KitOffscreen.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/VDButton.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

constexpr double kPad = 26;
constexpr double kHeaderTop = 24;
constexpr double kHeaderBottom = 14;
constexpr double kCircle = 40;
constexpr double kListLimit = 300;
constexpr double kFooter = 14 + 26 + 14;

int px(double units) { return static_cast<int>(std::lround(toPixels(units))); }

QColor inkOf(bool dark, bool primary)
{
    const int level = primary ? (dark ? 246 : 30) : (dark ? 178 : 106);
    return QColor(level, level, level);
}

double headerHeight(const QWidget* widget)
{
    const double title = QFontMetricsF(kitFont(widget, 19 / 1.12, 600)).height();
    const double subtitle = QFontMetricsF(kitFont(widget, 12 / 1.12, 400)).height();
    return kHeaderTop + std::max(kCircle, std::ceil(title + 1 + subtitle)) + kHeaderBottom;
}

// One app: its icon, name and status, and the row's control (a button child, or the check mark).
class FillRowView : public KitWidget {
public:
    FillRowView(const DuziFillRow& row, QImage icon, bool last, QWidget* parent)
        : KitWidget(parent), name_(qs(row.name)), status_(qs(DuziFillAppRingsSheet::statusLine(row.state))),
          icon_(std::move(icon)), last_(last), complete_(row.state.kind == DuziFillState::Kind::complete)
    {
        setAccessibleName(name_ + QStringLiteral(", ") + status_);
    }
    void setControl(VDButton* button) { button_ = button; }
    double heightFor(double width) const
    {
        const double textWidth = std::max(40.0, width - 26 - 12 - 8 - controlWidth());
        const double name = QFontMetricsF(kitFont(this, 13 / 1.12, 500)).height();
        const double status = QFontMetricsF(kitFont(this, 11.5 / 1.12, 400))
                                  .boundingRect(QRectF(0, 0, textWidth, 10000), Qt::TextWordWrap, status_).height();
        return 9 + std::max(26.0, std::ceil(name + 1 + status)) + 9 + (last_ ? 0 : 1);
    }

protected:
    double controlWidth() const
    {
        if (button_) return toContent(button_->sizeHint().width());
        return complete_ ? 18 : 0;
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (!button_) return;
        const QSize size = button_->sizeHint();
        button_->setGeometry(width() - size.width(), (height() - (last_ ? 0 : 1) - size.height()) / 2, size.width(), size.height());
    }
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = environment().dark;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(kContentScale, kContentScale);
        const QSizeF size = contentSize();
        const double body = size.height() - (last_ ? 0 : 1);
        if (!icon_.isNull()) painter.drawImage(QRectF(0, body / 2 - 13, 26, 26), icon_);
        const double textX = 26 + 12;
        const double textWidth = std::max(40.0, size.width() - textX - 8 - controlWidth());
        const QFont nameFont = kitFont(this, 13 / 1.12, 500), statusFont = kitFont(this, 11.5 / 1.12, 400);
        const double nameHeight = QFontMetricsF(nameFont).height();
        const double statusHeight = QFontMetricsF(statusFont).boundingRect(QRectF(0, 0, textWidth, 10000), Qt::TextWordWrap, status_).height();
        double y = (body - nameHeight - 1 - statusHeight) / 2;
        painter.setFont(nameFont);
        painter.setPen(inkOf(dark, true));
        painter.drawText(QRectF(textX, y, textWidth, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(nameFont).elidedText(name_, Qt::ElideRight, textWidth));
        painter.setFont(statusFont);
        painter.setPen(inkOf(dark, false));
        painter.drawText(QRectF(textX, y + nameHeight + 1, textWidth, statusHeight), Qt::TextWordWrap, status_);
        if (complete_) {
            const QRectF check(size.width() - 18, body / 2 - 9, 18, 18);
            painter.setPen(Qt::NoPen);
            painter.setBrush(inkOf(dark, true));
            painter.drawEllipse(check);
            painter.setPen(QPen(dark ? QColor(20, 20, 20) : QColor(255, 255, 255), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(QPolygonF({check.topLeft() + QPointF(5, 9.3), check.topLeft() + QPointF(8, 12.3),
                                            check.topLeft() + QPointF(13.2, 6.2)}));
        }
        if (!last_)
            painter.fillRect(QRectF(56 - 20, size.height() - 1 / kContentScale, size.width() - 36, 1 / kContentScale),
                             dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 26));
    }

private:
    QString name_;
    QString status_;
    QImage icon_;
    bool last_;
    bool complete_;
    VDButton* button_ = nullptr;
};

} // namespace

DuziFillAppRingsSheetView::DuziFillAppRingsSheetView(Uuid duziID, double width, DuziFillSheetHost host,
                                                     DuziPromptCenter& prompts, std::function<void()> onClose,
                                                     std::function<void(const Uuid&)> onShow,
                                                     std::function<QImage(const std::string&)> appIcon, QWidget* parent)
    : KitWidget(parent), width_(width), appIcon_(std::move(appIcon))
{
    host.ask = [&prompts](DuziFillQuestion question) {
        DuziGlassDialog dialog;
        dialog.title = question.title;
        dialog.message = question.message;
        dialog.confirmTitle = question.confirmTitle;
        dialog.cancelTitle = question.cancelTitle;
        dialog.symbol = question.symbol;
        dialog.onConfirm = [confirm = question.onConfirm](const std::string&) {
            if (confirm) confirm();
        };
        prompts.present(std::move(dialog));
    };
    model_ = std::make_unique<DuziFillAppRingsSheet>(duziID, std::move(host), std::move(onClose), std::move(onShow));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QString::fromUtf8(DuziFillAppRingsSheet::heading.data()));
    done_ = new VDButton(VDButton::Style::quiet, QStringLiteral("Done"), this);
    done_->setAction([this] { model_->close(); });
    summary_ = new DuziKitLabel(QString(), shownAs(11.5), 400, 178, 106, this);
    refresh();
}

QString DuziFillAppRingsSheetView::summaryText() const { return summary_->text(); }

void DuziFillAppRingsSheetView::refresh()
{
    delete scroll_;
    scroll_ = nullptr;
    delete emptyText_;
    emptyText_ = nullptr;
    delete fillAll_;
    rowButtons_.clear();

    const std::vector<DuziFillRow> rows = model_->rows();
    if (rows.empty()) {
        emptyText_ = new DuziKitLabel(QString::fromUtf8(DuziFillAppRingsSheet::noRowsText.data()), shownAs(12), 400, 178, 106, this);
        emptyText_->show();
        listHeight_ = kPad * 2 + toContent(emptyText_->sizeHint().height());
    } else {
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        list_ = new QWidget;
        const double innerWidth = width_ - 40;
        double y = 6;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const DuziFillRow& row = rows[i];
            const bool last = row.bundleID == rows.back().bundleID;
            QImage icon = appIcon_ ? appIcon_(row.path.value_or(std::string())) : QImage();
            auto* line = new FillRowView(row, std::move(icon), last, list_);
            VDButton* button = nullptr;
            if (DuziFillAppRingsSheet::isFillable(row.state)) {
                button = new VDButton(VDButton::Style::pill, QStringLiteral("Fill"), line);
                const std::string bundleID = row.bundleID;
                button->setAction([this, bundleID] { model_->askToFillRow(bundleID); });
                line->setControl(button);
            }
            rowButtons_.push_back(button);
            const double height = line->heightFor(innerWidth);
            line->setGeometry(px(20), px(y), px(innerWidth), px(height));
            y += height;
        }
        y += 6;
        list_->resize(px(width_), px(y));
        scroll_->setWidget(list_);
        listHeight_ = std::min(kListLimit, y);
        scroll_->show();
    }
    summary_->setText(qs(model_->summary()));
    fillAll_ = new VDButton(VDButton::Style::solidPill, qs(model_->fillButtonTitle()), this);
    fillAll_->setEnabled(model_->fillButtonEnabled());
    fillAll_->setAction([this] { model_->askToFillAll(); });
    fillAll_->show();
    setFixedSize(px(width_), px(headerHeight(this) + 1 + listHeight_ + 1 + kFooter));
    place();
    update();
}

QSize DuziFillAppRingsSheetView::sizeHint() const { return pixels(width_, headerHeight(this) + 1 + listHeight_ + 1 + kFooter); }

void DuziFillAppRingsSheetView::resizeEvent(QResizeEvent*) { place(); }

void DuziFillAppRingsSheetView::place()
{
    const double header = headerHeight(this);
    const QSize doneSize = done_->sizeHint();
    done_->setGeometry(px(width_ - kPad) - doneSize.width(), px(kHeaderTop + kCircle / 2) - doneSize.height() / 2, doneSize.width(),
                       doneSize.height());
    const double middleTop = header + 1;
    if (emptyText_)
        emptyText_->setGeometry(px(kPad), px(middleTop + kPad), px(width_ - 2 * kPad), emptyText_->sizeHint().height());
    if (scroll_) scroll_->setGeometry(0, px(middleTop), px(width_), px(listHeight_));
    const double footerTop = middleTop + listHeight_ + 1;
    const QSize fillSize = fillAll_ ? fillAll_->sizeHint() : QSize();
    if (fillAll_)
        fillAll_->setGeometry(px(width_ - kPad) - fillSize.width(), px(footerTop + 14 + 13) - fillSize.height() / 2, fillSize.width(),
                              fillSize.height());
    summary_->setGeometry(px(kPad), px(footerTop + 14 + 13) - summary_->sizeHint().height() / 2,
                          std::max(10, px(width_ - kPad - 8) - fillSize.width() - px(kPad)), summary_->sizeHint().height());
}

void DuziFillAppRingsSheetView::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    const bool dark = env.dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QSizeF size = contentSize();
    paintFloatingGlass(painter, QRectF(QPointF(0, 0), size), 30, VornBacking::behindWindow, env);
    const QRectF circle(kPad, kHeaderTop, kCircle, kCircle);
    paintSurface(painter, circle, kCircle / 2, surfacePaint(VDRole::button, env.material, dark), dark);
    paintOffscreen(painter, circle.adjusted(11, 11, -11, -11), [&](QPainter& inner, const QRectF& box) {
        symbolGlyph(inner, QStringLiteral("wand.and.sparkles"), box, inkOf(dark, true));
    });
    const QFont title = kitFont(this, 19 / 1.12, 600), subtitle = kitFont(this, 12 / 1.12, 400);
    const double titleHeight = QFontMetricsF(title).height(), subtitleHeight = QFontMetricsF(subtitle).height();
    const double textX = kPad + kCircle + 14;
    const double textWidth = std::max(40.0, size.width() - textX - kPad - 12 - toContent(done_->sizeHint().width()));
    const double textTop = kHeaderTop + (kCircle - titleHeight - 1 - subtitleHeight) / 2;
    painter.setFont(title);
    painter.setPen(inkOf(dark, true));
    painter.drawText(QRectF(textX, textTop, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8(DuziFillAppRingsSheet::heading.data()));
    painter.setFont(subtitle);
    painter.setPen(inkOf(dark, false));
    painter.drawText(QRectF(textX, textTop + titleHeight + 1, textWidth, subtitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(subtitle).elidedText(qs(model_->subtitle()), Qt::ElideRight, textWidth));
    const QColor rule = dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 26);
    const double header = headerHeight(this);
    painter.fillRect(QRectF(kPad, header, size.width() - 2 * kPad, 1 / kContentScale), rule);
    painter.fillRect(QRectF(kPad, header + 1 + listHeight_, size.width() - 2 * kPad, 1 / kContentScale), rule);
}

void DuziFillAppRingsSheetView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        model_->close();
        return;
    }
    KitWidget::keyPressEvent(event);
}

} // namespace vorn
