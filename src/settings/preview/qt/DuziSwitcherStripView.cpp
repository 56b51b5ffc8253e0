#include "settings/preview/qt/DuziSwitcherStripView.h"

#include "settings/preview/qt/DuziPreviewCapsule.h"

#include "kit/ContentScale.h"
#include "kit/qt/DuziPillChip.h"
#include "kit/qt/DuziRightClickCatcher.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/VDButton.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace vorn {

namespace {

constexpr double kChip = DuziSwitcherStrip::kChipSize;

// The chip's content: a ring's symbol, the add glyph, or an app's icon.
class ChipFace final : public QWidget {
public:
    ChipFace(QString symbol, double points, QIcon icon, QWidget* parent)
        : QWidget(parent), symbol_(std::move(symbol)), points_(points), icon_(std::move(icon))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        if (!icon_.isNull()) {
            const double side = 13 * 1.12;
            const QRectF box(centre.x() - side / 2, centre.y() - side / 2, side, side);
            icon_.paint(&painter, box.toAlignedRect());
            return;
        }
        const double side = points_ * 1.12;
        const QRectF box(centre.x() - side / 2, centre.y() - side / 2, side, side);
        if (!symbolGlyph(painter, symbol_, box, Qt::white)) {
            painter.setPen(QPen(Qt::white, 1.4));
            painter.drawEllipse(box.adjusted(2, 2, -2, -2));
        }
    }

private:
    QString symbol_;
    double points_;
    QIcon icon_;
};

// The remove badge at a ring chip's corner: a black disc with a white cross.
class RemoveBadge final : public QWidget {
public:
    RemoveBadge(std::function<void()> action, QWidget* parent) : QWidget(parent), action_(std::move(action))
    {
        const int side = static_cast<int>(std::lround(toPixels(11)));
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(QColor(0, 0, 0, 191));
        painter.setPen(QPen(QColor(255, 255, 255, 128), 0.8));
        painter.drawEllipse(box);
        paintKitSymbol(painter, KitSymbol::cross, box.adjusted(3.2, 3.2, -3.2, -3.2), Qt::white, 1.3);
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (action_) action_();
    }

private:
    std::function<void()> action_;
};

QIcon appIcon(const DuziAppAssignment& app)
{
    // The desktop entry's name is the app's identity here; the icon theme knows it by that name.
    std::string name = app.bundleID;
    if (name.size() > 8 && name.ends_with(".desktop")) name.resize(name.size() - 8);
    QIcon icon = QIcon::fromTheme(QString::fromStdString(name));
    if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    return icon;
}

} // namespace

DuziSwitcherStripView::DuziSwitcherStripView(DuziAppSwitcher& switcher, DuziStripActions actions,
                                             std::function<DuziPromptCenter*()> prompts, QWidget* parent)
    : KitWidget(parent), switcher_(switcher), actions_(std::move(actions)), prompts_(std::move(prompts))
{
    auto* layout = new QHBoxLayout(this);
    const QSize margin = pixels(4, 4);
    layout->setContentsMargins(margin.width(), 0, margin.width(), 0);
    layout->setSpacing(pixels(4, 4).width());
    back_ = new VDButton(VDButton::Style::round, QString(), this);
    back_->setSymbol(QStringLiteral("chevron.left"));
    back_->setToolTip(QStringLiteral("More rings the other way"));
    back_->setAccessibleName(QStringLiteral("Show more rings to the left"));
    back_->setFixedSize(pixels(10, 18));
    back_->setAction([this] { scrollBy(false); });
    forth_ = new VDButton(VDButton::Style::round, QString(), this);
    forth_->setSymbol(QStringLiteral("chevron.right"));
    forth_->setToolTip(QStringLiteral("More rings this way"));
    forth_->setAccessibleName(QStringLiteral("Show more rings to the right"));
    forth_->setFixedSize(pixels(10, 18));
    forth_->setAction([this] { scrollBy(true); });

    addChip_ = new DuziPillChip(kChip, new ChipFace(QStringLiteral("plus"), 10, {}, nullptr), this);
    addChip_->setAction([this] {
        if (actions_.add) actions_.add();
    });
    scroll_ = new QScrollArea(this);
    scroll_->setFocusPolicy(Qt::NoFocus); // the chips take the keyboard; the frame itself is not a stop
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(false);
    scroll_->setStyleSheet(QStringLiteral("background: transparent;"));
    scroll_->viewport()->setAutoFillBackground(false);
    connect(scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateArrows(); });
    layout->addWidget(back_);
    layout->addWidget(addChip_);
    layout->addWidget(scroll_);
    layout->addWidget(forth_);
    rebuild();
}

