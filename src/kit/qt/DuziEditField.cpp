#include "kit/qt/DuziEditField.h"

#include "kit/ContentScale.h"
#include "kit/HoverLooks.h"
#include "kit/KitColour.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace vorn {

namespace {

constexpr double kInset = 12; // text margin at either side of the capsule, content units
constexpr double kOutlineOpacity = 0.38;

} // namespace

DuziEditField::DuziEditField(Binding<std::string> text, Options options, QWidget* parent)
    : KitWidget(parent), text_(std::move(text)), options_(std::move(options)), edit_(new QLineEdit(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(edit_);
    edit_->setFrame(false);
    // The capsule is the field's face; the window's style would otherwise fill the line edit's base.
    edit_->setAttribute(Qt::WA_TranslucentBackground);
    edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    edit_->setAlignment(Qt::AlignCenter);
    edit_->setPlaceholderText(options_.placeholder);
    edit_->installEventFilter(this);
    refresh();
    // Every change of the text is an edit (typing, pasting, or a caller setting it), except the
    // binding's own value shown by refresh().
    QObject::connect(edit_, &QLineEdit::textChanged, this, [this](const QString& edited) {
        if (!text_.set || refreshing_) return;
        writing_ = true;
        text_.set(edited.toStdString());
        writing_ = false;
    });
    applyLook();
    resize(sizeHint());
}

void DuziEditField::refresh()
{
    if (writing_ || !text_.get) return;
    // While the user edits, the field keeps what they typed; the stored value shows when they stop.
    if (edit_->hasFocus()) return;
    const QString value = QString::fromStdString(text_.get());
    if (value == edit_->text()) return;
    refreshing_ = true;
    edit_->setText(value);
    refreshing_ = false;
}

int DuziEditField::shownWeight() const
{
    return options_.weight == 500 || options_.weight == 600 ? options_.weight : 400;
}

double DuziEditField::focusAmount() const
{
    return focusAmount_.value(animator().now());
}

QSize DuziEditField::sizeHint() const
{
    return pixels(160, options_.height);
}

void DuziEditField::applyLook()
{
    const KitEnvironment env = environment();
    edit_->setFont(kitFont(edit_, shownAs(options_.fontSize), shownWeight()));
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Text, toQColor(primaryInk(env.dark)));
    palette.setColor(QPalette::PlaceholderText, toQColor(captionInk(env.dark)));
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Highlight, toQColor(tint(env.dark, 0.28)));
    palette.setColor(QPalette::HighlightedText, toQColor(primaryInk(env.dark)));
    // A disabled field dims its text with its face.
    palette.setColor(QPalette::Disabled, QPalette::Text, toQColor(primaryInk(env.dark), 0.5));
    edit_->setPalette(palette);
}

void DuziEditField::setFocusedLater(bool focused)
{
    // The state follows one turn later, never inside the focus change that prompted it.
    QTimer::singleShot(0, this, [this, focused] {
        const bool nowFocused = focused && edit_->hasFocus();
        if (nowFocused == focused_) return;
        focused_ = nowFocused;
        KitAnimator& driver = animator();
        const double now = driver.now();
        focusAmount_.set(focused_ ? 1.0 : 0.0, now, Transaction::animated(Animation::easeOut(kHoverSeconds)));
        driver.run([this](double at) { return focusAmount_.isAnimating(at); });
        update();
        if (!focused_) {
            refresh();
            if (onEditingEnded_) onEditingEnded_();
        }
    });
}

void DuziEditField::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    const int inset = static_cast<int>(std::round(toPixels(kInset)));
    edit_->setGeometry(rect().adjusted(inset, 0, -inset, 0));
}

void DuziEditField::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    applyLook();
    if (options_.autofocus && !autofocusDone_) {
        autofocusDone_ = true;
        QTimer::singleShot(kAutofocusDelayMs, edit_, [edit = QPointer<QLineEdit>(edit_)] {
            // Not on screen (closed, or never in a window): nothing to focus or select.
            if (!edit || !edit->isVisible()) return;
            edit->setFocus(Qt::OtherFocusReason);
            if (edit->hasFocus()) edit->selectAll();
        });
    }
}

void DuziEditField::changeEvent(QEvent* event)
{
    KitWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) applyLook();
    if (event->type() == QEvent::EnabledChange) update();
}

bool DuziEditField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (onSubmit_) {
                onSubmit_();
                return true;
            }
            // Nobody submits here: the line edit ignores the key and it travels on to the window
            // (a dialog's default button).
            return false;
        }
    }
    if (watched == edit_ && event->type() == QEvent::FocusIn) setFocusedLater(true);
    if (watched == edit_ && event->type() == QEvent::FocusOut) setFocusedLater(false);
    return KitWidget::eventFilter(watched, event);
}

void DuziEditField::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF rect(QPointF(0, 0), contentSize());
    const double radius = rect.height() / 2;
    if (!isEnabled()) painter.setOpacity(0.5);
    paintSurface(painter, rect, radius, surfacePaint(VDRole::field, env.material, env.dark), env.dark);
    // The hover lift, held while the field is being edited.
    const double t = isEnabled() ? hoverAmount() : 0;
    const HoverLiftLook rest = hoverLiftLook(false, focused_, false, isEnabled());
    const HoverLiftLook lit = hoverLiftLook(true, focused_, false, isEnabled());
    const double wash = rest.wash + (lit.wash - rest.wash) * t;
    const double rim = rest.rim + (lit.rim - rest.rim) * t;
    if (wash > 0) painter.fillPath(roundedPath(rect, radius), toQColor(tint(env.dark, wash)));
    if (rim > 0) paintInnerBorder(painter, rect, radius, {0.75, tint(env.dark, rim), 0}, env.dark);
    const double outline = kOutlineOpacity * focusAmount();
    if (outline > 0) {
        Rgba ink = primaryInk(env.dark);
        ink.alpha = outline;
        paintInnerBorder(painter, rect, radius, {1, ink, 0}, env.dark);
    }
}

} // namespace vorn
