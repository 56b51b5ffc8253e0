/*
 * Builds the card that presents a release's notes with the buttons that fit the situation. The
 * constructor loads the notes into the model, fills the scrolling column and the foot, then
 * subscribes to the updater's state and info, so a later change refills only what differs and lays
 * the sheet out again. The sheet paints its own glass, header and dividers, while the notes and
 * the buttons are child widgets. One animated value drives the entrance: showEvent starts it,
 * applyEntrance carries it to the children, and paintEvent reads it for the header.
 */
#include "updates/qt/DuziWhatsNewSheet.h"

#include "model/DuziBrand.h"
#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/DuziPopoutLabel.h"
#include "kit/qt/FloatingGlass.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VornEdgeFade.h"
#include "kit/qt/VornScrollIndicatorView.h"
#include "kit/qt/WidgetOpacity.h"
#include "updates/DuziUpdater.h"
#include "updates/qt/DuziNotesCard.h"
#include "updates/qt/VornUpdateButton.h"
#include "updates/qt/VornUpdateSymbols.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QShowEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace vorn {

namespace {

// These lengths are in content units; whatever is set as a child widget's geometry goes through
// toPixels first.
constexpr double kSide = 26;
constexpr double kHeaderTop = 26;
constexpr double kHeaderBottom = 18;
constexpr double kIcon = 44;
constexpr double kFootTop = 14;
constexpr double kFootBottom = 20;
constexpr double kButtonHeight = 30;
// The entrance: a soft spring that starts a moment after the card is on screen.
const Animation kEntrance = Animation::spring(0.5, 0.85).delayed(0.05);
constexpr double kHeaderRise = 6;
constexpr double kNotesRise = 8;

QColor greyOf(int level) { return QColor(level, level, level); }

} // namespace

// Fractions of a second are dropped and the day is taken in the local time zone, so one instant
// can read as different dates in two places.
QString DuziWhatsNewSheet::dateText(double secondsSince1970)
{
    const QDateTime time = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(secondsSince1970));
    return QLocale().toString(time.date(), QStringLiteral("d MMM yyyy"));
}

DuziWhatsNewSheet::DuziWhatsNewSheet(DuziWhatsNewAsk ask, DuziUpdater& updater, const DuziReleaseNotesStore& notes,
                                     std::function<void()> onClose, Scheduler* scheduler, QWidget* parent)
    : KitWidget(parent), model_(std::move(ask)), updater_(updater), onClose_(std::move(onClose))
{
    setAccessibleName(QString::fromStdString(model_.accessibilityLabel()));
    // Without a focus policy the sheet could not take the focus that brings it Return and Escape.
    setFocusPolicy(Qt::StrongFocus);
    // The notes must be loaded before fillNotes and fillFoot below ask the model what to show.
    model_.load(notes);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is squeezed to no width instead of being switched off, so the area still scrolls by
    // it while nothing of it shows.
    scroll_->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar { width: 0px; }"));
    // The area, its viewport and the column stay transparent so that the glass painted by the
    // sheet shows behind the notes.
    scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    column_ = new QWidget();
    column_->setAttribute(Qt::WA_TranslucentBackground);
    layout_ = new QVBoxLayout(column_);
    const int side = static_cast<int>(std::round(toPixels(20)));
    layout_->setContentsMargins(side, static_cast<int>(toPixels(6)), side, static_cast<int>(toPixels(16)));
    layout_->setSpacing(static_cast<int>(toPixels(10)));
    // The column is created without a parent; from here the scroll area owns it.
    scroll_->setWidget(column_);
    if (scheduler) new VornScrollIndicatorView(scroll_, *scheduler);
    new VornEdgeFade(scroll_, 18, 26);

    fillNotes();
    fillFoot();
    // The offer may change under the open sheet: the foot and the notes follow at once.
    const auto follow = [this] {
        // Comparing first keeps the present buttons, and any press or focus they hold, when an
        // updater change does not affect the foot.
        if (model_.foot(updater_.state.value()) != shownFoot_) fillFoot();
        if (model_.effectiveNotes(updater_.state.value(), updater_.info.value()) != shownNotes_) fillNotes();
        // New buttons have no place until the layout code runs, and the sheet's own size may not
        // have changed, so it is called directly. It ignores its event, which is why null will do.
        resizeEvent(nullptr);
        update();
    };
    // The callbacks hold this sheet's pointer, so the subscriptions are kept as members of the
    // sheet.
    subscriptions_.push_back(updater_.state.subscribe([follow](const DuziUpdateState&) { follow(); }));
    subscriptions_.push_back(updater_.info.subscribe([follow](const std::optional<DuziUpdateInfo>&) { follow(); }));
    // The size hint measures the filled column, so this has to come after fillNotes.
    resize(sizeHint());
}

