#include "sound/qt/DuziSoundSettingsView.h"

#include "settings/search/qt/DuziFreeGlowView.h"

#include "kit/ContentScale.h"
#include "kit/ControlModels.h"
#include "kit/DuziPromptCenter.h"
#include "kit/HoverLooks.h"
#include "kit/DuziSearchJump.h"
#include "kit/SearchAnchorId.h"
#include "kit/KitColour.h"
#include "kit/qt/DuziCard.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/DuziSliderTrack.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VDChip.h"
#include "kit/qt/VDToggle.h"

#include "kit/qt/KitAnimator.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr double kCardGap = 14;
constexpr double kChipHeight = 30.4;
constexpr double kChipGap = 6;
constexpr double kEventRowHeight = 32;
constexpr double kResetRowHeight = 34;

int greyOf(bool dark, int darkGrey, int lightGrey) { return dark ? darkGrey : lightGrey; }

// A line or paragraph of text in one font and grey (a negative grey: the secondary style).
class DuziSoundText : public KitWidget {
public:
    DuziSoundText(QString text, double size, int weight, int darkGrey, int lightGrey, bool wraps, QWidget* parent)
        : KitWidget(parent), text_(std::move(text)), size_(size), weight_(weight), darkGrey_(darkGrey),
          lightGrey_(lightGrey), wraps_(wraps)
    {
        setAccessibleName(text_);
    }
    void setText(const QString& text)
    {
        if (text == text_) return;
        text_ = text;
        setAccessibleName(text_);
        update();
    }
    QString text() const { return text_; }
    void setAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
    void setTabular(bool tabular) { tabular_ = tabular; }
    double heightFor(double width) const
    {
        const QFontMetricsF metrics(font());
        if (!wraps_) return std::ceil(metrics.height());
        return std::ceil(metrics.boundingRect(QRectF(0, 0, std::max(10.0, width), 10000), Qt::TextWordWrap, text_).height());
    }
    double textWidth() const { return QFontMetricsF(font()).horizontalAdvance(text_); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = environment().dark;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        const int grey = greyOf(dark, darkGrey_, lightGrey_);
        QColor colour(grey, grey, grey);
        if (darkGrey_ < 0) colour = toQColor(tint(dark, 0.55)); // the secondary style
        painter.setPen(colour);
        painter.setFont(font());
        const QRectF box(QPointF(0, 0), contentSize());
        painter.drawText(box, alignment_ | (wraps_ ? Qt::TextWordWrap : Qt::TextSingleLine), text_);
    }

private:
    QFont font() const
    {
        QFont font = kitFont(this, size_, weight_);
        // The readout's tight tracking (this Qt has no switch for tabular digits).
        if (tabular_) font.setLetterSpacing(QFont::AbsoluteSpacing, -0.154);
        return font;
    }

    QString text_;
    double size_;
    int weight_;
    int darkGrey_;
    int lightGrey_;
    bool wraps_;
    bool tabular_ = false;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};

