// The icon chooser, colour row, chip and generated-icon sheet as the slot editor hosts them: clicks,
// Return and Escape reach the slot through their models, and a gallery of each in dark and light is
// kept under test-artifacts/icons.

#include "icons/qt/DuziGeneratedIconSheetView.h"
#include "icons/qt/DuziIconChip.h"
#include "icons/qt/DuziIconChooserView.h"
#include "icons/qt/DuziIconColourRowView.h"
#include "icons/qt/DuziLibraryIconPieces.h"

#include "ImageDifference.h"
#include "SettingsComponentStage.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/VDButton.h"

#include <QAccessible>
#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::SettingsComponentStage;

const std::string target = "/usr/share/applications/org.example.Editor.desktop";

DuziAction appSlot(DuziIcon icon)
{
    DuziAction slot;
    slot.id = Uuid::random();
    slot.kind = DuziActionKind::app;
    slot.title = "Editor";
    slot.target = target;
    slot.icon = std::move(icon);
    slot.tint = DuziTint::blue;
    return slot;
}

QImage disc(QColor colour, bool white)
{
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(white ? QColor(Qt::white) : colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(14, 14, 100, 100), 24, 24);
    painter.setBrush(white ? QColor(0, 0, 0, 0) : QColor(255, 255, 255));
    painter.setCompositionMode(white ? QPainter::CompositionMode_Clear : QPainter::CompositionMode_SourceOver);
    painter.drawEllipse(QRectF(44, 44, 40, 40));
    return image;
}

DuziGeneratedIconSheetView::LookUp fakeLookUp(std::uint8_t quality, std::vector<std::string> suggestions)
{
    return [quality, suggestions](const std::string&, const std::string&) {
        DuziGeneratedIconPictures pictures;
        pictures.original = disc(QColor(70, 130, 220), false);
        pictures.mark = disc(Qt::white, true);
        pictures.markColour = disc(QColor(70, 130, 220), false);
        pictures.found = {true, true, true, quality, suggestions};
        return pictures;
    };
}

struct ChooserStage {
    SettingsComponentStage stage;
    DuziAction stored;
    DuziConfiguration config;
    DuziIconChooserView* chooser = nullptr;
    DuziIconColourRowView* colourRow = nullptr;
    std::vector<DuziIconPopout> popouts;
    int closes = 0;

    ChooserStage(DuziAction slot, bool dark = true) : stage(dark, 600, 340), stored(std::move(slot))
    {
        // The chip draws library symbols as the program's ring does.
        DuziIconCaches::shared().setPieces(std::make_shared<DuziLibraryIconPieces>());
        DuziIconChooserServices services;
        services.presentPopout = [this](std::optional<DuziIconPopout> popout) {
            if (popout) popouts.push_back(*popout);
            else ++closes;
        };
        services.displayName = [](const std::string&) { return std::string("Editor"); };
        auto edit = [this](const std::function<void(DuziAction&)>& change) {
            change(stored);
            chooser->setLive(stored);
            if (colourRow) colourRow->setLive(stored);
            stacked->setLive(stored);
        };
        chooser = new DuziIconChooserView(stored, config, edit, services, true, false, stage.root.get());
        chooser->setGeometry(static_cast<int>(toPixels(24)), static_cast<int>(toPixels(16)), static_cast<int>(toPixels(552)),
                             chooser->sizeHint().height());
        colourRow = new DuziIconColourRowView(stored, config, edit, stage.root.get());
        colourRow->setGeometry(static_cast<int>(toPixels(24)), chooser->geometry().bottom() + 4, static_cast<int>(toPixels(552)),
                               colourRow->sizeHint().height());
        stacked = new DuziIconChooserView(stored, config, edit, services, false, true, stage.root.get());
        stacked->setGeometry(static_cast<int>(toPixels(96)), colourRow->geometry().bottom() + static_cast<int>(toPixels(24)),
                             static_cast<int>(toPixels(480)), static_cast<int>(toPixels(120)));
        stage.root->show();
        SettingsComponentStage::settle();
    }
    void segment(DuziSegmentedPicker* picker, int index, int count)
    {
        const int width = picker->width() / count;
        test::click(picker, QPoint(width * index + width / 2, picker->height() / 2));
        SettingsComponentStage::settle();
    }
    DuziIconChooserView* stacked = nullptr;
};

// The icon chip is a button a screen reader presses as a click; without an action it offers nothing.
TEST(DuziIconControlsView, TheIconChipIsAButtonAScreenReaderCanPress)
{
    test::ensureComponentApplication();
    DuziIconChip chip;
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&chip);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Button);
    EXPECT_EQ(element->text(QAccessible::Name), "Change icon");
    EXPECT_TRUE(element->actionInterface()->actionNames().isEmpty()) << "nothing to press yet";
    int pressed = 0;
    chip.setAction([&] { ++pressed; });
    ASSERT_FALSE(element->actionInterface()->actionNames().isEmpty());
    EXPECT_EQ(element->actionInterface()->actionNames().front(), QAccessibleActionInterface::pressAction());
    element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed, 1);
}