DuziPillChip* DuziSwitcherStripView::ringChip(const Uuid& ring) const
{
    for (const auto& [id, chip] : ringChips_)
        if (id == ring) return chip;
    return nullptr;
}

QWidget* DuziSwitcherStripView::removeBadge(const Uuid& ring) const
{
    for (const auto& [id, badge] : badges_)
        if (id == ring) return badge;
    return nullptr;
}

void DuziSwitcherStripView::rebuild()
{
    const std::optional<Uuid> selected = actions_.selectedGroupID ? actions_.selectedGroupID() : std::nullopt;
    std::vector<DuziStripChip> chips = DuziSwitcherStrip::chips(switcher_, selected, hovered_);
    DuziPromptCenter* prompts = prompts_ ? prompts_() : nullptr;
    // Most edits leave the strip as it is: its chips and their menus then stay.
    if (built_ && chips == chips_ && prompts == builtPrompts_) return;
    built_ = true;
    builtPrompts_ = prompts;
    chips_ = std::move(chips);
    const int oldOffset = scroll_->horizontalScrollBar()->value();
    ringChips_.clear();
    badges_.clear();
    chipWidgets_.assign(chips_.size(), nullptr);
    auto* row = new QWidget;
    row->setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QHBoxLayout(row);
    const int gap = pixels(4, 4).width();
    layout->setContentsMargins(gap, gap, gap, gap);
    layout->setSpacing(gap);
    for (std::size_t index = 0; index < chips_.size(); ++index) {
        const DuziStripChip& chip = chips_[index];
        switch (chip.kind) {
        case DuziStripChip::Kind::add:
            addChip_->setHelp(QString::fromStdString(chip.help));
            addChip_->setWindowOpacity(chip.dimmed ? 0.4 : 1);
            addChip_->setProperty("dimmed", chip.dimmed);
            break;
        case DuziStripChip::Kind::divider: {
            auto* divider = new QWidget(row);
            divider->setFixedSize(pixels(1, 14));
            divider->setStyleSheet(QStringLiteral("background: rgba(255,255,255,51); border-radius: 0px;"));
            layout->addWidget(divider);
            chipWidgets_[index] = divider;
            break;
        }
        case DuziStripChip::Kind::ring:
        case DuziStripChip::Kind::firstRing: {
            const Uuid id = *chip.ringID;
            auto* pill = new DuziPillChip(
                kChip, new ChipFace(QString::fromStdString(chip.symbol), chip.glyphSize, {}, nullptr), row);
            pill->setSelected(chip.selected);
            pill->setActive(chip.active);
            pill->setHelp(QString::fromStdString(chip.help));
            const bool first = chip.kind == DuziStripChip::Kind::firstRing;
            pill->setAction([this, id, first] {
                if (first) switcher_.chooseFirstRing();
                else if (actions_.select) actions_.select(id);
            });
            if (prompts)
                new DuziRightClickCatcher(pill, window(), *prompts,
                                          [this, id] { return DuziChipMenus::ringMenu(id, actions_.ring); });
            // A double click on any ring chip opens its symbol choice; the first click selected it.
            pill->installEventFilter(this);
            pill->setProperty("symbolRingID", QString::fromStdString(id.toString()));
            if (!first) {
                pill->setProperty("ringID", QString::fromStdString(id.toString()));
                auto* badge = new RemoveBadge(
                    [this, id] {
                        if (actions_.ring.remove) actions_.ring.remove(id);
                    },
                    pill);
                badge->move(pill->sizeHint().width() - badge->width() + pixels(3, 3).width() / 2, 0);
                badge->setToolTip(QString::fromStdString("Remove " + chip.help));
                badge->setAccessibleName(badge->toolTip());
                badge->setVisible(chip.removeBadge);
                badges_.emplace_back(id, badge);
            }
            ringChips_.emplace_back(id, pill);
            layout->addWidget(pill);
            chipWidgets_[index] = pill;
            break;
        }
        case DuziStripChip::Kind::app: {
            const DuziAppAssignment app = *chip.app;
            auto* pill = new DuziPillChip(kChip, new ChipFace({}, 13, appIcon(app), nullptr), row);
            pill->setSelected(chip.selected);
            pill->setActive(chip.active);
            pill->setHelp(QString::fromStdString(chip.help));
            pill->setAction([this, bundle = app.bundleID] {
                if (actions_.app.showInApps) actions_.app.showInApps(bundle);
            });
            if (prompts)
                new DuziRightClickCatcher(pill, window(), *prompts, [this, app] {
                    return DuziChipMenus::appMenu(app, switcher_.appProfiles(), switcher_.ownConfiguration(), actions_.app);
                });
            layout->addWidget(pill);
            chipWidgets_[index] = pill;
            break;
        }
        }
    }
    row->adjustSize();
    scroll_->setWidget(row); // the old row goes with it
    const int content = row->sizeHint().width();
    scroll_->setFixedSize(pixels(DuziSwitcherStrip::rowWidth(content / 1.12), 30).width(), row->sizeHint().height());
    scroll_->horizontalScrollBar()->setValue(oldOffset);
    // The chip being edited comes to the middle: the edited app ring's, else the selected ring's,
    // else the first ring's.
    const std::optional<Uuid> editing = actions_.editingProfileID ? actions_.editingProfileID() : std::nullopt;
    if (const auto centred = DuziSwitcherStrip::centredChip(chips_, editing))
        if (QWidget* widget = chipWidgets_[*centred]) {
            row->layout()->activate();
            QScrollBar* bar = scroll_->horizontalScrollBar();
            bar->setValue(static_cast<int>(std::lround(DuziSwitcherStrip::centringOffset(
                widget->geometry().center().x(), scroll_->viewport()->width(), bar->maximum()))));
        }
    updateArrows();
    updateGeometry();
    adjustSize();
}