// The volume's track and its readout side by side.
class DuziVolumeControl : public KitWidget {
public:
    DuziVolumeControl(DuziSliderTrack* track, DuziSoundText* readout, QWidget* parent = nullptr)
        : KitWidget(parent), track_(track), readout_(readout)
    {
        track_->setParent(this);
        readout_->setParent(this);
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override { return pixels(120 + 10 + 40, 24); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        track_->setGeometry(0, static_cast<int>(toPixels(1)), static_cast<int>(toPixels(120)), static_cast<int>(toPixels(22)));
        readout_->setGeometry(static_cast<int>(toPixels(130)), 0, static_cast<int>(toPixels(40)), height());
    }

private:
    DuziSliderTrack* track_;
    DuziSoundText* readout_;
};

// The quiet "Play" button with its speaker.
class DuziSpeakerButton : public VDButton {
public:
    explicit DuziSpeakerButton(QWidget* parent = nullptr) : VDButton(Style::quiet, "", parent)
    {
        setAccessibleName("Play");
        setToolTip("Hear it");
        setFixedContentWidth(QFontMetricsF(kitFont(this, shownAs(12.5), 500)).horizontalAdvance("Play") + 10 + 6 + 28);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        VDButton::paintEvent(event);
        const KitEnvironment env = environment();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        painter.setOpacity(faceOpacity());
        const QColor ink = toQColor(primaryInk(env.dark));
        const QFont font = kitFont(this, shownAs(12.5), 500);
        const double textWidth = QFontMetricsF(font).horizontalAdvance("Play");
        const QSizeF size = contentSize();
        const double left = (size.width() - (10 + 6 + textWidth)) / 2;
        symbolGlyph(painter, "speaker.wave.2.fill", QRectF(left, size.height() / 2 - 5, 10, 10), ink);
        painter.setPen(ink);
        painter.setFont(font);
        painter.drawText(QRectF(left + 16, 0, textWidth + 2, size.height()), Qt::AlignLeft | Qt::AlignVCenter, "Play");
    }
};

// The face of a moment's voice menu: the voice and the up-down chevron on a capsule lit on hover.
class DuziVoiceFace : public KitWidget {
public:
    DuziVoiceFace(std::function<void()> open, QWidget* parent = nullptr) : KitWidget(parent), open_(std::move(open)) {}
    void setFace(const QString& text, bool own)
    {
        text_ = text;
        own_ = own;
        setAccessibleName(text_);
        setFixedSize(sizeHint());
        update();
    }
    QString text() const { return text_; }
    bool own() const { return own_; }
    QSize sizeHint() const override
    {
        return pixels(10 + QFontMetricsF(kitFont(this, shownAs(12), 500)).horizontalAdvance(text_) + 5 + 8 + 10, 26);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = environment().dark;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        const QRectF rect(QPointF(0, 0), contentSize());
        const double radius = rect.height() / 2;
        const HoverLiftLook lift = hoverLiftLook(hovering(), false, false, true);
        if (lift.wash > 0) painter.fillPath(roundedPath(rect, radius), toQColor(tint(dark, lift.wash)));
        if (lift.rim > 0) paintInnerBorder(painter, rect, radius, {0.75, tint(dark, lift.rim), 0}, dark);
        const int ink = own_ ? greyOf(dark, 246, 30) : greyOf(dark, 178, 106);
        const QFont font = kitFont(this, shownAs(12), 500);
        const double textWidth = QFontMetricsF(font).horizontalAdvance(text_);
        painter.setPen(QColor(ink, ink, ink));
        painter.setFont(font);
        painter.drawText(QRectF(10, 0, textWidth + 1, rect.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
        const int mark = greyOf(dark, 178, 106);
        const double x = 10 + textWidth + 5;
        const QColor markColour(mark, mark, mark);
        QPen pen(markColour, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        const double mid = rect.height() / 2;
        painter.drawPolyline(QPolygonF({QPointF(x + 1, mid - 1.5), QPointF(x + 4, mid - 4.5), QPointF(x + 7, mid - 1.5)}));
        painter.drawPolyline(QPolygonF({QPointF(x + 1, mid + 1.5), QPointF(x + 4, mid + 4.5), QPointF(x + 7, mid + 1.5)}));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && open_) open_();
    }

private:
    std::function<void()> open_;
    QString text_;
    bool own_ = false;
};

// The card's thin rule between its parts.
class DuziHairline : public KitWidget {
public:
    using KitWidget::KitWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        painter.fillRect(QRectF(0, contentSize().height() / 2 - 0.25, contentSize().width(), 0.5),
                         toQColor(hairlineColour(environment().dark)));
    }
};

QRect pixelRect(double x, double y, double width, double height)
{
    return QRect(static_cast<int>(std::round(toPixels(x))), static_cast<int>(std::round(toPixels(y))),
                 static_cast<int>(std::round(toPixels(width))), static_cast<int>(std::round(toPixels(height))));
}

} // namespace

DuziSoundSettingsView::DuziSoundSettingsView(std::unique_ptr<DuziSoundSettings> settings, DuziPromptCenter* prompts,
                                             DuziSearchJump* jump, DuziSearchGlowState* glow, QWidget* parent)
    : KitWidget(parent), settings_(std::move(settings)), prompts_(prompts), jump_(jump), glow_(glow)
{
    setAccessibleName("Sound");
    // The search finds the Sound section and the design choice here (the rows register themselves).
    setProperty("vornAnchors", QStringList{QString::fromStdString(sectionAnchorId("Sound")),
                                           QString::fromStdString(rowAnchorId("Sound design"))});
    build();
    subscription_ = settings_->revision().subscribe([this](unsigned) { refresh(); });
}

DuziSoundSettingsView::~DuziSoundSettingsView() { registerAnchors(false); }

void DuziSoundSettingsView::registerAnchors(bool shown) { anchors_.set(jump_, shown); }

void DuziSoundSettingsView::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    registerAnchors(true);
}