TEST(DuziIconControlsView, AppIconSegmentAndColourPickerWriteTheSlot)
{
    ChooserStage s(appSlot(DuziIcon::symbol("lc.pen")));
    EXPECT_FALSE(s.colourRow->isVisible()) << "a symbol has no colour row";
    EXPECT_EQ(s.chooser->sourcePicker()->selectedSegment(), 2);
    s.segment(s.chooser->sourcePicker(), 0, 4);
    EXPECT_EQ(s.stored.icon, DuziIcon::file(target));
    EXPECT_EQ(s.chooser->sourcePicker()->selectedSegment(), 0);
    EXPECT_TRUE(s.colourRow->isVisible());
    EXPECT_EQ(s.colourRow->caption(), "Follows the ring\u2019s default, \u201COn hover\u201D.");
    EXPECT_EQ(s.chooser->chip()->toolTip(), "Choose how this icon looks");
    s.segment(s.colourRow->picker(), 1, 4);
    EXPECT_EQ(s.stored.iconColour, DuziIconColour::original);
    EXPECT_EQ(s.colourRow->caption(), "Always shows the icon in its own colours.");
    ASSERT_NE(s.stacked->colourPicker(), nullptr);
    s.segment(s.stacked->colourPicker(), 3, 4);
    EXPECT_EQ(s.stored.iconColour, DuziIconColour::monochrome);
}

TEST(DuziIconControlsView, GeneratedSheetTakesTheDesignedSymbolOnReturn)
{
    ChooserStage s(appSlot(DuziIcon::file(target)));
    s.segment(s.chooser->sourcePicker(), 1, 4);
    ASSERT_EQ(s.popouts.size(), 1u);
    EXPECT_EQ(s.stored.icon, DuziIcon::file(target)) << "opening the sheet changes nothing";
    auto& request = std::get<DuziGeneratedSheetRequest>(s.popouts[0].content);
    auto* sheet = new DuziGeneratedIconSheetView(request.path, request.name, request.current, request.callbacks, s.stage.root.get(),
                                                 fakeLookUp(2, {"pen-tool", "pencil", "brush"}));
    sheet->show();
    SettingsComponentStage::settle();
    EXPECT_EQ(sheet->model().choice(), DuziGeneratedIconSheet::Choice::designed);
    ASSERT_EQ(sheet->chipRects().size(), 3u);
    test::click(sheet, sheet->chipRects()[2].center());
    EXPECT_EQ(sheet->model().designedName(), "lc.brush");
    test::key(sheet, Qt::Key_Return);
    SettingsComponentStage::settle();
    EXPECT_EQ(s.stored.icon, DuziIcon::symbol("lc.brush"));
    EXPECT_EQ(s.stored.tint, DuziTint::white);
    EXPECT_EQ(s.closes, 1);
    EXPECT_EQ(s.chooser->sourcePicker()->selectedSegment(), 2);
    sheet->deleteLater();
}

TEST(DuziIconControlsView, SheetTilesEscapeAndThePoorTrace)
{
    ChooserStage s(appSlot(DuziIcon::file(target)));
    s.segment(s.chooser->sourcePicker(), 1, 4);
    auto& request = std::get<DuziGeneratedSheetRequest>(s.popouts[0].content);
    auto* good = new DuziGeneratedIconSheetView(request.path, request.name, request.current, request.callbacks, nullptr,
                                                fakeLookUp(1, {}));
    good->loadNow();
    ASSERT_EQ(good->tileRects().size(), 3u);
    test::click(good, good->tileRects()[2].center());
    EXPECT_EQ(good->model().primaryTitle(), "Use coloured trace");
    test::click(good->primaryButton());
    EXPECT_EQ(s.stored.icon, DuziIcon::flat(target));
    EXPECT_EQ(s.stored.iconColour, DuziIconColour::original);
    delete good;

    auto* poor = new DuziGeneratedIconSheetView(request.path, request.name, DuziIcon::symbol("x"), request.callbacks, nullptr,
                                                fakeLookUp(0, {}));
    poor->loadNow();
    EXPECT_EQ(poor->tileRects().size(), 1u);
    EXPECT_TRUE(poor->model().showsNoSymbolMessage());
    EXPECT_EQ(poor->model().primaryTitle(), "Back to the app icon");
    const int closesBefore = s.closes;
    test::key(poor, Qt::Key_Escape);
    EXPECT_EQ(s.closes, closesBefore + 1);
    delete poor;
}

