/*
 * Builds one of the page's two tabs in its constructor and keeps the widgets in parts_, whose
 * order the layout and the entrance both rely on. Sizes are reckoned in content units: the page
 * turns them into pixels when it places a widget, and the painting classes scale their painter by
 * kContentScale instead. The search anchors gathered while building are reported to the settings
 * view's jump on the first show and withdrawn by the destructor. The cards paint their own surface
 * and texts, while the buttons, the brand mark and the update section are child widgets placed on
 * resize.
 */
#include "settings/qt/DuziAboutPageView.h"

#include "model/DuziBrand.h"
#include "kit/ContentScale.h"
#include "kit/DuziSearchJump.h"
#include "kit/SearchAnchorId.h"
#include "settings/search/qt/DuziFreeGlowView.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/VDArrowPill.h"
#include "kit/qt/TourTargets.h"
#include "kit/qt/VornBrandMark.h"
#include "settings/root/DuziSettingsView.h"
#include "settings/root/qt/DuziEntrance.h"
#include "settings/root/qt/DuziSettingsHostedViews.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vorn {

namespace {

// The widest an About column gets, in content units. Two columns and the gap give the preferred
// width: 2 * 380 + 48 = 808.
constexpr double kColumnWidth = 380;
constexpr double kGap = 48;
// Between the help cards, both across and down.
constexpr double kGrid = 12;

int greyFor(bool dark, int darkLevel, int lightLevel) { return dark ? darkLevel : lightLevel; }

// The About tab's column of texts.
class DuziAboutText : public KitWidget {
public:
    explicit DuziAboutText(QWidget* parent) : KitWidget(parent)
    {
        // The texts are painted rather than held in labels, so this name is what assistive tools
        // get to read.
        setAccessibleName("A circle has no beginning or end.");
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = environment().dark;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // From here on, coordinates are content units, the same units contentSize() answers in.
        painter.scale(kContentScale, kContentScale);
        const double width = contentSize().width();
        const QColor secondary = dark ? QColor(203, 203, 203) : QColor(53, 53, 53);
        const QColor headline = dark ? QColor(255, 255, 255) : QColor(26, 26, 26);
        // The running top of the next line: each step adds the line's height and then the gap
        // below it. The tops come to 1, 34, 70.4, 123.8, 143.4, 194.4 and 216.3, and the last line
        // ends at 237.2, within the 348 of kAboutHeight.
        double y = 1;
        QFont small = kitFont(this, shownAs(12), 500);
        small.setLetterSpacing(QFont::AbsoluteSpacing, 0.12);
        painter.setFont(small);
        painter.setPen(secondary);
        painter.drawText(QRectF(0, y, width, 16), Qt::AlignLeft | Qt::AlignVCenter, qs("About " + DuziBrand::name));
        y += 16 + 17;
        QFont big = kitFont(this, shownAs(34), 600);
        // Dividing by the scale cancels the painter's own, so the spacing comes out as -1.768
        // widget pixels.
        big.setLetterSpacing(QFont::AbsoluteSpacing, -1.768 / kContentScale);
        // The headline keeps to its column even where the desktop's font runs wider.
        const double headlineWidth = QFontMetricsF(big).horizontalAdvance("A circle has no beginning");
        // The size shrinks by the overrun and 2% more, so the line ends a little inside the
        // column: a measured 400 in a column of 380 gives a factor of 0.95 * 0.98 = 0.931. The
        // second headline line uses the same font and so stays matched.
        if (headlineWidth > width) big.setPointSizeF(big.pointSizeF() * width / headlineWidth * 0.98);
        painter.setFont(big);
        painter.setPen(headline);
        painter.drawText(QRectF(0, y, width, 36.4), Qt::AlignLeft | Qt::AlignVCenter, "A circle has no beginning");
        y += 36.4;
        painter.drawText(QRectF(0, y, width, 36.4), Qt::AlignLeft | Qt::AlignVCenter, "or end.");
        y += 36.4 + 17;
        QFont body = kitFont(this, shownAs(15), 500);
        body.setLetterSpacing(QFont::AbsoluteSpacing, -0.3 / kContentScale);
        painter.setFont(body);
        painter.setPen(secondary);
        painter.drawText(QRectF(0, y, width, 19), Qt::AlignLeft | Qt::AlignVCenter, "Everything finds its place around");
        y += 19.6;
        painter.drawText(QRectF(0, y, width, 19), Qt::AlignLeft | Qt::AlignVCenter, "a centre, always within reach.");
        y += 19 + 19 + 13;
        QFont closing = kitFont(this, shownAs(13.5), 600);
        closing.setLetterSpacing(QFont::AbsoluteSpacing, -0.189 / kContentScale);
        painter.setFont(closing);
        painter.setPen(headline);
        painter.drawText(QRectF(0, y, width, 20.9), Qt::AlignLeft | Qt::AlignVCenter, "One gesture. Everything within reach.");
        y += 20.9 + 1;
        painter.drawText(QRectF(0, y, width, 20.9), Qt::AlignLeft | Qt::AlignVCenter, "Make it yours.");
    }
};

// The update card: the update section, the mark and the tagline on a card of radius 34.
class DuziUpdateCard : public KitWidget {
public:
    // Takes over the section, which was made without a parent: as a child it is deleted with the
    // card.
    DuziUpdateCard(QWidget* section, QWidget* parent) : KitWidget(parent), section_(section)
    {
        section_->setParent(this);
        mark_ = new VornBrandMark(150, this);
        mark_->setAccessibleName(qs(DuziBrand::name + " icon"));
    }

protected:
    // Places the section at the top and the mark below it. The section's size hint is in pixels
    // and is turned into content units before it is capped at 120. In a column of 380 the section
    // is 348 wide with 16 at each side; narrower cards keep the 16 and shrink the section.
    void resizeEvent(QResizeEvent*) override
    {
        const double width = contentSize().width();
        const double sectionWidth = std::min(348.0, width - 32);
        const double sectionHeight = std::min(120.0, toContent(section_->sizeHint().height()));
        section_->setGeometry(static_cast<int>(toPixels((width - sectionWidth) / 2)), static_cast<int>(toPixels(30)),
                              static_cast<int>(toPixels(sectionWidth)), static_cast<int>(toPixels(sectionHeight)));
        const double free = kAboutMarkTop(sectionHeight);
        mark_->setGeometry(static_cast<int>(toPixels((width - 150) / 2)), static_cast<int>(toPixels(free)),
                           static_cast<int>(toPixels(150)), static_cast<int>(toPixels(150)));
    }
    void paintEvent(QPaintEvent*) override
    {
        const KitEnvironment env = environment();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        const QRectF rect(QPointF(0, 0), contentSize());
        paintSurface(painter, rect, 34, surfacePaint(VDRole::card, env.material, env.dark), env.dark);
        QFont tagline = kitFont(this, shownAs(12), 500);
        tagline.setLetterSpacing(QFont::AbsoluteSpacing, 0.12);
        painter.setFont(tagline);
        const int grey = greyFor(env.dark, 203, 53);
        painter.setPen(QColor(grey, grey, grey));
        // The 30 and 16 here are the same as in kAboutMarkTop, which keeps the mark clear of this
        // line; change them together.
        painter.drawText(QRectF(0, rect.height() - 30 - 16, rect.width(), 16), Qt::AlignCenter,
                         "A different way to keep things close");
    }

private:
    // Between the section and the tagline, in the middle of what is left.
    double kAboutMarkTop(double sectionHeight) const
    {
        // In a card 348 high a section of 80 gives top 110 and bottom 302, so the mark of 150
        // starts at 110 + (192 - 150) / 2 = 131. When less than 150 is left, the maximum keeps the
        // mark directly below the section instead of letting it slide up over it.
        const double top = 30 + sectionHeight;
        const double bottom = contentSize().height() - 30 - 16;
        return top + std::max(0.0, (bottom - top - 150) / 2);
    }
    QWidget* section_;
    VornBrandMark* mark_;
};

// One card of the Help & tour grid.
class DuziHelpCard : public KitWidget {
public:
    DuziHelpCard(const DuziAboutCard& card, std::function<void()> action, QWidget* parent)
        : KitWidget(parent), card_(card)
    {
        setAccessibleName(qs(card.title));
        pill_ = new VDArrowPill(qs(card.button), card.filled, this);
        pill_->setAccessibleName(qs(card.button));
        pill_->setAction(std::move(action));
    }

protected:
    // Sets the pill 20 from the left and the bottom edge. Its height is the pill's own hint, while
    // its width is cut so that 20 stay free on the right as well.
    void resizeEvent(QResizeEvent*) override
    {
        const QSize hint = pill_->sizeHint();
        const int width = std::min(hint.width(), this->width() - static_cast<int>(toPixels(40)));
        pill_->setGeometry(static_cast<int>(toPixels(20)), height() - static_cast<int>(toPixels(20)) - hint.height(), width,
                           hint.height());
    }
    void paintEvent(QPaintEvent*) override
    {
        const KitEnvironment env = environment();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        const QRectF rect(QPointF(0, 0), contentSize());
        paintSurface(painter, rect, 28, surfacePaint(VDRole::card, env.material, env.dark), env.dark);
        const QRectF badge(20, 20, 34, 34);
        paintSurface(painter, badge, 17, surfacePaint(VDRole::button, env.material, env.dark), env.dark);
        const int ink = greyFor(env.dark, 246, 30);
        // When symbolGlyph cannot draw the card's symbol it answers false, and the info symbol
        // takes its place. Either way the ink gets a square of 16 inside the badge of 34.
        if (!symbolGlyph(painter, qs(card_.symbol), badge.adjusted(9, 9, -9, -9), QColor(ink, ink, ink)))
            paintKitSymbol(painter, KitSymbol::info, badge.adjusted(9, 9, -9, -9), QColor(ink, ink, ink), 1.4);
        QFont title = kitFont(this, shownAs(17), 600);
        title.setLetterSpacing(QFont::AbsoluteSpacing, -0.4 / kContentScale);
        painter.setFont(title);
        painter.setPen(QColor(ink, ink, ink));
        painter.drawText(QRectF(20, 20 + 34 + 10, rect.width() - 40, 22), Qt::AlignLeft | Qt::AlignVCenter, qs(card_.title));
        painter.setFont(kitFont(this, shownAs(13), 400));
        const int grey = greyFor(env.dark, 203, 53);
        painter.setPen(QColor(grey, grey, grey));
        // The text starts at 89, the sum of the parts above it, and stops above the pill's 42,
        // with 14 between them and 20 below. cardHeight adds up the same parts, so a change here
        // must be made there too, or a wrapped subtitle is cut off.
        painter.drawText(QRectF(20, 20 + 34 + 10 + 22 + 3, rect.width() - 40, rect.height() - 20 - 42 - 14 - 89), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         qs(card_.subtitle));
    }

private:
    // A copy, because the list the card comes from lives only while buildHelp runs.
    DuziAboutCard card_;
    VDArrowPill* pill_;
};

} // namespace