void DuziSoundSettingsView::hideEvent(QHideEvent* event)
{
    KitWidget::hideEvent(event);
    registerAnchors(false);
}

DuziSoundSettingsView::Shape DuziSoundSettingsView::shapeNow() const
{
    return {settings_->playsSounds(), settings_->showsCustom(), settings_->hasCustomVoices()};
}

void DuziSoundSettingsView::build()
{
    // The old widgets may be running the very click that changed the shape: they go after it.
    if (soundCard_) {
        soundCard_->hide();
        soundCard_->deleteLater();
    }
    dropVoicesCard();
    soundCard_ = nullptr;
    toggle_ = nullptr;
    track_ = nullptr;
    readout_ = nullptr;
    play_ = nullptr;
    customize_ = nullptr;
    built_ = shapeNow();
    DuziSoundSettings& settings = *settings_;

    soundCard_ = new DuziCard(this);
    if (glow_) soundCard_->setGlowState(glow_);
    soundCard_->setTour(std::string("soundCard"));
    const auto row = [this](const QString& title, const QString& caption, QWidget* control) {
        auto* made = new DuziRow(title, caption, control);
        if (jump_) made->setSearchJump(jump_);
        return made;
    };
    toggle_ = new VDToggle({[&settings] { return settings.playsSounds(); }, [&settings](bool on) { settings.setPlaysSounds(on); }});
    toggle_->setAccessibleName("Sound effects");
    soundCard_->addRow(row("Sound effects", QString("Soft sounds as you open, move over and choose."), toggle_));
    soundRows_ = 1;
    if (built_.plays) {
        auto* track = new DuziSliderTrack({[&settings] { return settings.volume(); }, [&settings](double v) { settings.setVolume(v); }}, 0, 1);
        track->setBubbleFormat([](double v) { return sliderReadout(v, 0, 1, false); });
        track->setAccessibleName("Volume");
        track_ = track;
        auto* readout = new DuziSoundText("", shownAs(14), 400, 178, 106, false, nullptr);
        readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        readout->setTabular(true);
        readout_ = readout;
        soundCard_->addDivider();
        soundCard_->addRow(row("Volume", QString("How loud the sounds play."), new DuziVolumeControl(track, readout)));
        play_ = new DuziSpeakerButton;
        play_->setAction([&settings] { settings.playPreview(); });
        soundCard_->addDivider();
        soundCard_->addRow(row("Preview", QString("Hear the sound of the open ring."), play_));
        customize_ = new VDButton(VDButton::Style::quiet, built_.custom ? "Done" : "Customize\u2026");
        customize_->setAction([&settings] { settings.toggleCustom(); });
        soundCard_->addDivider();
        soundCard_->addRow(row("Customize each sound", QString("Give any moment the sound of a different design."), customize_));
        soundRows_ = 4;
    }
    soundCard_->show();

    if (built_.plays && built_.custom) buildVoicesCard();
    placeDesignGlow();
    reveal_.reset(voicesCard_ ? 1.0 : 0.0);
    refresh();
    place();
}