bool DuziSwitcherStripView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QVariant ring = watched->property("symbolRingID");
        if (const auto id = ring.isValid() ? Uuid::parse(ring.toString().toStdString()) : std::nullopt) {
            if (actions_.ring.changeIcon) actions_.ring.changeIcon(*id);
            return true;
        }
    }
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        const QVariant ring = watched->property("ringID");
        if (ring.isValid()) {
            const std::optional<Uuid> id = Uuid::parse(ring.toString().toStdString());
            if (event->type() == QEvent::Enter) hovered_ = id;
            else if (hovered_ == id) hovered_.reset();
            // Only the badges follow the pointer; the chips stay as they are under it.
            const std::optional<Uuid> selected =
                actions_.selectedGroupID ? actions_.selectedGroupID() : std::nullopt;
            chips_ = DuziSwitcherStrip::chips(switcher_, selected, hovered_);
            for (const DuziStripChip& chip : chips_)
                if (chip.ringID)
                    if (QWidget* badge = removeBadge(*chip.ringID)) badge->setVisible(chip.removeBadge);
        }
    }
    return KitWidget::eventFilter(watched, event);
}

void DuziSwitcherStripView::scrollBy(bool forward)
{
    QScrollBar* bar = scroll_->horizontalScrollBar();
    const double step = DuziSwitcherStrip::kScrollStep * 1.12;
    const double next = forward ? std::min(bar->value() + step, double(bar->maximum()))
                                : std::max(bar->value() - step, 0.0);
    bar->setValue(static_cast<int>(next));
}

void DuziSwitcherStripView::updateArrows()
{
    QScrollBar* bar = scroll_->horizontalScrollBar();
    const double content = scroll_->widget() ? scroll_->widget()->width() : 0;
    const bool before = DuziSwitcherStrip::moreBefore(bar->value());
    const bool after = DuziSwitcherStrip::moreAfter(bar->value(), scroll_->viewport()->width(), content);
    back_->setEnabled(before);
    forth_->setEnabled(after);
    // Hidden arrows keep their place so the capsule does not jump as one appears.
    auto fade = [](VDButton* button, bool shown) {
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
        button->setVisible(shown);
    };
    fade(back_, before);
    fade(forth_, after);
    // Chips fade out at an edge only while more chips lie beyond it.
    fade_ = DuziSwitcherStrip::edgeFade(before, after);
    if (fade_ == DuziSwitcherStrip::EdgeFade{}) {
        scroll_->setGraphicsEffect(nullptr);
        return;
    }
    auto* mask = qobject_cast<QGraphicsOpacityEffect*>(scroll_->graphicsEffect());
    if (!mask) scroll_->setGraphicsEffect(mask = new QGraphicsOpacityEffect(scroll_));
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    const double at[4] = {0, 0.08, 0.92, 1};
    for (int i = 0; i < 4; ++i) gradient.setColorAt(at[i], QColor(0, 0, 0, static_cast<int>(std::lround(255 * fade_.stops[i]))));
    mask->setOpacityMask(QBrush(gradient));
}

QSize DuziSwitcherStripView::sizeHint() const
{
    const QSize inner = layout()->sizeHint();
    return {inner.width(), pixels(30, 30).height()};
}

void DuziSwitcherStripView::paintEvent(QPaintEvent*)
{
    // The flat glass stand-in: a dark translucent capsule, its white hairline and a soft drop.
    QPainter painter(this);
    paintPreviewCapsule(painter, QRectF(rect()).adjusted(1, 1, -1, -2.5));
}

} // namespace vorn