// The services parameter has been moved from by the time the model is made, so the model takes its
// callback from services_. That needs services_ to stay declared before model_, since members are
// initialised in the order of their declaration.
DuziAboutPageView::DuziAboutPageView(DuziAboutPageServices services, int tab, QWidget* parent)
    : KitWidget(parent), services_(std::move(services)), tab_(aboutTab(tab)), model_(services_.refreshIfDue)
{
    setAccessibleName("About page");
    if (tab_ == DuziAboutTab::about) buildAbout();
    else buildHelp();
}

// Withdraws the anchors only if showEvent reported them; a page that was never shown has nothing
// to take back. The settings view is held by reference and must still exist here.
DuziAboutPageView::~DuziAboutPageView()
{
    if (registered_)
        for (const std::string& anchor : anchors_) services_.view.jump().disappeared(anchor);
}

// The order of the two parts is fixed: resizeEvent and showEvent take parts_[0] as the text column
// and parts_[1] as the update card.
void DuziAboutPageView::buildAbout()
{
    DuziSettingsView& view = services_.view;
    parts_.push_back(new DuziAboutText(this));
    QWidget* section = services_.hosted.make(DuziHostedView::updateSection, {view, nullptr, 0, {}}, view.log());
    section->setProperty("vornAnchors", QStringList{"row:Software update"});
    anchors_.push_back(rowAnchorId("Software update"));
    auto* update = new DuziUpdateCard(section, this);
    new DuziFreeGlowView(update, {rowAnchorId("Software update"), 10, 6}, view.glow(),
                         [this] { return environment().dark; });
    parts_.push_back(update);
}

