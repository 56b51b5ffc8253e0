#pragma once
// The sounds block drawn with the settings kit: the sound card (switch, volume, preview, customise)
// and, while sounds are on and the user opened it, the voices card (a chip per design for all rings,
// a voice menu and a play button per moment). It draws what the block's state says and forwards
// every input to it. Its height follows its width and its content; a change of height asks the
// page around it to lay out again. "Customize…" and "Done" open and close the voices card with an
// ease-out of 0.2 s: the card fades while the block grows or shrinks to its new height; switching
// the sounds off or on changes the block at once.

#include "kit/DuziSearchJump.h"
#include "kit/SearchAnchorId.h"
#include "kit/qt/KitWidget.h"
#include "sound/DuziSoundSettings.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace vorn {

class DuziCard;
class DuziPromptCenter;
class DuziFreeGlowView;
class DuziSearchGlowState;
class DuziSearchJump;
class VDButton;
class VDChip;
class VDToggle;

class DuziSoundSettingsView : public KitWidget {
public:
    // `prompts` opens the voice menus (none: the menus do not open); with `jump` and `glow` the
    // settings search finds the sound card's rows and lights them.
    DuziSoundSettingsView(std::unique_ptr<DuziSoundSettings> settings, DuziPromptCenter* prompts,
                          DuziSearchJump* jump = nullptr, DuziSearchGlowState* glow = nullptr, QWidget* parent = nullptr);
    ~DuziSoundSettingsView() override;

    DuziSoundSettings& settings() { return *settings_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // --- What is on screen, for tests --------------------------------------------------------
    VDToggle* soundSwitch() const { return toggle_; }
    QWidget* volumeTrack() const { return track_; }
    QString volumeReadout() const;
    VDButton* playButton() const { return play_; }
    VDButton* customizeButton() const { return customize_; }
    // The voices card while it is open (also while it fades in); none once Done was pressed.
    DuziCard* voicesCard() const { return closingVoices_ ? nullptr : voicesCard_; }
    // How far the voices card is revealed now: 0 closed … 1 open.
    double voicesReveal() const;
    std::vector<VDChip*> chips() const { return chips_; }
    VDButton* resetButton() const { return reset_; }
    QWidget* menuFace(DuziSoundEvent event) const;
    VDButton* eventPlayButton(DuziSoundEvent event) const;
    // Rows of the sound card now shown.
    int soundRowCount() const { return soundRows_; }
    // Opens the moment's voice menu through the prompt center.
    void openVoiceMenu(DuziSoundEvent event);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Shape {
        bool plays = false;
        bool custom = false;
        bool hasCustomVoices = false;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    Shape shapeNow() const;
    void registerAnchors(bool shown);
    void build();
    void buildVoicesCard();
    void dropVoicesCard();
    // The free-standing glow of "Sound design" round the card that shows the design choice.
    void placeDesignGlow();
    // Opens or closes the voices card with the Customize/Done motion.
    void revealVoices(bool open);
    void refresh();
    void place();
    double voicesHeight(double width) const;
    double contentHeight(double width) const;

    std::unique_ptr<DuziSoundSettings> settings_;
    DuziPromptCenter* prompts_;
    DuziSearchJump* jump_;
    DuziSearchGlowState* glow_;
    static constexpr double kDesignGlowRadius = 24; // the cards' own corners
    static constexpr double kDesignGlowHug = 3;
    QPointer<DuziFreeGlowView> designGlow_;
    Subscription subscription_;
    Shape built_;
    double lastHeight_ = -1;
    DuziAnchorAnnouncement anchors_{{sectionAnchorId("Sound"), rowAnchorId("Sound design")}};

    DuziCard* soundCard_ = nullptr;
    VDToggle* toggle_ = nullptr;
    QWidget* track_ = nullptr;
    QWidget* readout_ = nullptr;
    VDButton* play_ = nullptr;
    VDButton* customize_ = nullptr;
    int soundRows_ = 0;

    DuziCard* voicesCard_ = nullptr;
    bool closingVoices_ = false;
    Animated<double> reveal_{0.0};
    QWidget* voicesTitle_ = nullptr;
    QWidget* voicesText_ = nullptr;
    std::vector<VDChip*> chips_;
    QWidget* divider_ = nullptr;
    std::vector<QWidget*> labels_;
    std::vector<QWidget*> faces_;
    std::vector<VDButton*> eventPlays_;
    VDButton* reset_ = nullptr;
};

} // namespace vorn
