#include "settings/colour/qt/DuziColourCode.h"

#include "settings/colour/qt/ColourPaint.h"
#include "kit/ContentScale.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitPressableFacts.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace vorn {

namespace {

// The copy button over the code's well: the well paints it, this takes the keyboard and the clicks
// and tells assistive technology what it is. Made after the field, so Tab reaches it second.
class CopyCodeButton final : public KitWidget, public KitAccessibleSource {
public:
    explicit CopyCodeButton(DuziColourCode* owner) : KitWidget(owner), owner_(owner)
    {
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }

    KitAccessibleFacts accessibleFacts() const override
    {
        KitAccessibleFacts facts = kitPressableFacts(QAccessible::Button, QStringLiteral("Copy colour code"), isEnabled());
        facts.description = toolTip(); // "Copied" for a moment after a copy
        return facts;
    }
    void accessibleAction(const QString& action) override
    {
        if (action == QAccessibleActionInterface::pressAction()) owner_->copy();
    }

protected:
    void mousePressEvent(QMouseEvent*) override { owner_->copy(); }
    bool keyActivate() override
    {
        owner_->copy();
        return true;
    }
    std::optional<FocusRing> focusRing() const override
    {
        const QSizeF size = contentSize();
        return FocusRing{QRectF(QPointF(0, 0), size), std::min(size.width(), size.height()) / 2};
    }
    // The well draws the button's hover; the pointer over the button is over the well too.
    void hoverChanged() override { owner_->update(); }

private:
    DuziColourCode* owner_;
};

} // namespace

DuziColourCode::DuziColourCode(Binding<Rgba> colour, QWidget* parent) : KitWidget(parent)
{
    auto later = [this](double seconds, std::function<void()> work) {
        QTimer::singleShot(static_cast<int>(seconds * 1000), this, std::move(work));
    };
    auto copyText = [](const std::string& text) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
    };
    model_ = std::make_unique<ColourCodeModel>(std::move(colour), later, copyText);
    field_ = new QLineEdit(this);
    field_->setFrame(false);
    field_->setPlaceholderText("#RRGGBB");
    field_->setAccessibleName("Colour code");
    field_->setMaxLength(static_cast<int>(ColourCodeModel::kMaximumText));
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    field_->installEventFilter(this);
    QObject::connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        writing_ = true;
        model_->textChanged(text.toStdString());
        writing_ = false;
    });
    QObject::connect(field_, &QLineEdit::returnPressed, this, [this] { model_->commit(); });
    copyButton_ = new CopyCodeButton(this);
    model_->onChange = [this] { showModel(); };
    model_->shown();
    setFixedSize(sizeHint());
}

DuziColourCode::~DuziColourCode() { model_->onChange = nullptr; }

QSize DuziColourCode::sizeHint() const { return pixels(168, 32); }

void DuziColourCode::refresh() { model_->colourChanged(); }

void DuziColourCode::copy() { model_->copyCode(); }

void DuziColourCode::showModel()
{
    const bool dark = environment().dark;
    if (!writing_ && field_->text().toStdString() != model_->text()) field_->setText(QString::fromStdString(model_->text()));
    QFont font = kitFont(this, 12.5, 500);
    font.setStyleHint(QFont::Monospace);
    font.setFamily("monospace");
    field_->setFont(font);
    const QColor ink = model_->wrong() ? QColor::fromRgbF(1, 0.23f, 0.19f, 0.9f) : outlineGrey(dark, 1);
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    field_->setPalette(palette);
    field_->setStyleSheet("background: transparent;");
    const QString tip = model_->copied() ? "Copied" : "Copy the colour code";
    if (tip != toolTip()) {
        setToolTip(tip);
        copyButton_->setToolTip(tip);
        kitAccessibleNameChanged(copyButton_);
    }
    update();
}

QRectF DuziColourCode::copyRect() const { return QRectF(168 - 5 - 22, 5, 22, 22); }

void DuziColourCode::resizeEvent(QResizeEvent*)
{
    const double left = 12 + 13 + 9;
    field_->setGeometry(static_cast<int>(toPixels(left)), 0, static_cast<int>(toPixels(168 - left - 5 - 22 - 9)), height());
    const QRectF button = copyRect();
    copyButton_->setGeometry(QRectF(button.topLeft() * kContentScale, button.size() * kContentScale).toAlignedRect());
}

void DuziColourCode::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF well(0, 0, 168, 32);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 14));
    painter.drawRoundedRect(well, 16, 16);
    const QRectF swatch(12, 9.5, 13, 13);
    painter.setBrush(qColour(model_->colourNow()));
    painter.drawEllipse(swatch);
    paintInnerCircle(painter, swatch, outlineGrey(dark, 0.22), 0.75);
    // The copy button: two sheets, or a check for a moment after copying.
    const QRectF button = copyRect();
    const int grey = dark ? 203 : 53;
    const QColor ink(grey, grey, grey);
    if (static_cast<const KitWidget*>(copyButton_)->hovering()) {
        painter.setBrush(dark ? QColor(255, 255, 255, 24) : QColor(0, 0, 0, 16));
        painter.drawEllipse(button);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = button.center();
    if (model_->copied()) {
        QPainterPath check;
        check.moveTo(c + QPointF(-4, 0));
        check.lineTo(c + QPointF(-1.2, 3));
        check.lineTo(c + QPointF(4.2, -3.4));
        painter.drawPath(check);
    } else {
        painter.drawRoundedRect(QRectF(c.x() - 4.5, c.y() - 2.5, 7, 8), 1.6, 1.6);
        painter.drawRoundedRect(QRectF(c.x() - 2.5, c.y() - 5.5, 7, 8), 1.6, 1.6);
    }
}

void DuziColourCode::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position() / kContentScale;
    if (copyRect().adjusted(-2, -2, 2, 2).contains(at)) {
        copy();
        return;
    }
    field_->setFocus(Qt::MouseFocusReason);
}

bool DuziColourCode::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && event->type() == QEvent::FocusOut) model_->commit();
    return KitWidget::eventFilter(watched, event);
}

} // namespace vorn
