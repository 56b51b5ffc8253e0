#include "settings/general/qt/DuziGeneralPageView.h"

#include "settings/general/DuziSetupFlows.h"
#include "kit/ContentScale.h"
#include "kit/DuziPromptCenter.h"
#include "kit/DuziSearchJump.h"
#include "kit/SearchAnchorId.h"
#include "settings/search/qt/DuziFreeGlowView.h"
#include "kit/SurfacePaint.h"
#include "kit/VornInterface.h"
#include "kit/qt/DuziCard.h"
#include "kit/qt/TourTargets.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/DuziSliderTrack.h"
#include "kit/qt/DuziSupportRow.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VDToggle.h"
#include "settings/general/qt/DuziPermissionBadge.h"
#include "settings/general/qt/DuziSupportCard.h"

#include "model/DuziBrand.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>

#include <limits>

namespace vorn {

namespace {

// A line of small grey text (the footnote, the section heading, the no-permission tag).
class DuziNoteText : public KitWidget {
public:
    DuziNoteText(QString text, double size, int weight, int darkGrey, int lightGrey, double topInset = 0, QWidget* parent = nullptr)
        : KitWidget(parent), text_(std::move(text)), size_(size), weight_(weight), darkGrey_(darkGrey), lightGrey_(lightGrey),
          topInset_(topInset)
    {
        setAccessibleName(text_);
    }
    double heightFor(double width) const
    {
        const QFontMetricsF metrics(kitFont(this, size_, weight_));
        return topInset_ + metrics.boundingRect(QRectF(0, 0, width - 8, 1000), Qt::TextWordWrap, text_).height() + 2;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = environment().dark;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        const int grey = dark ? darkGrey_ : lightGrey_;
        painter.setPen(QColor(grey, grey, grey));
        painter.setFont(kitFont(this, size_, weight_));
        painter.drawText(QRectF(4, topInset_, contentSize().width() - 8, contentSize().height() - topInset_),
                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text_);
    }

private:
    QString text_;
    double size_;
    int weight_;
    int darkGrey_;
    int lightGrey_;
    double topInset_;
};

// "No permission needed" on a field capsule.
class DuziNoPermissionTag : public KitWidget {
public:
    explicit DuziNoPermissionTag(QWidget* parent = nullptr) : KitWidget(parent)
    {
        setAccessibleName("No permission needed");
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override
    {
        return pixels(QFontMetricsF(kitFont(this, shownAs(12.5), 500)).horizontalAdvance("No permission needed") + 28, 30);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const KitEnvironment env = environment();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        const QRectF rect(QPointF(0, 0), contentSize());
        paintSurface(painter, rect, rect.height() / 2, surfacePaint(VDRole::field, env.material, env.dark), env.dark);
        const int grey = env.dark ? 203 : 53;
        painter.setPen(QColor(grey, grey, grey));
        painter.setFont(kitFont(this, shownAs(12.5), 500));
        painter.drawText(rect, Qt::AlignCenter, "No permission needed");
    }
};

// Two buttons side by side.
class DuziButtonPair : public KitWidget {
public:
    DuziButtonPair(VDButton* first, VDButton* second, QWidget* parent = nullptr) : KitWidget(parent), first_(first), second_(second)
    {
        first_->setParent(this);
        second_->setParent(this);
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override
    {
        return QSize(first_->sizeHint().width() + static_cast<int>(toPixels(8)) + second_->sizeHint().width(),
                     std::max(first_->sizeHint().height(), second_->sizeHint().height()));
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        first_->setGeometry(0, 0, first_->sizeHint().width(), height());
        second_->setGeometry(first_->sizeHint().width() + static_cast<int>(toPixels(8)), 0, second_->sizeHint().width(), height());
    }

private:
    VDButton* first_;
    VDButton* second_;
};

constexpr double kLabelWidth = 184;
constexpr double kMinWrappedWords = 240;

DuziRow* settingsRow(const QString& title, std::optional<QString> caption, QWidget* control, DuziSearchJump* jump)
{
    auto* row = new DuziRow(title, std::move(caption), control);
    row->setMinWrappedWords(kMinWrappedWords);
    if (jump) row->setSearchJump(jump);
    return row;
}

} // namespace

DuziGeneralPageView::DuziGeneralPageView(DuziGeneralPageServices services, int subTab, QWidget* parent)
    : DuziPageStack(12, parent), services_(std::move(services)), tab_(generalTab(subTab))
{
    setAccessibleName("General page");
    if (!services_.desktopAccess || !services_.turnOnAccessibility) {
        const std::shared_ptr<DesktopAccess> installed = DesktopAccess::installed();
        if (!services_.desktopAccess)
            services_.desktopAccess = [installed] { return installed ? installed->read() : DesktopAccessState{}; };
        if (!services_.turnOnAccessibility)
            services_.turnOnAccessibility = [installed]() -> std::optional<std::string> {
                if (!installed) return std::string("This desktop offers no accessibility bus.");
                return installed->turnOnAccessibility();
            };
    }
    if (!services_.copyText)
        services_.copyText = [](const std::string& text) { QGuiApplication::clipboard()->setText(qs(text)); };
    section_ = generalTabSection(tab_);
    anchors_.push_back(sectionAnchorId(section_));
    switch (tab_) {
    case DuziGeneralTab::permissions: buildPermissions(); break;
    case DuziGeneralTab::behaviour: buildBehaviour(); break;
    case DuziGeneralTab::appearance: buildAppearance(); break;
    case DuziGeneralTab::yourSetup: buildYourSetup(); break;
    }
    if (services_.observe) observation_ = services_.observe([this] { refresh(); });
}

DuziGeneralPageView::~DuziGeneralPageView()
{
    if (shown_ && services_.disappeared) services_.disappeared();
    if (services_.jump && registered_)
        for (const std::string& anchor : anchors_) services_.jump->disappeared(anchor);
}

void DuziGeneralPageView::showEvent(QShowEvent* event)
{
    DuziPageStack::showEvent(event);
    if (shown_) return;
    shown_ = true;
    if (services_.jump) {
        for (const std::string& anchor : anchors_) services_.jump->appeared(anchor);
        registered_ = true;
    }
    if (services_.appeared) services_.appeared();
    readAccess();
}

void DuziGeneralPageView::hideEvent(QHideEvent* event)
{
    DuziPageStack::hideEvent(event);
    // The page disappears when it is taken off screen, before it goes.
    if (!shown_) return;
    shown_ = false;
    if (services_.jump && registered_)
        for (const std::string& anchor : anchors_) services_.jump->disappeared(anchor);
    registered_ = false;
    if (services_.disappeared) services_.disappeared();
}

DuziCard* DuziGeneralPageView::newCard()
{
    auto* card = new DuziCard(this);
    card->setGlowState(services_.glow);
    return card;
}

void DuziGeneralPageView::refresh()
{
    const auto rows = accessRows(access_);
    for (DuziPermissionBadge* badge : badges_) badge->refresh();
    for (std::size_t i = 0; i < captions_.size() && i < rows.size(); ++i) {
        captions_[i]->setCaption(qs(rows[i].caption));
        captions_[i]->relayoutControl(); // the badge's width follows its label and button
    }
    if (!captions_.empty() && isVisible()) {
        fitHeight();
        resizeEvent(nullptr);
    }
    for (VDToggle* toggle : toggles_) toggle->refresh();
    for (QWidget* widget : refreshers_) widget->update();
}

void DuziGeneralPageView::readAccess()
{
    if (tab_ == DuziGeneralTab::permissions && services_.desktopAccess) access_ = services_.desktopAccess();
    refresh();
}

void DuziGeneralPageView::act(DuziAccessRow::Action action)
{
    using A = DuziAccessRow::Action;
    switch (action) {
    case A::none: return;
    case A::checkAgain: break;
    case A::turnOnAccessibility:
        services_.prompts.inform("Accessibility bus", accessibilityTurnedOnText(services_.turnOnAccessibility()),
                                 "figure.wave");
        break;
    case A::showDeviceSteps:
        services_.prompts.present(deviceAccessDialog([this] { readAccess(); }, services_.copyText));
        break;
    }
    readAccess();
}

void DuziGeneralPageView::buildPermissions()
{
    auto* card = newCard();
    const auto rows = permissionRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QWidget* control = nullptr;
        DuziRow* shown = nullptr;
        if (i < 3) {
            auto* badge = new DuziPermissionBadge([this, i] { return accessRows(access_)[i]; },
                                                  [this](DuziAccessRow::Action action) { act(action); },
                                                  qs(rows[i].title));
            badges_.push_back(badge);
            control = badge;
        } else if (i == 3) {
            auto* toggle = new VDToggle(services_.opensAtLogin);
            toggle->setAccessibleName("Open at login");
            toggles_.push_back(toggle);
            control = toggle;
        } else {
            control = new DuziNoPermissionTag;
        }
        if (i > 0) card->addDivider();
        shown = settingsRow(qs(rows[i].title), qs(rows[i].caption), control, services_.jump);
        if (i < 3) captions_.push_back(shown);
        card->addRow(shown);
    }
    card->setTour("permissionsCard");
    card->setTourRow(std::pair<std::string, std::string>{"Open at login", "loginRow"});
    add(card);
    auto* footnote = new DuziNoteText(qs(permissionsFootnote()), shownAs(12), 400, 178, 106);
    add(footnote, [footnote](double width) { return footnote->heightFor(width); });
}

void DuziGeneralPageView::buildBehaviour()
{
    auto* card = newCard();
    auto* picker = new DuziSegmentedPicker(services_.activation, {"Release", "Click"});
    picker->setAccessibleName("Choosing a slot");
    card->addRow(settingsRow("Choosing a slot", QString("A short tap always leaves the ring up for a click, either way."),
                             picker, services_.jump));
    card->addDivider();
    auto* icons = new VDToggle(services_.usesAppIcons);
    icons->setAccessibleName("App icons");
    toggles_.push_back(icons);
    card->addRow(settingsRow("App icons", QString("An app slot shows the app's own icon."), icons, services_.jump));
    // No Haptics switch: no pointer device on a Linux desktop takes a tap from a program, so the
    // switch would change nothing anyone can feel.
    refreshers_.push_back(picker);
    card->setTour("behaviourCard");
    add(card);
}

void DuziGeneralPageView::buildAppearance()
{
    VornInterface& look = services_.interface;
    auto* card = newCard();
    // Auto, Dark, Light in that order.
    const VornScheme schemes[] = {VornScheme::automatic, VornScheme::dark, VornScheme::light};
    Binding<int> scheme{[&look, schemes] {
                            for (int i = 0; i < 3; ++i)
                                if (look.scheme().value() == schemes[i]) return i;
                            return -1;
                        },
                        [&look, schemes](int i) {
                            if (i >= 0 && i < 3) look.setScheme(schemes[i]);
                        }};
    auto* schemePicker = new DuziSegmentedPicker(scheme, {"Auto", "Dark", "Light"});
    schemePicker->setAccessibleName("Appearance");
    card->addRow(settingsRow("Appearance", QString("How this window looks. It has nothing to do with how the ring looks."),
                             schemePicker, services_.jump));
    card->addDivider();
    Binding<int> material{[&look] { return static_cast<int>(look.material().value()); },
                          [&look](int i) {
                              if (i >= 0 && i < 3) look.setMaterial(static_cast<VornMaterial>(i));
                          }};
    auto* materialPicker = new DuziSegmentedPicker(material, {"Plain", "Frost", "Liquid"});
    materialPicker->setAccessibleName("Material");
    card->addRow(settingsRow("Material", std::nullopt, materialPicker, services_.jump));
    const VornMaterial current = look.material().value();
    if (current != VornMaterial::plain) {
        const bool frost = current == VornMaterial::frost;
        Binding<double> amount{[&look, frost] { return frost ? look.frostTransparency().value() : look.liquidTransparency().value(); },
                               [&look, frost](double value) {
                                   if (frost) look.setFrostTransparency(value);
                                   else look.setLiquidTransparency(value);
                               }};
        auto* slider = new DuziSliderControl(amount, 0, 1, false, std::nullopt, false);
        card->addDivider();
        card->addRow(settingsRow(frost ? "Frost Transparency" : "Liquid Transparency", QString(), slider, services_.jump));
    }
    refreshers_.push_back(schemePicker);
    refreshers_.push_back(materialPicker);
    card->setTour("interfaceCard");
    add(card);
}

void DuziGeneralPageView::buildYourSetup()
{
    auto* card = newCard();
    auto* exportButton = new VDButton(VDButton::Style::quiet, "Export");
    exportButton->setSymbol("square.and.arrow.up");
    exportButton->setAccessibleName("Export");
    exportButton->setAction([this] { services_.setup.chooseExportFile(); });
    auto* importButton = new VDButton(VDButton::Style::quiet, "Import");
    importButton->setSymbol("square.and.arrow.down");
    importButton->setAccessibleName("Import");
    importButton->setAction([this] { services_.setup.chooseImportFile(); });
    card->addRow(settingsRow("This setup, as a file", QString("Every ring, every slot, the look and the animation. One file you keep."),
                             new DuziButtonPair(exportButton, importButton), services_.jump));
    card->setTour("profilesCard");
    markTourTarget(exportButton, {"exportButton", std::numeric_limits<double>::infinity(), {0, 0}});
    markTourTarget(importButton, {"importButton", std::numeric_limits<double>::infinity(), {0, 0}});
    // The search finds the two buttons themselves: each is scrolled to and glows around itself.
    for (VDButton* button : {exportButton, importButton}) {
        const std::string anchor = rowAnchorId(button->accessibleName().toStdString());
        button->setProperty("vornAnchors", QStringList{QString::fromStdString(anchor)});
        anchors_.push_back(anchor);
        if (services_.glow)
            new DuziFreeGlowView(button, {anchor, 10, 6}, *services_.glow, [button] { return button->environment().dark; });
    }
    add(card);

    auto* heading = new DuziNoteText("Support", shownAs(12), 500, 203, 53, 18 - 14);
    anchors_.push_back(sectionAnchorId("Support"));
    add(heading, [heading](double width) { return heading->heightFor(width); }, 16); // 18 above; its whole line, never cut at the baseline

    auto* support = new DuziSupportCard(this);
    struct SupportRowText {
        const char* title;
        const char* caption;
        const char* symbol;
        const char* action;
        std::function<void()> run;
    };
    const SupportRowText rows[] = {
        {"Report a Bug or Error", "Report a bug, ask for help or request a feature.", "ladybug.fill",
         "Open Support", services_.openSupportPage},
        {"Troubleshooting", "Common problems, and what fixes them.", "wrench.and.screwdriver.fill", "Open",
         services_.openTroubleshooting},
        {"Changelog", "What has changed, release by release.", "clock.arrow.circlepath", "Open", services_.openChangelog},
    };
    for (const SupportRowText& text : rows) {
        auto* row = new DuziSupportRow(text.title, text.caption, text.symbol, QColor()); // the scheme's ink
        row->setActionTitle(QString(text.action));
        row->setAction(text.run);
        row->setAccessibleName(text.title);
        support->add(row);
    }
    auto* reset = new VDButton(VDButton::Style::quiet, QString::fromUtf8("Hard Reset\u2026"));
    reset->setAccessibleName("Hard Reset");
    reset->setAction([this] { services_.setup.confirmResetEverything(); });
    support->add(settingsRow("Hard Reset", qs(hardResetCaption()), reset, services_.jump));
    add(support, [support](double width) { return support->heightFor(width); });
}


} // namespace vorn