// Empties the column and fills it again from the updater's present state. takeAt hands over the
// layout item but not its widget, so the two are disposed of separately; spacings and the closing
// stretch are items without a widget.
void DuziWhatsNewSheet::fillNotes()
{
    while (QLayoutItem* item = layout_->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    // Remembered so that the next updater change can tell whether the notes differ from those on
    // screen.
    shownNotes_ = model_.effectiveNotes(updater_.state.value(), updater_.info.value());
    const auto parsed = model_.parsedNotes(updater_.state.value(), updater_.info.value());
    if (!parsed) {
        layout_->addSpacing(static_cast<int>(toPixels(10)));
        layout_->addWidget(sentenceCard(DuziWhatsNewModel::kNoNotes));
    } else {
        for (const DuziParsedNotes::Section& section : parsed->sections) {
            if (section.title) layout_->addWidget(new DuziPopoutLabel(QString::fromStdString(*section.title)));
            layout_->addWidget(notesCard(section.items));
        }
    }
    // The stretch takes up spare height, so short notes stay at the top instead of spreading out.
    layout_->addStretch(1);
}

// Replaces the buttons and the action behind Return. Deletion waits for the event loop, so a
// button that is still handling a press survives the refill, while hiding takes it off the screen
// at once.
void DuziWhatsNewSheet::fillFoot()
{
    for (QWidget* button : foot_) {
        button->hide();
        button->deleteLater();
    }
    foot_.clear();
    shownFoot_ = model_.foot(updater_.state.value());
    // Cleared first, so Return cannot run an action that belonged to the previous foot.
    defaultAction_ = nullptr;
    for (DuziWhatsNewButton kind : shownFoot_) {
        switch (kind) {
        case DuziWhatsNewButton::done:
        case DuziWhatsNewButton::continueOn: {
            auto* button = new VDButton(VDButton::Style::popoutPrimary,
                                        kind == DuziWhatsNewButton::done ? QStringLiteral("Done") : QStringLiteral("Continue"), this);
            button->setAccessibleName(kind == DuziWhatsNewButton::done ? QStringLiteral("Done") : QStringLiteral("Continue"));
            button->setFixedContentWidth(104);
            button->setAction([this] { onClose_(); });
            defaultAction_ = [this] { onClose_(); };
            foot_.push_back(button);
            break;
        }
        case DuziWhatsNewButton::notNow: {
            auto* button = new VDButton(VDButton::Style::pill, QStringLiteral("Not Now"), this);
            button->setAccessibleName(QStringLiteral("Not Now"));
            button->setFixedContentWidth(92);
            // This button leaves the default action alone: beside an update button, Return accepts
            // the update.
            button->setAction([this] { onClose_(); });
            foot_.push_back(button);
            break;
        }
        case DuziWhatsNewButton::updateTo: {
            auto* button = new VornUpdateButton(QString::fromStdString(model_.updateTitle()), this);
            const std::function<void()> close = onClose_;
            // Copies only: closing takes this sheet away before the update starts.
            const auto accept = [model = model_, close] { model.acceptUpdate(close); };
            button->setAction(accept);
            defaultAction_ = accept;
            foot_.push_back(button);
            break;
        }
        }
    }
    // New buttons take the entrance's present opacity before they are shown, so a refill halfway
    // through does not flash them at full strength.
    applyEntrance(animator().now());
    // Qt keeps a child hidden if it is added to a parent that is already visible, so each button
    // needs its own show.
    for (QWidget* button : foot_) button->show();
}

// Clamped because a spring can run past its target, and opacity has to stay within 0 and 1.
double DuziWhatsNewSheet::entrance() const
{
    return std::clamp(appeared_.value(animator().now()), 0.0, 1.0);
}

void DuziWhatsNewSheet::syncEntrance()
{
    applyEntrance(animator().now());
    update();
}

// Brings the notes and buttons to the given time and tells the animator whether another frame is
// needed. The values are applied before that answer, so the last frame also lands.
bool DuziWhatsNewSheet::applyEntrance(double now)
{
    const double shown = std::clamp(appeared_.value(now), 0.0, 1.0);
    setWidgetOpacity(scroll_, shown);
    for (QWidget* button : foot_) setWidgetOpacity(button, shown);
    placeNotes();
    return appeared_.isAnimating(now);
}

void DuziWhatsNewSheet::pressDefault()
{
    if (defaultAction_) {
        // A copy is run, because the action may close the sheet and destroy the member while it is
        // still executing.
        const std::function<void()> action = defaultAction_;
        action();
    }
}

void DuziWhatsNewSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (onClose_) onClose_();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return pressDefault();
    KitWidget::keyPressEvent(event);
}