void DuziAboutPageView::buildHelp()
{
    DuziSettingsView& view = services_.view;
    const auto cards = aboutCards(aboutVersionText(services_.shortVersion));
    for (const DuziAboutCard& card : cards) {
        // The lambdas capture view by reference, which binds to the settings view itself and not
        // to the local name, so they stay valid after this method returns for as long as that view
        // lives.
        std::function<void()> action;
        switch (card.action) {
        case DuziAboutCard::Action::replayTour: action = [&view] { view.setShowsWelcomeTour(true); }; break;
        case DuziAboutCard::Action::troubleshooting: action = [&view] { view.modal().openTroubleshooting(); }; break;
        case DuziAboutCard::Action::changelog: action = [&view] { view.modal().openChangelog(); }; break;
        case DuziAboutCard::Action::reportBug: action = services_.reportBug; break;
        }
        auto* widget = new DuziHelpCard(card, action, this);
        // Only the report card is a target of the tour.
        if (card.action == DuziAboutCard::Action::reportBug) markTourTarget(widget, {"reportCard", 28, {0, 0}});
        widget->setProperty("vornAnchors", QStringList{QString::fromStdString(rowAnchorId(card.searchKey))});
        anchors_.push_back(rowAnchorId(card.searchKey));
        // The help cards stand outside any settings card: each glows on its own when found.
        new DuziFreeGlowView(widget, {rowAnchorId(card.searchKey), 28, 3}, view.glow(),
                             [this] { return environment().dark; });
        parts_.push_back(widget);
    }
}

