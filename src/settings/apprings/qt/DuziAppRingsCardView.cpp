#include "settings/apprings/qt/DuziAppRingsCardView.h"

#include "settings/apprings/DuziAppRingsPage.h"
#include "settings/apprings/DuziAppRingsPageHost.h"
#include "settings/apprings/qt/DuziAppRingsInks.h"
#include "kit/ContentScale.h"
#include "kit/ControlModels.h"
#include "kit/DuziSearchGlowState.h"
#include "kit/DuziSearchJump.h"
#include "kit/KitColour.h"
#include "kit/SearchAnchorId.h"
#include "kit/HoverLooks.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/DuziEditField.h"
#include "kit/qt/DuziKitLabel.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/TourTargets.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VDToggle.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace vorn {
namespace {

constexpr double kSearchRowHeight = 42;
constexpr double kOff = 0.55;

// A small painted symbol: the magnifier of the search row, the fill note's sign, the busy ring.
class CardGlyph final : public KitWidget {
public:
    enum class Kind { magnifier, info, warning, busy };
    CardGlyph(Kind kind, double side, QWidget* parent) : KitWidget(parent), kind_(kind), side_(side)
    {
        setFixedSize(pixels(side, side));
    }
    void setKind(Kind kind)
    {
        kind_ = kind;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = environment().dark;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        const QRectF box(1, 1, side_ - 2, side_ - 2);
        switch (kind_) {
        case Kind::magnifier: paintKitSymbol(painter, KitSymbol::magnifier, box, appRingsGrey(dark), 1.4); return;
        case Kind::busy: {
            QColor ink = appRingsGrey(dark);
            painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
            painter.drawArc(box.adjusted(2, 2, -2, -2), 90 * 16, 270 * 16);
            return;
        }
        case Kind::info:
        case Kind::warning: {
            const QColor ink = kind_ == Kind::warning ? appRingsOrange(dark) : appRingsGrey(dark);
            painter.setPen(QPen(ink, 1.4));
            painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
            painter.setFont(kitFont(this, box.height() * 0.62, 700));
            painter.drawText(box, Qt::AlignCenter, kind_ == Kind::warning ? QStringLiteral("!") : QStringLiteral("i"));
            return;
        }
        }
    }

private:
    Kind kind_;
    double side_;
};

int px(double contentUnits) { return static_cast<int>(std::lround(toPixels(contentUnits))); }

// A found control glows in a rounded band this far around it.
constexpr double kGlowHug = 6;
constexpr double kGlowRadius = 10;

void anchorAt(QWidget* widget, const std::string& anchor)
{
    widget->setProperty("vornAnchors", QStringList{QString::fromStdString(anchor)});
}

} // namespace