void DuziWhatsNewSheet::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
    // A window coming back from the taskbar does not replay the entrance.
    if (event->spontaneous()) return;
    const double now = animator().now();
    // Going back to 0 before the spring is set makes every fresh showing start from the beginning.
    appeared_.reset(0.0);
    appeared_.set(1.0, now, Transaction::animated(kEntrance));
    // Puts the children at their starting opacity and place now, without waiting for the
    // animator's first frame.
    applyEntrance(now);
    animator().run([this](double at) { return applyEntrance(at); });
}

// The header takes 26 + 44 + 18 = 88 units; the divider below it is counted separately by the
// callers.
double DuziWhatsNewSheet::headerHeight() const
{
    return kHeaderTop + kIcon + kHeaderBottom;
}

double DuziWhatsNewSheet::footHeight() const
{
    return kFootTop + kButtonHeight + kFootBottom;
}

// Measures the column at the card's full width in pixels and hands the height to the model in
// content units. A column that measures nothing is passed as no value, which leaves the choice to
// the model.
double DuziWhatsNewSheet::notesAreaHeight() const
{
    const int width = static_cast<int>(std::round(toPixels(kWidth)));
    const int content = column_->layout()->hasHeightForWidth() ? column_->layout()->heightForWidth(width)
                                                                : column_->layout()->sizeHint().height();
    return DuziWhatsNewModel::notesAreaHeight(content > 0 ? std::optional<double>(toContent(content)) : std::nullopt);
}

// Header 88, foot 64 and two dividers make 154 units, so a notes area of 200 gives a card 354
// high.
QSize DuziWhatsNewSheet::sizeHint() const
{
    return pixels(kWidth, headerHeight() + 1 + notesAreaHeight() + 1 + footHeight());
}

// Only the top edge moves during the entrance, from 97 down to 89 units; the height stays the
// same, so the notes do not wrap anew. In a card 354 high that height is 354 - 89 - 1 - 64 = 200.
void DuziWhatsNewSheet::placeNotes()
{
    const double rise = kNotesRise * (1 - std::clamp(appeared_.value(animator().now()), 0.0, 1.0));
    const double notesTop = headerHeight() + 1 + rise;
    const double notes = std::max(0.0, contentSize().height() - (headerHeight() + 1) - 1 - footHeight());
    const QRect place = QRectF(0, toPixels(notesTop), width(), toPixels(notes)).toAlignedRect();
    // Skipping an unchanged rectangle spares the scroll area needless geometry work on animation
    // frames.
    if (scroll_->geometry() != place) scroll_->setGeometry(place);
}

// Places the buttons from the right edge inwards, so the last one in the foot stands rightmost.
// The edge starts at 460 - 26 = 434; a button 104 wide then begins at 330 and the next one ends at
// 322.
void DuziWhatsNewSheet::resizeEvent(QResizeEvent*)
{
    placeNotes();
    double x = kWidth - kSide;
    const double footTop = contentSize().height() - kFootBottom - kButtonHeight;
    for (auto it = foot_.rbegin(); it != foot_.rend(); ++it) {
        QWidget* button = *it;
        const QSize hint = button->sizeHint();
        const double w = toContent(hint.width());
        const double h = toContent(hint.height());
        // The update button's face keeps room for its shadow around the capsule.
        const bool face = dynamic_cast<VornUpdateButton*>(button) != nullptr;
        // The margin of 6 on each side is let past the edge, so the capsule itself lines up and
        // keeps the gap of 8 to its neighbour.
        const double left = x - w + (face ? 6 : 0);
        const double top = face ? footTop + kButtonHeight / 2 - h / 2 + 1 : footTop;
        button->setGeometry(QRectF(toPixels(left), toPixels(top), hint.width(), hint.height()).toAlignedRect());
        x = left - 8 + (face ? 6 : 0);
    }
}