void DuziSoundSettingsView::buildVoicesCard()
{
    DuziSoundSettings& settings = *settings_;
    voicesCard_ = new DuziCard(this);
    voicesTitle_ = new DuziSoundText("Sound", shownAs(13), 500, 246, 30, false, voicesCard_);
    voicesText_ = new DuziSoundText("Every ring design has its own. Follow the ring, or use one design's sound everywhere.",
                                    shownAs(11), 400, -1, -1, true, voicesCard_);
    auto* match = new VDChip("Match the ring", voicesCard_);
    match->setOnSelect([&settings] { settings.matchTheRing(); });
    chips_.push_back(match);
    for (DuziThemeKind design : DuziSoundSettings::kDesigns) {
        auto* chip = new VDChip(QString::fromStdString(DuziSoundSettings::designName(design)), voicesCard_);
        chip->setOnSelect([&settings, design] { settings.chooseDesign(design); });
        chips_.push_back(chip);
    }
    divider_ = new DuziHairline(voicesCard_);
    for (DuziSoundEvent event : DuziSoundSettings::kEvents) {
        auto* label = new DuziSoundText(QString::fromStdString(DuziSoundSettings::eventLabel(event)), shownAs(12.5), 500, 246, 30,
                                        false, voicesCard_);
        labels_.push_back(label);
        QPointer<DuziSoundSettingsView> self(this);
        faces_.push_back(new DuziVoiceFace([self, event] { if (self) self->openVoiceMenu(event); }, voicesCard_));
        auto* hear = new VDButton(VDButton::Style::round, "", voicesCard_);
        hear->setSymbol("play.fill");
        hear->setToolTip("Hear it");
        hear->setAccessibleName("Hear " + QString::fromStdString(DuziSoundSettings::eventLabel(event)));
        hear->setAction([&settings, event] { settings.playEvent(event); });
        eventPlays_.push_back(hear);
    }
    if (built_.hasCustomVoices) {
        reset_ = new VDButton(VDButton::Style::quiet, "Back to the ring's own sounds", voicesCard_);
        reset_->setAction([&settings] { settings.resetVoices(); });
    }
    voicesCard_->show();
    for (QWidget* child : voicesCard_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
    placeDesignGlow();
}

void DuziSoundSettingsView::placeDesignGlow()
{
    // A found "Sound design" glows round the card that holds the design choice, or round the sound
    // card while that one is closed: neither is a row of a card, so no card band would show it.
    delete designGlow_.data();
    QWidget* target = voicesCard_ && !closingVoices_ ? static_cast<QWidget*>(voicesCard_) : static_cast<QWidget*>(soundCard_);
    if (!glow_ || !target) return;
    designGlow_ = new DuziFreeGlowView(target, {rowAnchorId("Sound design"), kDesignGlowRadius, kDesignGlowHug}, *glow_,
                                       [this] { return environment().dark; });
}

void DuziSoundSettingsView::dropVoicesCard()
{
    if (voicesCard_) {
        voicesCard_->hide();
        voicesCard_->deleteLater();
    }
    voicesCard_ = nullptr;
    closingVoices_ = false;
    reset_ = nullptr;
    chips_.clear();
    labels_.clear();
    faces_.clear();
    eventPlays_.clear();
    voicesTitle_ = voicesText_ = divider_ = nullptr;
    if (soundCard_) placeDesignGlow();
}

double DuziSoundSettingsView::voicesReveal() const { return std::clamp(reveal_.value(animator().now()), 0.0, 1.0); }

void DuziSoundSettingsView::revealVoices(bool open)
{
    built_.custom = open;
    customize_->setTitle(open ? "Done" : "Customize\u2026");
    if (auto* row = dynamic_cast<DuziRow*>(customize_->parentWidget())) row->relayoutControl();
    if (open) {
        // A card still fading out comes back from where it is.
        if (!voicesCard_) buildVoicesCard();
        closingVoices_ = false;
    } else {
        closingVoices_ = true;
    }
    KitAnimator& driver = animator();
    reveal_.set(open ? 1.0 : 0.0, driver.now(), Transaction::animated(Animation::easeOut(0.2)));
    QPointer<DuziSoundSettingsView> self(this);
    driver.run([self](double now) {
        if (!self) return false;
        const bool moving = self->reveal_.isAnimating(now);
        if (!moving && self->closingVoices_) self->dropVoicesCard();
        self->place();
        return moving;
    });
    refresh();
}

void DuziSoundSettingsView::refresh()
{
    const Shape now = shapeNow();
    if (now != built_) {
        Shape customToggled = built_;
        customToggled.custom = now.custom;
        // Only Customize/Done changed, the sounds on before and after: the card moves in or out.
        if (built_.plays && now.plays && customToggled == now) return revealVoices(now.custom);
        build();
        return;
    }
    if (toggle_) toggle_->refresh();
    if (track_) track_->update();
    if (readout_) static_cast<DuziSoundText*>(readout_)->setText(volumeReadout());
    if (!chips_.empty()) {
        const std::optional<DuziThemeKind> all = settings_->soundVoice();
        chips_[0]->setSelected(!all.has_value());
        for (std::size_t i = 0; i < DuziSoundSettings::kDesigns.size(); ++i)
            chips_[i + 1]->setSelected(all == DuziSoundSettings::kDesigns[i]);
    }
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        const DuziSoundEvent event = DuziSoundSettings::kEvents[i];
        static_cast<DuziVoiceFace*>(faces_[i])->setFace(QString::fromStdString(settings_->menuFace(event)),
                                                         settings_->ownVoice(event).has_value());
    }
    place();
}

