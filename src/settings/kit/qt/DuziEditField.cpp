#include "settings/kit/qt/DuziEditField.h"

#include "settings/kit/ContentScale.h"
#include "settings/kit/KitColour.h"
#include "settings/kit/SurfacePaint.h"
#include "settings/kit/qt/KitPainter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace vorn {

namespace {

constexpr double kInset = 10; // text inset from the surface's edges, content units

} // namespace

DuziEditField::DuziEditField(Binding<std::string> text, Options options, QWidget* parent)
    : KitWidget(parent), text_(std::move(text)), options_(std::move(options)), edit_(new QLineEdit(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(edit_);
    edit_->setFrame(false);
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
    const QString value = QString::fromStdString(text_.get());
    if (value == edit_->text()) return;
    refreshing_ = true;
    edit_->setText(value);
    refreshing_ = false;
}

bool DuziEditField::focused() const
{
    return edit_->hasFocus();
}

QSize DuziEditField::sizeHint() const
{
    return pixels(160, options_.height);
}

void DuziEditField::applyLook()
{
    const KitEnvironment env = environment();
    edit_->setFont(kitFont(edit_, shownAs(options_.fontSize), options_.weight));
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
    if (options_.autofocus) {
        // The focus moves once the field is really on screen; a window shown in the same turn would
        // otherwise take it back.
        QTimer::singleShot(0, edit_, [edit = edit_] {
            if (edit->isVisible()) edit->setFocus(Qt::OtherFocusReason);
        });
        edit_->setFocus(Qt::OtherFocusReason);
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
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
    return KitWidget::eventFilter(watched, event);
}

void DuziEditField::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF rect(QPointF(0, 0), contentSize());
    if (!isEnabled()) painter.setOpacity(0.5);
    paintSurface(painter, rect, 10, surfacePaint(VDRole::field, env.material, env.dark), env.dark);
    if (focused()) paintInnerBorder(painter, rect, 10, {1, tint(env.dark, 0.32), 0}, env.dark);
}

} // namespace vorn