DuziAppRingsCardView::DuziAppRingsCardView(DuziAppRingsPage& page, QWidget* parent) : KitWidget(parent), page_(page)
{
    setAccessibleName(QStringLiteral("App rings"));
    markTourTarget(this, {"appsCard", 24, {0, 0}});
    DuziAppRingsPageHost& host = page_.host();

    switch_ = new VDToggle({[&host] { return host.appProfiles().value().isEnabled; },
                            [&host](bool on) { host.setAppRingsEnabled(on); }},
                           this);
    switch_->setAccessibleName(QStringLiteral("A ring for each app"));
    switchRow_ = new DuziRow(QStringLiteral("A ring for each app"), QString::fromStdString(page_.switchCaption()), switch_, this);
    switchRow_->setMinWrappedWords(240);
    anchorAt(switchRow_, sectionAnchorId("App rings"));
    switchCaption_ = QString::fromStdString(page_.switchCaption());
    items_.push_back({switchRow_, [this](double w) { return switchRow_->heightFor(w); }});
    items_.push_back({nullptr, [](double) { return 0.0; }, true});

    fillNote_ = new QWidget(this);
    auto* noteLayout = new QHBoxLayout(fillNote_);
    noteLayout->setContentsMargins(0, px(10), 0, px(10));
    noteLayout->setSpacing(px(10));
    fillIcon_ = new CardGlyph(CardGlyph::Kind::info, 16, fillNote_);
    noteLayout->addWidget(fillIcon_, 0, Qt::AlignTop);
    auto* noteTexts = new QVBoxLayout;
    noteTexts->setSpacing(px(3));
    fillTitle_ = new DuziKitLabel({}, 13 / kContentScale, 600, 246, 30, fillNote_);
    fillText_ = new DuziKitLabel({}, 12 / kContentScale, 400, 178, 106, fillNote_);
    fillText_->setWraps(true);
    noteTexts->addWidget(fillTitle_);
    noteTexts->addWidget(fillText_);
    noteLayout->addLayout(noteTexts, 1);
    items_.push_back({fillNote_, [this](double w) {
                          if (fillNote_->isHidden()) return 0.0;
                          const int width = px(w);
                          return toContent(fillNote_->layout()->totalHeightForWidth(width));
                      }});

    targeting_ = new DuziSegmentedPicker(
        {[&host] { return host.appProfiles().value().targeting == DuziAppTargeting::underPointer ? 1 : 0; },
         [&host](int choice) { host.setAppDuziTargeting(choice == 1 ? DuziAppTargeting::underPointer : DuziAppTargeting::frontmost); }},
        {QStringLiteral("App in front"), QStringLiteral("App under the pointer")}, this);
    targeting_->setAccessibleName(QStringLiteral("Which app picks the ring"));
    targetingRow_ = new DuziRow(QStringLiteral("Which app picks the ring"),
                                QStringLiteral("Chosen by the app in front, or the one under the pointer."), targeting_, this);
    targetingRow_->setMinWrappedWords(240);
    targetingFade_ = new QGraphicsOpacityEffect(targetingRow_);
    targetingFade_->setOpacity(1);
    targetingRow_->setGraphicsEffect(targetingFade_);
    items_.push_back({targetingRow_, [this](double w) { return targetingRow_->heightFor(w); }});

    searchRow_ = new QWidget(this);
    auto* searchLayout = new QHBoxLayout(searchRow_);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->setSpacing(px(8));
    searchLayout->addWidget(new CardGlyph(CardGlyph::Kind::magnifier, 16, searchRow_));
    DuziEditField::Options options;
    options.placeholder = QStringLiteral("Search your apps");
    options.fontSize = 13.5;
    options.weight = 400;
    search_ = new DuziEditField({[this] { return page_.query(); }, [this](std::string text) { page_.setQuery(std::move(text)); }},
                                options, searchRow_);
    search_->setAccessibleName(QStringLiteral("Search your apps"));
    search_->lineEdit()->setAccessibleName(QStringLiteral("Search your apps"));
    // The field's face is painted by the kit; under the X11 platform's style a line edit in a card
    // would otherwise fill itself white.
    search_->lineEdit()->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    // Typed from the leading edge, like any search; a centred field would also hide its placeholder
    // while it has the focus, and the page gives it the focus.
    search_->lineEdit()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    search_->lineEdit()->setTextMargins(px(8), 0, px(8), 0);
    searchLayout->addWidget(search_, 1);
    browse_ = new VDButton(VDButton::Style::quiet, QStringLiteral("Browse"), searchRow_);
    browse_->setAccessibleName(QStringLiteral("Browse"));
    browse_->setAction([this] { page_.chooseApp(); });
    anchorAt(browse_, rowAnchorId("Choose an app"));
    import_ = new VDButton(VDButton::Style::quiet, QStringLiteral("Import"), searchRow_);
    import_->setAccessibleName(QStringLiteral("Import"));
    import_->setAction([this] { page_.importAppDuziFile(); });
    anchorAt(import_, rowAnchorId("Import app ring"));
    searchLayout->addWidget(browse_);
    searchLayout->addWidget(import_);
    items_.push_back({searchRow_, [](double) { return kSearchRowHeight; }});

    spinner_ = new CardGlyph(CardGlyph::Kind::busy, 18, this);
    status_ = new DuziKitLabel({}, 12.5 / kContentScale, 400, 178, 106, this);
    status_->setWraps(true);
    items_.push_back({status_, [this](double w) {
                          if (spinner_->isVisible()) return 18.0 + 28;
                          if (status_->isHidden()) return 0.0;
                          return toContent(status_->heightForWidth(px(w - 28))) + 28;
                      }});
    refresh();
}

DuziAppRingsCardView::~DuziAppRingsCardView() { announceAnchors(false); }

const std::vector<std::string>& DuziAppRingsCardView::searchAnchors()
{
    static const std::vector<std::string> anchors{sectionAnchorId("App rings"), rowAnchorId("A ring for each app"),
                                                  rowAnchorId("Which app picks the ring"), rowAnchorId("Choose an app"),
                                                  rowAnchorId("Import app ring")};
    return anchors;
}

QWidget* DuziAppRingsCardView::anchorTarget(const std::string& anchor) const
{
    const auto& anchors = searchAnchors();
    if (anchor == anchors[0] || anchor == anchors[1]) return switchRow_;
    if (anchor == anchors[2]) return targetingRow_;
    if (anchor == anchors[3]) return browse_;
    if (anchor == anchors[4]) return import_;
    return nullptr;
}

void DuziAppRingsCardView::setSearch(DuziSearchJump* jump, DuziSearchGlowState* glow)
{
    announceAnchors(false);
    jump_ = jump;
    glow_ = glow;
    glowSubscription_ = glow ? glow->pulse().subscribe([this](const auto&) { update(); }) : Subscription();
    if (isVisible()) announceAnchors(true);
}

void DuziAppRingsCardView::announceAnchors(bool shown) { announcement_.set(jump_, shown); }