// Gives one height for the whole grid, that of the card with the tallest subtitle. The subtitle is
// measured in the font DuziHelpCard paints it with and at the same width, the card less 20 on each
// side. The fixed parts come to 165, so a subtitle 32 high needs 197, while one of 8 or less stays
// at kCardHeight.
double DuziAboutPageView::cardHeight(double width) const
{
    // At least the card's own height; more where a subtitle wraps onto more lines.
    const double cardWidth = (width - kGrid) / 2;
    const QFontMetricsF metrics(kitFont(this, shownAs(13), 400));
    double tallest = kCardHeight;
    for (const DuziAboutCard& card : aboutCards(aboutVersionText(services_.shortVersion))) {
        const double subtitle =
            metrics.boundingRect(QRectF(0, 0, cardWidth - 40, 1000), Qt::TextWordWrap, qs(card.subtitle)).height();
        tallest = std::max(tallest, 20 + 34 + 10 + 22 + 3 + subtitle + 14 + 42 + 20);
    }
    return tallest;
}

// The help grid is taken to have two rows: with cards of 173 that is 2 * 173 + 12 = 358. A fifth
// card would be placed below this height.
double DuziAboutPageView::heightFor(double width) const
{
    return tab_ == DuziAboutTab::about ? kAboutHeight : 2 * cardHeight(width) + kGrid;
}

QSize DuziAboutPageView::sizeHint() const
{
    return pixels(2 * kColumnWidth + kGap, heightFor(0));
}

void DuziAboutPageView::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    if (!registered_) {
        for (const std::string& anchor : anchors_) services_.view.jump().appeared(anchor);
        registered_ = true;
    }
    // Read before appeared() is called, so that it tells the state from before this show. The
    // anchors are reported once, while appeared() runs on each show.
    const bool entering = !model_.revealed();
    model_.appeared();
    // The About tab's entrance: the update card fades in first, then the text column rises 10 into
    // place. The Help & tour grid has none.
    if (entering && tab_ == DuziAboutTab::about) {
        DuziEntrance::enter(parts_[1], Animation::spring(0.7, 0.86).delayed(0.1));
        DuziEntrance::enter(parts_[0], Animation::spring(0.75, 0.86).delayed(0.16), 10);
    }
}

void DuziAboutPageView::resizeEvent(QResizeEvent*)
{
    const double width = contentSize().width();
    // Turns content units into whole pixels, rounding to the nearest.
    const auto place = [](QWidget* widget, double x, double y, double w, double h) {
        widget->setGeometry(static_cast<int>(std::round(toPixels(x))), static_cast<int>(std::round(toPixels(y))),
                            static_cast<int>(std::round(toPixels(w))), static_cast<int>(std::round(toPixels(h))));
    };
    if (tab_ == DuziAboutTab::about) {
        // A width of 1000 keeps columns of 380 and centres them with 96 on the left; a width of
        // 600 narrows them to 276 and starts at 0.
        const double column = std::min(kColumnWidth, (width - kGap) / 2);
        const double left = std::max(0.0, (width - 2 * column - kGap) / 2);
        place(parts_[0], left, 0, column, kAboutHeight);
        place(parts_[1], left + column + kGap, 0, column, kAboutHeight);
        return;
    }
    const double cardWidth = (width - kGrid) / 2;
    const double height = cardHeight(width);
    // Fills the grid row by row: the remainder picks the column and the quotient the row, so card
    // 2 is at the left of the second row.
    for (std::size_t i = 0; i < parts_.size(); ++i)
        place(parts_[i], (i % 2) * (cardWidth + kGrid), (i / 2) * (height + kGrid), cardWidth, height);
}

// The page draws nothing itself; what is seen comes from its parts.
void DuziAboutPageView::paintEvent(QPaintEvent*) {}

} // namespace vorn