QString DuziSoundSettingsView::volumeReadout() const
{
    return QString::fromStdString(sliderReadout(settings_->volume(), 0, 1, false));
}

QWidget* DuziSoundSettingsView::menuFace(DuziSoundEvent event) const
{
    const auto index = static_cast<std::size_t>(event);
    return index < faces_.size() ? faces_[index] : nullptr;
}

VDButton* DuziSoundSettingsView::eventPlayButton(DuziSoundEvent event) const
{
    const auto index = static_cast<std::size_t>(event);
    return index < eventPlays_.size() ? eventPlays_[index] : nullptr;
}

void DuziSoundSettingsView::openVoiceMenu(DuziSoundEvent event)
{
    QWidget* face = menuFace(event);
    if (!prompts_ || !face) return;
    std::vector<DuziGlassMenuItem> items;
    QPointer<DuziSoundSettingsView> self(this);
    for (const DuziVoiceChoice& choice : settings_->voiceMenu(event)) {
        DuziGlassMenuItem item;
        item.title = choice.design ? DuziSoundSettings::designName(*choice.design) : "Follow the sound above";
        item.checked = choice.checked;
        item.run = [self, event, design = choice.design] {
            if (self) self->settings().chooseVoice(event, design);
        };
        items.push_back(std::move(item));
        if (!choice.design) items.push_back(DuziGlassMenuItem::separator());
    }
    const QPointF origin = face->mapTo(face->window(), QPointF(0, 0)) / kContentScale;
    prompts_->showMenu(std::move(items), Box{origin.x(), origin.y(), toContent(face->width()), toContent(face->height())}, true);
}

double DuziSoundSettingsView::voicesHeight(double width) const
{
    if (!voicesCard_) return 0;
    const VDDensity density = environment().density;
    const double inner = width - 2 * cardHorizontalPadding(density);
    double height = cardVerticalPadding(density) + 4;
    height += static_cast<DuziSoundText*>(voicesTitle_)->heightFor(inner) + 3;
    height += static_cast<DuziSoundText*>(voicesText_)->heightFor(inner) + 10;
    height += 3 * kChipHeight + 2 * kChipGap + 12;
    height += 2 + kEventRowHeight * static_cast<double>(DuziSoundSettings::kEvents.size()) + 4;
    if (reset_) height += kResetRowHeight;
    return height + cardVerticalPadding(density);
}