void DuziAppRingsCardView::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    announceAnchors(true);
}

void DuziAppRingsCardView::hideEvent(QHideEvent* event)
{
    KitWidget::hideEvent(event);
    announceAnchors(false);
}

void DuziAppRingsCardView::refresh()
{
    const DuziAppProfileSet& set = page_.host().appProfiles().value();
    const QString caption = QString::fromStdString(page_.switchCaption());
    if (caption != switchCaption_) {
        // The caption follows the switch: the row is made again with the other text.
        auto* toggle = switch_;
        auto* old = switchRow_;
        toggle->setParent(this);
        switchRow_ = new DuziRow(QStringLiteral("A ring for each app"), caption, toggle, this);
        switchRow_->setMinWrappedWords(240);
        anchorAt(switchRow_, sectionAnchorId("App rings"));
        items_[0].widget = switchRow_;
        switchCaption_ = caption;
        old->deleteLater();
        old->hide();
        switchRow_->show();
    }
    switch_->refresh();
    targeting_->choose(set.targeting == DuziAppTargeting::underPointer ? 1 : 0);
    targetingFade_->setOpacity(set.isEnabled ? 1 : kOff);
    targetingFade_->setEnabled(!set.isEnabled);

    const auto note = page_.fillNote();
    fillNote_->setVisible(note.has_value());
    if (note) {
        static_cast<CardGlyph*>(fillIcon_)->setKind(note->someShort ? CardGlyph::Kind::warning : CardGlyph::Kind::info);
        fillTitle_->setText(QString::fromStdString(note->title));
        fillText_->setText(QString::fromStdString(note->explanation));
    }

    const DuziAppRingsStatus status = page_.status();
    spinner_->setVisible(status == DuziAppRingsStatus::loading);
    status_->setVisible(status == DuziAppRingsStatus::nothingFound || status == DuziAppRingsStatus::noMatch);
    status_->setText(QString::fromStdString(page_.statusText()));
    updateGeometry();
    layoutFor(contentSize().width(), true);
    update();
}

double DuziAppRingsCardView::layoutFor(double width, bool place) const
{
    const VDDensity density = environment().density;
    const double padX = cardHorizontalPadding(density);
    const double inner = width - 2 * padX;
    double y = cardVerticalPadding(density) + 6;
    for (const Item& item : items_) {
        if (item.divider || !item.widget || item.widget->isHidden()) continue;
        const double height = item.height(inner);
        if (place) {
            if (item.widget == spinner_ || item.widget == status_) {
                if (item.widget == spinner_)
                    spinner_->move(px(width / 2 - 9), px(y + 14));
                else
                    status_->setGeometry(px(padX + 14), px(y + 14), px(inner - 28), px(height - 28));
            } else {
                item.widget->setGeometry(px(padX), px(y), px(inner), px(height));
            }
        }
        y += height;
        if (item.widget == status_ && spinner_->isVisible()) continue;
    }
    if (spinner_->isVisible()) {
        if (place) spinner_->move(px(width / 2 - 9), px(y + 14));
        y += 18 + 28;
    }
    return y + cardVerticalPadding(density) + 6;
}

int DuziAppRingsCardView::heightForWidth(int width) const { return px(layoutFor(toContent(width), false)); }

QSize DuziAppRingsCardView::sizeHint() const { return QSize(px(600), heightForWidth(px(600))); }

void DuziAppRingsCardView::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    layoutFor(contentSize().width(), true);
}

void DuziAppRingsCardView::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF rect(QPointF(0, 0), contentSize());
    SurfacePaint surface = surfacePaint(VDRole::card, env.material, env.dark);
    surface.shadow = {};
    paintSurface(painter, rect, 24, surface, env.dark);
    // The hairline under the master switch.
    const double padX = cardHorizontalPadding(env.density);
    const double y = toContent(switchRow_->geometry().bottom() + 1);
    painter.fillRect(QRectF(padX, y - 0.25, rect.width() - 2 * padX, 0.5), toQColor(hairlineColour(env.dark)));

    // The control the settings search found, in a band hugging it.
    if (!glow_ || !glow_->pulse().value()) return;
    QWidget* found = anchorTarget(*glow_->pulse().value());
    if (!found || !found->isVisible()) return;
    const QRect box(found->mapTo(this, QPoint(0, 0)), found->size());
    const QRectF band = QRectF(toContent(box.x()), toContent(box.y()), toContent(box.width()), toContent(box.height()))
                            .adjusted(-kGlowHug, -kGlowHug, kGlowHug, kGlowHug)
                            .intersected(rect.adjusted(1, 1, -1, -1));
    painter.fillPath(roundedPath(band, kGlowRadius), toQColor(tint(env.dark, 0.1)));
    paintInnerBorder(painter, band, kGlowRadius, {1.5, tint(env.dark, 0.85), 0}, env.dark);
}

} // namespace vorn