void DuziWhatsNewSheet::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on all painting is in content units.
    painter.scale(kContentScale, kContentScale);
    const QRectF card(QPointF(0, 0), contentSize());
    paintFloatingGlass(painter, card, 30, VornBacking::behindWindow, env);

    const QColor ink = greyOf(env.dark ? 246 : 30);
    const QColor secondary = greyOf(env.dark ? 178 : 106);
    const QColor subtitleInk = greyOf(env.dark ? 203 : 53);
    const DuziWhatsNewHeader header = model_.header();
    // The header fades in as it rises the last few points into place.
    const double shown = std::clamp(appeared_.value(animator().now()), 0.0, 1.0);
    painter.save();
    painter.setOpacity(shown);
    // The shift shrinks from 6 units to none as the opacity grows, in step with the notes' own
    // rise.
    painter.translate(0, kHeaderRise * (1 - shown));
    // The icon on a round button surface.
    const QRectF icon(kSide, kHeaderTop, kIcon, kIcon);
    paintSurface(painter, icon, kIcon / 2, surfacePaint(VDRole::button, env.material, env.dark), env.dark);
    const double glyph = 17 / kContentScale + 2;
    updateSymbol(painter, QString::fromStdString(header.symbol),
                 QRectF(icon.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)), ink);

    // The brand in capitals and the version, on one baseline.
    const double textLeft = icon.right() + 14;
    // Dividing by the content scale cancels the scale set on the painter above.
    const QFont brandFont = kitFont(this, 26 / kContentScale, 700);
    const QFont versionFont = kitFont(this, 26 / kContentScale, 600);
    const QString brand = QString::fromStdString(DuziBrand::name).toUpper();
    const QFontMetricsF brandMetrics(brandFont);
    const double baseline = kHeaderTop + brandMetrics.ascent() - 2;
    painter.setFont(brandFont);
    painter.setPen(ink);
    painter.drawText(QPointF(textLeft, baseline), brand);
    painter.setFont(versionFont);
    painter.setPen(secondary);
    painter.drawText(QPointF(textLeft + brandMetrics.horizontalAdvance(brand) + 8, baseline),
                     QString::fromStdString(model_.ask().version));

    // The situation line: its dot, what happened and, when the notes carry one, their date.
    const double lineTop = kHeaderTop + brandMetrics.height() + 6 - 4;
    const QFont subtitleFont = kitFont(this, 12 / kContentScale, 500);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const double lineMiddle = lineTop + subtitleMetrics.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(header.inkDot ? ink : secondary);
    painter.drawEllipse(QRectF(textLeft, lineMiddle - 2.5, 5, 5));
    double x = textLeft + 5 + 7;
    const QString subtitle = QString::fromStdString(header.subtitle);
    painter.setFont(subtitleFont);
    painter.setPen(subtitleInk);
    painter.drawText(QRectF(x, lineTop, kWidth - x - kSide, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    x += subtitleMetrics.horizontalAdvance(subtitle) + 7;
    // Asked again at each paint, so the date follows the updater after the repaint that its change
    // requests.
    const auto notes = model_.effectiveNotes(updater_.state.value(), updater_.info.value());
    if (notes && notes->date) {
        painter.setPen(secondary);
        painter.drawText(QRectF(x, lineTop, 10, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("·"));
        x += subtitleMetrics.horizontalAdvance(QStringLiteral("·")) + 7;
        painter.setFont(kitFont(this, 12 / kContentScale, 400));
        painter.drawText(QRectF(x, lineTop, kWidth - x - kSide, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         dateText(*notes->date));
    }

    // The fade and the shift end here, so the dividers below stand still at full strength
    // throughout the entrance.
    painter.restore();

    // The dividers above and below the notes.
    const QColor hairline = toQColor(hairlineColour(env.dark));
    painter.fillRect(QRectF(kSide, headerHeight(), kWidth - 2 * kSide, 1), hairline);
    painter.fillRect(QRectF(kSide, contentSize().height() - footHeight() - 1, kWidth - 2 * kSide, 1), hairline);
}

} // namespace vorn