double DuziSoundSettingsView::contentHeight(double width) const
{
    double height = soundCard_ ? soundCard_->heightFor(width) : 0;
    if (voicesCard_) height += voicesReveal() * (kCardGap + voicesHeight(width));
    return height;
}

int DuziSoundSettingsView::heightForWidth(int width) const
{
    return static_cast<int>(std::ceil(toPixels(contentHeight(toContent(width)))));
}

QSize DuziSoundSettingsView::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : static_cast<int>(toPixels(560));
    return QSize(width, heightForWidth(width));
}

void DuziSoundSettingsView::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    place();
}

void DuziSoundSettingsView::place()
{
    const double width = contentSize().width();
    if (width <= 0) return;
    const double soundHeight = soundCard_->heightFor(width);
    soundCard_->setMinHeight(std::nullopt);
    soundCard_->setGeometry(pixelRect(0, 0, width, soundHeight));
    if (voicesCard_) {
        const VDDensity density = environment().density;
        const double padX = cardHorizontalPadding(density);
        const double inner = width - 2 * padX;
        const double height = voicesHeight(width);
        voicesCard_->setMinHeight(height);
        voicesCard_->setGeometry(pixelRect(0, soundHeight + kCardGap, width, height));
        // While it moves the card fades; at rest it draws without the effect.
        const double reveal = voicesReveal();
        auto* fade = static_cast<QGraphicsOpacityEffect*>(voicesCard_->graphicsEffect());
        if (reveal < 1 && !fade) voicesCard_->setGraphicsEffect(fade = new QGraphicsOpacityEffect(voicesCard_));
        if (fade) {
            fade->setOpacity(reveal);
            fade->setEnabled(reveal < 1);
        }
        double y = cardVerticalPadding(density) + 4;
        auto* title = static_cast<DuziSoundText*>(voicesTitle_);
        title->setGeometry(pixelRect(padX, y, inner, title->heightFor(inner)));
        y += title->heightFor(inner) + 3;
        auto* text = static_cast<DuziSoundText*>(voicesText_);
        text->setGeometry(pixelRect(padX, y, inner, text->heightFor(inner)));
        y += text->heightFor(inner) + 10;
        const double chipWidth = std::max(10.0, (inner - 3 * kChipGap) / 4);
        for (std::size_t i = 0; i < chips_.size(); ++i) {
            const double column = static_cast<double>(i % 4);
            const double row = static_cast<double>(i / 4);
            chips_[i]->setGeometry(pixelRect(padX + column * (chipWidth + kChipGap), y + row * (kChipHeight + kChipGap), chipWidth, kChipHeight));
        }
        y += 3 * kChipHeight + 2 * kChipGap + 12;
        divider_->setGeometry(pixelRect(padX, y - 2, inner, 4));
        y += 2;
        for (std::size_t i = 0; i < labels_.size(); ++i) {
            const double rowY = y + kEventRowHeight * static_cast<double>(i);
            const double playX = padX + inner - 30;
            eventPlays_[i]->setGeometry(pixelRect(playX, rowY + 1, 30, 30));
            const double faceWidth = toContent(faces_[i]->sizeHint().width());
            const double faceX = playX - 10 - faceWidth;
            faces_[i]->setGeometry(pixelRect(faceX, rowY + 3, faceWidth, 26));
            labels_[i]->setGeometry(pixelRect(padX, rowY, std::max(10.0, faceX - 8 - padX), kEventRowHeight));
        }
        y += kEventRowHeight * static_cast<double>(labels_.size()) + 4;
        if (reset_) {
            const double buttonWidth = toContent(reset_->sizeHint().width());
            reset_->setGeometry(pixelRect(padX + inner - buttonWidth, y + 2, buttonWidth, 30));
        }
    }
    const double height = contentHeight(width);
    if (std::abs(height - lastHeight_) > 0.01) {
        lastHeight_ = height;
        // The page around the block measures it again.
        updateGeometry();
    }
}

} // namespace vorn
