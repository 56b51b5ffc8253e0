/*
 * Shows the updater's state as a centred badge holding a row of texts, symbols and buttons, with a
 * line of explanation below. The model announces a revision, syncNow() fetches the new row and
 * either rebuilds the list of pieces or refreshes progress in place. rebuild() measures the
 * pieces, layoutRow() gives them their places, and paintEvent() draws those that are not widgets.
 * When the state changes on screen, a picture of the old row is kept while the new one fades in
 * and the badge springs to its new width. Presses go back to the model, which leads to the next
 * revision.
 */
#include "updates/qt/DuziUpdateSection.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "updates/VornUpdateControlsLook.h"
#include "updates/qt/VornBadgeSurface.h"
#include "updates/qt/VornCheckingPill.h"
#include "updates/qt/VornFrameClock.h"
#include "updates/qt/VornHoverButton.h"
#include "updates/qt/VornIconButton.h"
#include "updates/qt/VornPillButton.h"
#include "updates/qt/VornSegmentedBar.h"
#include "updates/qt/VornUpdateButton.h"
#include "updates/qt/VornUpdateSymbols.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace vorn {

namespace {

constexpr double kLeading = 14;
constexpr double kTrailing = 5;
constexpr double kSpacing = 10;
// Used between two neighbouring buttons; other neighbours are kSpacing apart.
constexpr double kGroupSpacing = 6;

// Every change of the updater's state: the rows cross-fade and the badge takes its new width.
const Animation kStateSpring = Animation::spring(0.35, 1);
// The failure line comes in quickly and leaves slowly; the reason updates are off comes and goes alike.
const Animation kFailureIn = Animation::spring(0.3, 1);
const Animation kFailureOut = Animation::spring(0.6, 1);
const Animation kOffReason = Animation::spring(0.25, 1);

// rebuild() measures with this font and paintEvent() draws with it; if the two differed, texts
// would no longer fit the widths reserved for them.
QFont labelFont(const QPaintDevice* device) { return kitFont(device, shownAs(12.5), 500); }
QFont detailFont(const QPaintDevice* device) { return kitFont(device, shownAs(11.5), 400); }
QFont newVersionFont(const QPaintDevice* device) { return kitFont(device, shownAs(12.5), 600); }

// The version (or reason) button: its text beside a small icon in a capsule that glows under the
// pointer. The version button swaps its checkmark for the reload arrow as the pointer comes.
class DuziVersionButton : public VornHoverButton {
public:
    // The size is fixed once from this text, so a new text needs a new button, which rebuild()
    // makes.
    DuziVersionButton(QString text, bool reason, QWidget* parent) : VornHoverButton(parent), text_(std::move(text)), reason_(reason)
    {
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override
    {
        const double text = QFontMetricsF(labelFont(this)).horizontalAdvance(text_);
        // Left inset 12, icon slot 12, gap 8, text, right inset 12, then the glow room on both
        // sides. A text 40 wide gives a capsule of 84 in a button of 100 by 42.
        return pixels(std::ceil(12 + 12 + 8 + text + 12) + 2 * kGlowRoom, 26 + 2 * kGlowRoom);
    }
    // Space kept free round the capsule so the halos are not cut at the widget's edge. layoutRow()
    // lets it hang outside the button's place in the row.
    static constexpr double kGlowRoom = 8;

protected:
    Animation hoverAnimation() const override { return Animation::spring(0.38, 0.68); }
    void paintEvent(QPaintEvent*) override
    {
        const KitEnvironment env = environment();
        // Held to 0…1 because the scales, angle and opacities below treat it as a share of the way
        // to full hover.
        const double h = std::clamp(hover(), 0.0, 1.0);
        // A button that cannot check keeps its glow off: only the icons follow the pointer.
        const VornVersionCapsuleLook look = versionCapsuleLook(reason_ || active() ? h : 0);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        painter.setOpacity(reason_ || active() ? 1 : 0.6);
        const QRectF capsule(kGlowRoom, kGlowRoom, contentSize().width() - 2 * kGlowRoom, 26);
        const Rgba ink = primaryInk(env.dark);
        // The glows hang round the label: soft halos of the ink, faint enough to stay a glow over
        // the light scheme's white badge too.
        if (look.outerGlow > 0) paintShadow(painter, capsule, 13, {withOpacity(ink, look.outerGlow * 0.14), look.outerRadius, 0});
        if (look.innerGlow > 0) paintShadow(painter, capsule, 13, {withOpacity(ink, look.innerGlow * 0.14), look.innerRadius, 0});
        if (pressDarkening() > 0) painter.fillPath(roundedPath(capsule, 13), QColor::fromRgbF(0, 0, 0, float(pressDarkening())));
        const QRectF icon(capsule.left() + 12, capsule.center().y() - 5.5, 11, 11);
        const double iconOpacity = hovered() ? 1 : 0.72;
        if (reason_) {
            updateSymbol(painter, "info.circle", icon, toQColor(ink, look.inkOpacity));
        } else {
            // The checkmark shrinks away as the reload arrow grows, turns upright and fades in.
            painter.save();
            // The origin moves to the icon's centre so that scaling and turning happen about it.
            // At h = 0.5 both icons stand at scale 0.7 and half of iconOpacity, the arrow still 80
            // degrees short of upright.
            painter.translate(icon.center());
            painter.scale(1 - 0.6 * h, 1 - 0.6 * h);
            updateSymbol(painter, "checkmark", icon.translated(-icon.center()), toQColor(ink, iconOpacity * (1 - h)));
            painter.restore();
            painter.save();
            painter.translate(icon.center());
            painter.rotate(-160 * (1 - h));
            painter.scale(0.4 + 0.6 * h, 0.4 + 0.6 * h);
            updateSymbol(painter, "arrow.clockwise", icon.translated(-icon.center()), toQColor(ink, iconOpacity * h));
            painter.restore();
        }
        painter.setFont(labelFont(this));
        painter.setPen(toQColor(ink, look.inkOpacity));
        // The rectangle is wider than the text needs, so a small difference between measured and
        // drawn width does not clip the last letter.
        painter.drawText(QRectF(capsule.left() + 12 + 12 + 8, capsule.top(), capsule.width(), capsule.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text_);
    }

private:
    QString text_;
    bool reason_;
};

} // namespace

DuziUpdateSection::DuziUpdateSection(DuziUpdater& updater, Scheduler& scheduler, std::string appVersion,
                                     std::function<void(DuziWhatsNewAsk)> presentWhatsNew, QWidget* parent)
    : KitWidget(parent),
      model_(std::make_unique<DuziUpdateSectionModel>(updater, scheduler, std::move(appVersion), std::move(presentWhatsNew)))
{
    setAccessibleName("Software Update");
    // The badge is painted under the row's own texts, so the surface widget only lends its drawing.
    surface_ = new VornBadgeSurface(std::nullopt, this);
    surface_->hide();
    spin_ = new QTimer(this);
    // Integer division gives 33 ms, about 30 repaints a second while the spinner turns.
    spin_->setInterval(1000 / 30);
    connect(spin_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // Several revisions in one turn of the event loop lead to a single syncNow(), run after the
    // notifying code has returned. If syncNow() is called directly in the meantime, it clears
    // queued_ and the waiting timer does nothing. The alive flag, held weakly, stops the callback
    // from touching a section that is being destroyed.
    revision_ = model_->revision().subscribe([this](unsigned) {
        if (queued_) return;
        queued_ = true;
        std::weak_ptr<bool> alive = alive_;
        QTimer::singleShot(0, this, [this, alive] {
            if (const auto live = alive.lock(); live && *live && queued_) syncNow();
        });
    });
    // Builds the first row straight away, so there are pieces to measure before the section is
    // shown. With built_ still false nothing animates.
    syncNow();
}

DuziUpdateSection::~DuziUpdateSection()
{
    *alive_ = false;
    // Let go by hand while model_ and the other members still exist, so that no revision arrives
    // halfway through their destruction.
    revision_ = Subscription();
}

void DuziUpdateSection::setReduceMotion(bool reduce)
{
    // Kept as well as passed on: rebuild() and makeButton() hand it to the widgets they create
    // later.
    reduceMotion_ = reduce;
    for (QWidget* child : findChildren<QWidget*>()) {
        if (auto* bar = dynamic_cast<VornSegmentedBar*>(child)) bar->setReduceMotion(reduce);
        if (auto* button = dynamic_cast<VornUpdateButton*>(child)) button->setReduceMotion(reduce);
    }
}

QSize DuziUpdateSection::sizeHint() const
{
    // The row, and room under it for a line of explanation of up to three lines.
    return pixels(std::max(badge_.width(), kExplanationWidth), kExplanationTop + 3 * 15);
}

void DuziUpdateSection::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    model_->appeared();
    // Synced at once instead of waiting for the queued timer, so the first frame shows what
    // appeared() led to. It also restarts the spinner's timer, which hideEvent() stopped.
    syncNow();
}

void DuziUpdateSection::hideEvent(QHideEvent* event)
{
    KitWidget::hideEvent(event);
    model_->disappeared();
    spin_->stop();
}

void DuziUpdateSection::syncNow()
{
    queued_ = false;
    DuziUpdateRowModel next = model_->row();
    const std::string key = model_->stateKey();
    // The first build is not a change of state, so it cannot start a cross-fade.
    const bool keyChanged = built_ && key != shownKey_;
    shownKey_ = key;
    // Progress and its percentage change many times a second: they redraw in place.
    DuziUpdateRowModel shape = next;
    DuziUpdateRowModel shownShape = row_;
    shape.progress.reset(), shape.percent.reset(), shape.explanation.reset();
    shownShape.progress.reset(), shownShape.percent.reset(), shownShape.explanation.reset();
    // "41%" turning to "42%" leaves the shapes equal and is redrawn in place. A percentage that
    // appears or goes swaps one piece for another, so that needs a rebuild.
    const bool rebuildNeeded = !built_ || !(shape == shownShape) || next.percent.has_value() != row_.percent.has_value();
    const bool explanationChanged = next.explanation != row_.explanation;
    // Read before row_ is overwritten: a failure line on its way out has to be recognised by the
    // row it belonged to.
    const DuziUpdateRowModel::Kind shownKind = row_.kind;
    row_ = std::move(next);
    setToolTip(QString::fromStdString(row_.tooltip));
    if (rebuildNeeded) {
        // Only a new state animates; a row that changes within one state (the held "Checking"
        // ending, "Still checking", a check becoming possible) changes at once.
        const bool animate = keyChanged && isVisible();
        // row_ is already the new one, but the picture is painted from pieces_, which still hold
        // the old row until rebuild(). Picture and width must both be taken before endRowChange(),
        // which drops any running change and resets the width.
        QPixmap leaving = animate ? pictureOfRow() : QPixmap();
        const double fromWidth = shownBadgeWidth();
        endRowChange();
        rebuild();
        // Comes after rebuild() because it needs the new pieces to fade in and the new badge width
        // to spring to.
        if (animate) beginRowChange(std::move(leaving), fromWidth);
    } else {
        updateInPlace();
    }
    if (explanationChanged) {
        // The text is kept when the explanation goes, so the line still has words to draw while it
        // fades out.
        if (row_.explanation) explanationText_ = *row_.explanation;
        // Going from failed to a row without an explanation still counts as failure here, since
        // the line that leaves is the failure's.
        const bool failure = row_.kind == DuziUpdateRowModel::Kind::failed || (!row_.explanation && shownKind == DuziUpdateRowModel::Kind::failed);
        Animation motion = !failure ? kOffReason : row_.explanation ? kFailureIn : kFailureOut;
        // A line that goes with its state goes with the state's change; the failure line comes
        // after its state, at its own pace.
        if (keyChanged && !row_.explanation) motion = kStateSpring;
        // Moves on from the value shown now, so a line that returns while fading out does not
        // jump. The callback reports whether the motion still needs frames.
        explanation_.set(row_.explanation ? 1.0 : 0.0, animator().now(), Transaction::animated(motion));
        animator().run([this](double at) { return explanation_.isAnimating(at); });
    }
    applyRowChange(animator().now());
    const bool spinning = row_.kind == DuziUpdateRowModel::Kind::verifying || row_.kind == DuziUpdateRowModel::Kind::restarting;
    // A hidden section needs no frames; the next showEvent() comes back through here.
    if (spinning && isVisible()) spin_->start();
    else spin_->stop();
    update();
}

double DuziUpdateSection::shownBadgeWidth() const
{
    return badgeWidth_.value(animator().now());
}

double DuziUpdateSection::explanationOpacity() const
{
    return std::clamp(explanation_.value(animator().now()), 0.0, 1.0);
}

double DuziUpdateSection::rowOpacity() const
{
    return std::clamp(rowIn_.value(animator().now()), 0.0, 1.0);
}

QPixmap DuziUpdateSection::pictureOfRow()
{
    // The row's texts and buttons without the badge behind them or the line under it: the badge
    // itself stays and springs to its new width.
    QPixmap picture(size() * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(Qt::transparent);
    // render() calls paintEvent() before it returns. The flag makes that call leave out the badge,
    // any earlier picture and the explanation, and draw the row at full opacity.
    picturing_ = true;
    // Without the flag for the window background the picture stays transparent between the pieces.
    // The region ends at the row's height, above the explanation.
    render(&picture, QPoint(), QRegion(0, 0, width(), static_cast<int>(std::ceil(toPixels(kRowHeight)))), QWidget::DrawChildren);
    picturing_ = false;
    return picture;
}

// Expects the new row to be built and laid out. `fromWidth` is the width the badge showed just
// before, which may be partway through an earlier spring.
void DuziUpdateSection::beginRowChange(QPixmap leaving, double fromWidth)
{
    const double now = animator().now();
    leaving_ = std::move(leaving);
    rowIn_.reset(0.0);
    rowIn_.set(1.0, now, Transaction::animated(kStateSpring));
    // Under reduced motion the badge takes its new width at once; the rows still cross-fade.
    badgeWidth_.reset(reduceMotion_ ? badge_.width() : fromWidth);
    if (!reduceMotion_) badgeWidth_.set(badge_.width(), now, Transaction::animated(kStateSpring));
    // Child widgets paint themselves, so the painter's opacity in paintEvent() does not reach them
    // and each needs an effect to fade with the texts. The widget owns its effect.
    for (const Piece& piece : pieces_)
        if (piece.widget) piece.widget->setGraphicsEffect(new QGraphicsOpacityEffect(piece.widget));
    // Applied at once because a new opacity effect starts at Qt's default of 0.7, and the buttons
    // would flash at that for a frame.
    applyRowChange(now);
    animator().run([this](double at) { return applyRowChange(at); });
}

// Brings everything to its resting state: no picture, row opaque, badge at its laid-out width.
// Removing an effect deletes it, so the buttons paint directly again.
void DuziUpdateSection::endRowChange()
{
    leaving_ = QPixmap();
    rowIn_.reset(1.0);
    badgeWidth_.reset(badge_.width());
    for (const Piece& piece : pieces_)
        if (piece.widget && piece.widget->graphicsEffect()) piece.widget->setGraphicsEffect(nullptr);
}

// One step of the cross-fade; the result says whether it goes on. A picture in leaving_ is the
// sign that a change is running, so a callback left from a change that was cut short stops by
// itself once the picture is gone.
bool DuziUpdateSection::applyRowChange(double now)
{
    if (leaving_.isNull()) return false;
    // Both springs must settle before the picture goes; under reduced motion the width is at rest
    // from the start and the fade alone decides.
    if (!rowIn_.isAnimating(now) && !badgeWidth_.isAnimating(now)) {
        endRowChange();
        update();
        return false;
    }
    const double shown = std::clamp(rowIn_.value(now), 0.0, 1.0);
    for (const Piece& piece : pieces_)
        if (piece.widget)
            if (auto* fade = dynamic_cast<QGraphicsOpacityEffect*>(piece.widget->graphicsEffect())) fade->setOpacity(shown);
    return true;
}

QWidget* DuziUpdateSection::makeButton(const DuziUpdateButtonModel& button)
{
    // Copied because `button` lives in row_, which a later syncNow() replaces while the widget may
    // still be there to press.
    const DuziUpdateAction action = button.action;
    auto run = [this, action] { model_->press(action); };
    switch (button.kind) {
    case DuziUpdateButtonModel::Kind::icon: {
        auto* icon = new VornIconButton(QString::fromStdString(button.symbol),
                                        button.hoverSymbol ? std::optional<QString>(QString::fromStdString(*button.hoverSymbol)) : std::nullopt,
                                        QString::fromStdString(button.title), this);
        icon->setActive(button.enabled);
        icon->setAction(run);
        return icon;
    }
    case DuziUpdateButtonModel::Kind::pill: {
        auto* pill = new VornPillButton(QString::fromStdString(button.title), false, button.accent, this);
        pill->setActive(button.enabled);
        pill->setAccessibleDescription(QString::fromStdString(button.hint));
        pill->setAction(run);
        return pill;
    }
    case DuziUpdateButtonModel::Kind::update: {
        auto* update = new VornUpdateButton(QString::fromStdString(button.title), this);
        update->setAccessibleName(QString::fromStdString(button.accessibilityLabel));
        update->setReduceMotion(reduceMotion_);
        update->setAction(run);
        return update;
    }
    }
    return nullptr;
}

// Replaces the pieces with those of row_, listed from left to right. Each piece must have its
// width before layoutRow() runs, since the badge's width is the sum of them.
void DuziUpdateSection::rebuild()
{
    built_ = true;
    for (const Piece& piece : pieces_)
        if (piece.widget) {
            // Hidden at once, as deleteLater() leaves the widget in place until control is back in
            // the event loop.
            piece.widget->hide();
            piece.widget->deleteLater(); // a button may be inside its own click
        }
    pieces_.clear();
    // The old bar is among the widgets just given up, and updateInPlace() would otherwise still
    // set values on it.
    bar_ = nullptr;
    const QFontMetricsF label(labelFont(this));
    const auto text = [&](const std::string& value, bool secondary = false) {
        Piece piece;
        piece.text = QString::fromStdString(value);
        piece.secondary = secondary;
        piece.width = label.horizontalAdvance(piece.text);
        pieces_.push_back(piece);
    };
    const auto symbol = [&](const char* name, double size, bool bold, double opacity = 1, bool tertiary = false) {
        Piece piece;
        piece.symbol = name;
        piece.symbolSize = size;
        piece.bold = bold;
        piece.symbolOpacity = opacity;
        piece.tertiary = tertiary;
        piece.width = size + 2;
        pieces_.push_back(piece);
    };
    const auto widget = [&](QWidget* w, double width, double leading = 0) {
        Piece piece;
        piece.widget = w;
        piece.width = width;
        piece.leading = leading;
        pieces_.push_back(piece);
    };
    using Kind = DuziUpdateRowModel::Kind;
    switch (row_.kind) {
    case Kind::checking: {
        auto* pill = new VornCheckingPill(QString::fromStdString(row_.text), this);
        // The negative leading pulls the pill from the usual 14 to 5 from the badge's left edge,
        // the same as kTrailing on the right.
        widget(pill, toContent(pill->sizeHint().width()), -9);
        break;
    }
    case Kind::version:
    case Kind::reason: {
        const bool reason = row_.kind == Kind::reason;
        auto* button = new DuziVersionButton(QString::fromStdString(row_.text), reason, this);
        button->setActive(reason || row_.versionEnabled);
        button->setToolTip(QString::fromStdString(row_.versionTooltip));
        button->setAccessibleName(QString::fromStdString(row_.versionAccessibility));
        if (reason) button->setAction([this] { model_->pressReason(); });
        else button->setAction([this] { model_->pressVersion(); });
        // Its glow room sits outside the capsule's own width.
        widget(button, toContent(button->sizeHint().width()) - 2 * DuziVersionButton::kGlowRoom, -9);
        break;
    }
    case Kind::offer:
        text(row_.appVersion, true);
        symbol("arrow.right", 9, true, 1, true);
        {
            Piece version;
            version.text = QString::fromStdString(row_.newVersion);
            version.bold = true;
            version.width = QFontMetricsF(newVersionFont(this)).horizontalAdvance(version.text);
            pieces_.push_back(version);
        }
        break;
    case Kind::download:
        if (row_.percent) {
            Piece percent;
            percent.text = QString::fromStdString(*row_.percent);
            // Marks the piece whose text updateInPlace() rewrites. Its width is fixed at 34, so
            // the bar beside it stays put as the digits change.
            percent.monospaced = true;
            percent.width = 34;
            pieces_.push_back(percent);
        } else {
            text(row_.text);
        }
        bar_ = new VornSegmentedBar(this);
        bar_->setReduceMotion(reduceMotion_);
        widget(bar_, 104);
        break;
    case Kind::verifying:
    case Kind::restarting: {
        Piece spinner;
        spinner.spinner = true;
        spinner.width = 14;
        pieces_.push_back(spinner);
        text(row_.text);
        Piece gap;
        // Between the text and a following button this makes 10 - 1 + 10 = 19. With no button the
        // text ends 10 - 1 + 5 = 14 from the edge, equal to kLeading.
        gap.width = 9 - kSpacing; // an empty spacer 9 wide, less the spacing it brings
        pieces_.push_back(gap);
        break;
    }
    case Kind::ready:
        symbol("checkmark", 10, true);
        text(row_.text);
        break;
    case Kind::failed:
        symbol("exclamationmark.circle", 12, false, 0.78);
        text(row_.text);
        break;
    }
    for (const DuziUpdateButtonModel& button : row_.buttons) {
        QWidget* made = makeButton(button);
        Piece piece;
        piece.widget = made;
        piece.group = true;
        pieces_.push_back(piece);
    }
    // A button whose hint is 90 takes up 78 here, and layoutRow() lets 6 hang out on either side.
    for (Piece& piece : pieces_)
        if (piece.widget && piece.group) {
            // The buttons' own margins (shadow room) are not part of the row's layout.
            if (dynamic_cast<VornIconButton*>(piece.widget)) piece.width = VornIconButton::kSide;
            else if (dynamic_cast<VornPillButton*>(piece.widget)) piece.width = toContent(piece.widget->sizeHint().width()) - 12;
            else piece.width = toContent(piece.widget->sizeHint().width()) - 12;
        }
    updateInPlace();
    layoutRow();
    // Puts the badge at its new width without motion; for an animated change beginRowChange() then
    // sets it back to the old width and starts the spring.
    badgeWidth_.reset(badge_.width());
    // Children added to a parent that is already on screen stay hidden until they are shown
    // explicitly.
    for (const Piece& piece : pieces_)
        if (piece.widget) piece.widget->show();
    updateGeometry();
}

// Changes values but no widths or places, so no layout follows. Anything that alters a piece's
// width has to go through rebuild().
void DuziUpdateSection::updateInPlace()
{
    if (bar_) bar_->setValue(row_.progress);
    for (Piece& piece : pieces_)
        if (piece.monospaced && row_.percent) piece.text = QString::fromStdString(*row_.percent);
}

// The first pass sums the widths to centre the badge, the second places the pieces; both must
// apply the same spacing rule or the row drifts off its insets. Widths of 12 and 40 and two
// buttons of 78 make 19 + 12 + 10 + 40 + 10 + 78 + 6 + 78 = 253. In a section 400 wide the badge
// starts at 73.5 and the first piece at 87.5.
void DuziUpdateSection::layoutRow()
{
    double width = kLeading + kTrailing;
    bool first = true;
    bool inGroup = false;
    for (const Piece& piece : pieces_) {
        if (!first) width += piece.group && inGroup ? kGroupSpacing : kSpacing;
        width += piece.width + piece.leading;
        inGroup = piece.group;
        first = false;
    }
    const double total = contentSize().width();
    // A row wider than the section starts at 0 and runs over on the right, so its beginning stays
    // visible.
    badge_ = QRectF(std::max(0.0, (total - width) / 2), 0, width, kRowHeight);
    double x = badge_.left() + kLeading;
    first = true;
    inGroup = false;
    for (Piece& piece : pieces_) {
        if (!first) x += piece.group && inGroup ? kGroupSpacing : kSpacing;
        x += piece.leading;
        piece.x = x;
        if (piece.widget) {
            const QSize hint = piece.widget->sizeHint();
            // Centred on the row: the widget's own margins hang outside its place.
            const double margin = (toContent(hint.width()) - piece.width) / 2;
            // The bar is given exactly its place in the row and a fixed height; other widgets keep
            // the size they ask for, margins included.
            const double w = dynamic_cast<VornSegmentedBar*>(piece.widget) ? piece.width : toContent(hint.width());
            const double h = dynamic_cast<VornSegmentedBar*>(piece.widget) ? VornSegmentedBar::kHeight : toContent(hint.height());
            const double left = dynamic_cast<VornSegmentedBar*>(piece.widget) ? x : x - margin;
            // toAlignedRect() rounds outwards to whole pixels, so no part of the widget is shaved
            // off.
            piece.widget->setGeometry(QRectF(toPixels(left), toPixels(kRowHeight / 2 - h / 2), toPixels(w), toPixels(h)).toAlignedRect());
        }
        x += piece.width;
        inGroup = piece.group;
        first = false;
    }
}

void DuziUpdateSection::resizeEvent(QResizeEvent*)
{
    // A resize moves the badge but does not change its width, which comes from the pieces alone,
    // so a running width spring can carry on.
    layoutRow();
}

void DuziUpdateSection::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double now = animator().now();
    if (!leaving_.isNull() && !picturing_) {
        // The old row fades out where it stood.
        painter.setOpacity(1 - std::clamp(rowIn_.value(now), 0.0, 1.0));
        painter.drawPixmap(0, 0, leaving_);
    }
    // From here on coordinates are content units. The picture was drawn before this because it is
    // already at the widget's scale and would be scaled a second time.
    painter.scale(kContentScale, kContentScale);
    if (!picturing_) {
        painter.setOpacity(1);
        // Drawn about the badge's centre, so both edges move during the spring; the floor of 0
        // rules out a rectangle of negative width.
        const double width = std::max(0.0, badgeWidth_.value(now));
        surface_->paintSurfaceInto(painter, QRectF(badge_.center().x() - width / 2, badge_.top(), width, badge_.height()));
    }
    // The picture is taken at full opacity because its fade is applied later, when it is drawn as
    // the leaving row.
    painter.setOpacity(picturing_ || leaving_.isNull() ? 1 : std::clamp(rowIn_.value(now), 0.0, 1.0));
    const Rgba ink = primaryInk(env.dark);
    const double middle = kRowHeight / 2;
    for (const Piece& piece : pieces_) {
        if (piece.widget) continue;
        if (piece.spinner) {
            // A small indeterminate spinner: twelve spokes fading behind the leading one.
            const double turn = reduceMotion_ ? 0 : fractionalPart(updateControlsClock());
            painter.save();
            painter.translate(piece.x + 7, middle);
            painter.scale(0.75, 0.75);
            const int lead = static_cast<int>(turn * 12);
            for (int i = 0; i < 12; ++i) {
                // How far the spoke trails the leading one, as a share of the turn. The second
                // modulo is there because C++ gives a negative remainder for a negative number.
                // With lead 3, spoke 3 has age 0 and opacity 1, spoke 2 has 1/12 and about 0.93,
                // spoke 4 has 11/12 and about 0.27.
                const double age = ((lead - i) % 12 + 12) % 12 / 12.0;
                painter.setPen(QPen(toQColor(ink, 1 - 0.8 * age), 1.6, Qt::SolidLine, Qt::RoundCap));
                // Polar angles run counter-clockwise from the right, so 90 - 30i starts at the top
                // and goes clockwise. Just the outer half is drawn, from 4 to 8, which the scale
                // of 0.75 brings to 3 to 6.
                const QLineF spoke = QLineF::fromPolar(8, 90 - i * 30);
                painter.drawLine(QLineF(spoke.pointAt(0.5), spoke.p2()));
            }
            painter.restore();
            continue;
        }
        if (!piece.symbol.isEmpty()) {
            // The painter's scale multiplies by kContentScale, so dividing here makes the symbol
            // come out at symbolSize in widget units; it is centred in its slot.
            const double side = piece.symbolSize / kContentScale;
            const Rgba colour = piece.tertiary ? withOpacity(ink, 0.45) : withOpacity(ink, piece.symbolOpacity);
            updateSymbol(painter, piece.symbol, QRectF(piece.x + (piece.width - side) / 2, middle - side / 2, side, side), toQColor(colour));
            continue;
        }
        // The spacer after the spinner's text is such a piece: it takes part in the layout and
        // draws nothing.
        if (piece.text.isEmpty()) continue;
        QFont font = piece.bold ? newVersionFont(this) : labelFont(this);
        painter.setFont(font);
        painter.setPen(toQColor(ink, piece.secondary ? 0.62 : 1));
        // The 2 extra units keep rounding from clipping the last letter.
        painter.drawText(QRectF(piece.x, 0, std::max(piece.width, 1.0) + 2, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter, piece.text);
    }
    const double shown = std::clamp(explanation_.value(now), 0.0, 1.0);
    // Goes by the animated opacity and not by row_.explanation, which is already empty while the
    // line fades out.
    if (shown > 0 && !explanationText_.empty() && !picturing_) {
        painter.setOpacity(shown);
        painter.setFont(detailFont(this));
        painter.setPen(toQColor(ink, 0.62));
        const double left = (contentSize().width() - kExplanationWidth) / 2;
        painter.drawText(QRectF(left, kExplanationTop, kExplanationWidth, contentSize().height() - kExplanationTop),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(explanationText_));
    }
}

} // namespace vorn