TEST(DuziIconControlsView, TheSheetFadesAndRisesIntoPlaceOnceWhenFirstShown)
{
    double now = 50;
    KitAnimator::setClock([&now] { return now; });
    SettingsComponentStage stage(true, 680, 520);
    auto* sheet = new DuziGeneratedIconSheetView(target, "Text Editor", DuziIcon::file(target), {}, stage.root.get(),
                                                 fakeLookUp(2, {"pen-line", "pencil"}));
    sheet->setGeometry(0, 0, sheet->sizeHint().width(), sheet->sizeHint().height());
    const auto tilePixel = [&] {
        const QImage image = sheet->grab().toImage();
        const QRect tile = sheet->tileRects().front();
        return image.pixelColor(tile.center().x(), tile.top() + tile.height() / 3);
    };
    stage.root->show();
    SettingsComponentStage::settle(30);
    EXPECT_EQ(sheet->appearAmount(), 0.0);
    const QColor hidden = tilePixel();
    now += 0.05; // the entrance waits a moment
    EXPECT_EQ(sheet->appearAmount(), 0.0);
    now += 0.1;
    const double rising = sheet->appearAmount();
    EXPECT_GT(rising, 0.1);
    EXPECT_LT(rising, 0.95);
    now += 1.0;
    EXPECT_NEAR(sheet->appearAmount(), 1.0, 0.01);
    const QColor shown = tilePixel();
    EXPECT_NE(hidden, shown) << "the tiles come in with the entrance";

    sheet->hide();
    sheet->show();
    EXPECT_NEAR(sheet->appearAmount(), 1.0, 0.01) << "once only";
    KitAnimator::setClock({});
}

TEST(DuziIconControlsView, PictureButtonsShowForAPictureAndRemoveBringsBackTheAppIcon)
{
    QImage picture = disc(QColor(230, 120, 60), false);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    ChooserStage s(appSlot(DuziIcon::image(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))));
    ASSERT_NE(s.chooser->removeButton(), nullptr);
    EXPECT_EQ(s.chooser->chip()->toolTip(), "Choose another image");
    EXPECT_EQ(s.chooser->removeButton()->geometry().left() > s.chooser->chooseAnotherButton()->geometry().left(), true);
    EXPECT_NEAR(s.chooser->chooseAnotherButton()->geometry().left(), toPixels(88), 1.5);
    test::click(s.chooser->removeButton());
    SettingsComponentStage::settle();
    EXPECT_EQ(s.stored.icon, DuziIcon::file(target));
    EXPECT_EQ(s.chooser->removeButton(), nullptr);
}

TEST(DuziIconControlsView, Gallery)
{
    QImage picture = disc(QColor(230, 120, 60), false);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    for (bool dark : {true, false}) {
        const std::string scheme = dark ? "-dark" : "-light";
        QImage symbol, picture;
        {
            ChooserStage s(appSlot(DuziIcon::symbol("lc.pen")), dark);
            symbol = s.stage.shoot("icons", "icon-chooser-symbol" + scheme);
        }
        {
            ChooserStage s(appSlot(DuziIcon::image(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))), dark);
            picture = s.stage.shoot("icons", "icon-chooser-picture" + scheme);
        }
        // The chip shows the chosen picture, and the picture's row its own buttons.
        EXPECT_GT(test::largestChannelDifference(symbol, picture), 64) << scheme;
        struct Sheet {
            const char* name;
            std::uint8_t quality;
            std::vector<std::string> suggestions;
        };
        SettingsComponentStage bare(dark, 680, 520);
        const QImage background = bare.root->grab().toImage();
        std::vector<QImage> sheets;
        for (const Sheet& state : {Sheet{"designed", 2, {"pen-line", "pencil", "brush", "feather"}}, Sheet{"traced", 1, {}},
                                   Sheet{"nothing", 0, {}}}) {
            SettingsComponentStage stage(dark, 680, 520);
            auto* sheet = new DuziGeneratedIconSheetView(target, "Text Editor", DuziIcon::file(target), {}, stage.root.get(),
                                                         fakeLookUp(state.quality, state.suggestions));
            sheet->move(static_cast<int>(toPixels(30)), static_cast<int>(toPixels(30)));
            sheets.push_back(stage.shoot("icons", std::string("generated-icon-sheet-") + state.name + scheme));
            ASSERT_EQ(sheets.back().size(), background.size()) << state.name;
            EXPECT_GT(test::largestChannelDifference(sheets.back(), background), 100) << state.name << ": the sheet is drawn";
        }
        // The suggestions of a designed icon show only on its sheet.
        EXPECT_GT(test::largestChannelDifference(sheets[0], sheets[2]), 64) << scheme;
    }
}

} // namespace
} // namespace vorn
