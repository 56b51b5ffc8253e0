#include "SettingsComponentStage.h"
#include "SlotTestHost.h"

#include "icons/qt/DuziSymbolGlyph.h"
#include "kit/qt/DuziEditField.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/DuziGlassMenu.h"
#include "kit/qt/VDButton.h"
#include "duzi/view/qt/DuziQtIconSource.h"
#include "settings/slots/qt/DuziFanItemView.h"
#include "settings/slots/qt/DuziGroupSlotView.h"
#include "settings/slots/qt/DuziSlotCardView.h"
#include "settings/slots/qt/DuziSlotEditorView.h"
#include "settings/slots/qt/DuziSymbolButton.h"
#include "settings/slots/qt/DuziSymbolSheetFrame.h"
#include "settings/slots/qt/DuziSymbolSheetView.h"
#include "kit/qt/VornEdgeFade.h"
#include "kit/qt/VornScrollIndicatorView.h"
#include "base/FakeScheduler.h"

#include <QAccessible>
#include <QBuffer>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::slotOf;
using test::SlotTestHost;

// The card on a piece of the settings window, the slot in seat 0 of the host's ring.
struct CardStage {
    SlotTestHost host;
    test::SettingsComponentStage stage;
    DuziSlotViewHosts hosts{stage.prompts, nullptr, {}, {}, {}, {}, {}};
    std::optional<std::pair<std::string, DuziPopoutFactory>> popout;
    FakeScheduler scheduler;
    int done = 0;
    DuziSlotCardView* card = nullptr;

    explicit CardStage(bool dark, DuziAction slot, double height = 760) : stage(dark, 560, height)
    {
        // The symbols as the program draws them (the line icons; the designs' marks need the designs).
        setSymbolGlyphProvider([](QPainter& painter, const QString& name, const QRectF& box, const QColor& colour) {
            return paintSymbolGlyph(painter, name, box, colour, nullptr);
        });
        hosts.promptSpace = stage.root.get();
        hosts.presentPopout = [this](std::optional<std::pair<std::string, DuziPopoutFactory>> request) {
            popout = std::move(request);
        };
        host.setSlot(0, std::move(slot));
        card = new DuziSlotCardView(host.services, hosts, host.ringID, DuziSlotIndex{0, 0}, host.slot(), "12 o'clock",
                                    [this] { ++done; }, stage.root.get());
        card->setGeometry(static_cast<int>(toPixels(20)), static_cast<int>(toPixels(20)), static_cast<int>(toPixels(520)),
                          card->heightForWidth(static_cast<int>(toPixels(520))));
        stage.addPromptLayer();
    }
    void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }
};

std::vector<QString> titlesFor(const std::vector<DuziSlotFormRow>& rows, const DuziAction& slot)
{
    std::vector<QString> titles;
    for (DuziSlotFormRow row : rows) {
        switch (row) {
        case DuziSlotFormRow::type: titles.push_back("Type"); break;
        case DuziSlotFormRow::target: titles.push_back(slot.kind == DuziActionKind::app ? "App" : "File or folder"); break;
        case DuziSlotFormRow::link: titles.push_back("Link"); break;
        case DuziSlotFormRow::keys: titles.push_back("Keys to send"); break;
        case DuziSlotFormRow::label: titles.push_back("Label"); break;
        case DuziSlotFormRow::emptySlot: titles.push_back("Empty this slot"); break;
        default: break;
        }
    }
    return titles;
}

TEST(DuziSlotCardView, EveryKindDarkAndLight)
{
    struct Case {
        const char* name;
        DuziAction slot;
    };
    DuziAction app = slotOf(DuziActionKind::app, "/usr/share/applications/firefox-esr.desktop", "Browser");
    DuziAction keys = slotOf(DuziActionKind::keystroke, {}, "Save");
    keys.keystroke = DuziKeystroke{96, 0x140000};
    const std::vector<Case> cases = {
        {"empty", slotOf(DuziActionKind::empty)},
        {"app", app},
        {"file", slotOf(DuziActionKind::file)},
        {"link", slotOf(DuziActionKind::link, "https://docs.example.org", "Docs")},
        {"keystroke", keys},
        {"run", slotOf(DuziActionKind::run)},
        {"text", slotOf(DuziActionKind::text, "Kind regards")},
        {"group", slotOf(DuziActionKind::group, {}, "Tools")},
        {"clean-keyboard", slotOf(DuziActionKind::cleanKeyboard)},
        {"lock-screen", slotOf(DuziActionKind::lockScreen)},
    };
    for (bool dark : {true, false}) {
        for (const auto& c : cases) {
            CardStage s(dark, c.slot);
            const DuziAction live = s.host.slot();
            EXPECT_EQ(s.card->titleText(), live.kind == DuziActionKind::empty ? QString("Empty slot")
                                                                                : QString::fromStdString(c.slot.title.empty() ? s.card->model().title() : c.slot.title))
                << c.name;
            EXPECT_EQ(s.card->editor()->rowTitles(), titlesFor(s.card->editor()->rows(), live)) << c.name;
            const QImage image = s.stage.shoot("slots", std::string("slot-card-") + c.name + (dark ? "-dark" : "-light"));
            EXPECT_FALSE(image.isNull());
            // The card stands out from the window behind it.
            EXPECT_NE(image.pixelColor(static_cast<int>(toPixels(60)), static_cast<int>(toPixels(300))).rgb(),
                      image.pixelColor(static_cast<int>(toPixels(5)), static_cast<int>(toPixels(5))).rgb())
                << c.name;
        }
    }
}

TEST(DuziSlotCardView, KindMenuLinkLabelAndDone)
{
    CardStage s(true, slotOf(DuziActionKind::empty));
    test::click(s.card->editor()->typeMenu()->label());
    ASSERT_TRUE(test::chooseMenuEntry(s.stage.prompts, "Link"));
    QApplication::processEvents();
    EXPECT_EQ(s.host.slot().kind, DuziActionKind::link);
    ASSERT_NE(s.card->editor()->linkField(), nullptr);
    s.type(s.card->editor()->linkField()->lineEdit(), "docs.example.org");
    EXPECT_EQ(s.host.slot().target, "docs.example.org");
    ASSERT_NE(s.card->editor()->labelField(), nullptr);
    s.type(s.card->editor()->labelField()->lineEdit(), "Docs");
    EXPECT_EQ(s.host.slot().title, "Docs");
    EXPECT_EQ(s.card->titleText(), "Docs");
    EXPECT_TRUE(s.card->editor()->linkField()) << "typing kept the form: the same rows";
    test::click(s.card->doneButton());
    EXPECT_EQ(s.done, 1);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(s.card, &escape);
    EXPECT_EQ(s.done, 2);
}

TEST(DuziSlotCardView, KeysButtonRecordsAndRingNameWrites)
{
    CardStage s(false, slotOf(DuziActionKind::keystroke, {}, "Quit"));
    VDButton* keys = s.card->editor()->keysButton();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->title(), "Record");
    test::click(keys);
    EXPECT_EQ(s.card->editor()->keysButton()->title(), "Press the keys…");
    s.host.monitors.press(12, 0x40000);
    EXPECT_EQ(s.host.slot().keystroke, (DuziKeystroke{12, 0x40000}));
    EXPECT_NE(s.card->editor()->keysButton()->title(), "Press the keys…");
    s.stage.shoot("slots", "slot-card-keys-recorded-light");

    s.card->nameField()->lineEdit()->clear();
    s.type(s.card->nameField()->lineEdit(), "Office ");
    EXPECT_EQ(s.host.ring().name, "Office ");
}

TEST(DuziSlotCardView, SymbolButtonOpensThePickerAndThePickWritesTheRing)
{
    CardStage s(true, slotOf(DuziActionKind::link));
    s.hosts.scheduler = &s.scheduler;
    s.card->symbolButton()->setScheduler(&s.scheduler);
    s.card->symbolButton()->press();
    ASSERT_TRUE(s.popout);
    EXPECT_EQ(s.popout->first, "symbol-picker");
    auto* frame = dynamic_cast<DuziSymbolSheetFrame*>(s.popout->second(s.stage.root.get()));
    ASSERT_NE(frame, nullptr) << "the sheet comes in the frame that casts its shadow";
    DuziSymbolSheetView* sheet = frame->sheet();
    frame->move(0, static_cast<int>(toPixels(40)));
    frame->show();
    const QImage shot = s.stage.shoot("slots", "symbol-sheet-dark");
    // The shadow falls under the card (14 down, blur 30) and is not drawn above it nearly as far.
    const QRect card(frame->mapTo(s.stage.root.get(), sheet->geometry().topLeft()), sheet->size());
    const auto lightness = [&shot](int x, int y) { return shot.pixelColor(x, y).lightnessF(); };
    const int middle = card.center().x();
    const double underCard = lightness(middle, card.bottom() + static_cast<int>(toPixels(10)));
    const double aboveCard = lightness(middle, card.top() - static_cast<int>(toPixels(10)));
    const double beside = lightness(card.left() - static_cast<int>(toPixels(25)), card.center().y());
    EXPECT_LT(underCard, aboveCard - 0.02) << "darker under the card than over it";
    EXPECT_LT(underCard, beside - 0.02) << "darker under the card than beside it";
    // The grid fades at an edge with more beyond and shows the window's own scroll indicator.
    // The kit's pieces carry no meta-object of their own: told apart by their C++ type.
    VornScrollIndicatorView* indicator = nullptr;
    VornEdgeFade* fade = nullptr;
    for (QObject* child : sheet->scrollArea()->findChildren<QObject*>()) {
        if (auto* found = dynamic_cast<VornScrollIndicatorView*>(child)) indicator = found;
        if (auto* found = dynamic_cast<VornEdgeFade*>(child)) fade = found;
    }
    EXPECT_NE(indicator, nullptr);
    ASSERT_NE(fade, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(fade->more().above);
    EXPECT_TRUE(fade->more().below) << "hundreds of symbols lie below";
    const auto stops = fade->stopsNow();
    const double height = toContent(sheet->scrollArea()->viewport()->height());
    EXPECT_NEAR(stops[2].location, 1 - 18 / height, 1e-3) << "an 18-point fade at the bottom";
    sheet->scrollArea()->verticalScrollBar()->setValue(sheet->scrollArea()->verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    EXPECT_TRUE(fade->more().above);
    EXPECT_NEAR(stops[1].location, 8 / height, 1e-3) << "an 8-point fade at the top";
    EXPECT_LT(sheet->tilesDrawn(), pickerSymbolNames().size()) << "only the tiles in view are drawn";
    EXPECT_GT(sheet->tilesDrawn(), 0u);
    EXPECT_EQ(sheet->searchField()->placeholderText().toStdString(),
              DuziSymbolSheetTexts::searchPrompt(pickerSymbolNames().size()));

    sheet->searchField()->setText("star");
    EXPECT_EQ(sheet->countText().toStdString(), DuziSymbolSheetTexts::countLine(sheet->picker().results().size()));
    EXPECT_TRUE(sheet->clearButton()->isVisible());
    const std::string first = sheet->picker().results().front();
    test::click(sheet->grid(), sheet->tileCentre(0));
    EXPECT_EQ(s.host.ring().symbol, first);
    EXPECT_FALSE(s.popout) << "the pick closed the popout";
    delete frame;
}

// A group's contents show each slot's own glyph, as the ring draws it under the pointer: slots with
// pictures of their own look like their pictures, not like the kind's one symbol.
TEST(DuziFanItemView, EachItemDrawsItsSlotsOwnGlyph)
{
    test::ensureComponentApplication();
    const auto withPicture = [](QColor colour) {
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        DuziAction slot = slotOf(DuziActionKind::file, "/srv/shared/picture.png", "Picture");
        slot.icon = DuziIcon::image(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        return slot;
    };
    // The pictures decoded as the program decodes them.
    DuziIconCaches::shared().setSource(std::make_shared<DuziQtIconSource>());
    const DuziConfiguration configuration{};
    DuziFanItemView red(withPicture(Qt::red), configuration, "Red", false, {}, {});
    DuziFanItemView blue(withPicture(Qt::blue), configuration, "Blue", false, {}, {});
    DuziFanItemView plain(slotOf(DuziActionKind::file, "/srv/shared/notes.txt", "Notes"), configuration, "Notes", false, {}, {});
    EXPECT_EQ(red.glyph().choose(DuziIconCaches::shared()).source, DuziSlotGlyph::Source::picture);
    EXPECT_EQ(plain.glyph().choose(DuziIconCaches::shared()).source, DuziSlotGlyph::Source::symbol);
    EXPECT_TRUE(red.glyph().isHovered) << "drawn in its hovered look";
    EXPECT_NEAR(red.glyph().scale, DuziFanItemView::diameter * 0.9 / 28, 1e-9);
    // The middle of the disc, where the glyph is.
    const auto middle = [](DuziFanItemView& item) {
        const QImage image = item.grab().toImage();
        const QRect disc(image.width() / 2 - 6, image.height() / 2 - 6, 12, 12);
        return image.copy(disc);
    };
    const QImage redMiddle = middle(red), blueMiddle = middle(blue), plainMiddle = middle(plain);
    EXPECT_NE(redMiddle, blueMiddle) << "two pictures, two glyphs";
    EXPECT_NE(redMiddle, plainMiddle) << "a picture is not the generic file symbol";
    DuziIconCaches::shared().setSource(nullptr);
}

// A group's seat is a button to a screen reader, expanded while it is open in the editor; press opens
// it as a click on the disc does, and "Remove" does what the remove button does.
TEST(DuziFanItemView, AScreenReaderOpensAndRemovesASeat)
{
    test::ensureComponentApplication();
    const DuziConfiguration configuration{};
    int opened = 0, removed = 0;
    for (const bool editing : {false, true}) {
        DuziFanItemView item(slotOf(DuziActionKind::file, "/srv/shared/notes.txt", "Notes"), configuration, "Notes", editing,
                             [&] { ++opened; }, [&] { ++removed; });
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&item);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->role(), QAccessible::Button);
        EXPECT_EQ(element->text(QAccessible::Name), "Notes");
        EXPECT_TRUE(element->state().expandable);
        EXPECT_EQ(bool(element->state().expanded), editing);
        QAccessibleActionInterface* actions = element->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_GE(actions->actionNames().size(), 2);
        EXPECT_EQ(actions->actionNames().front(), QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(actions->actionNames().contains(DuziFanItemView::removeAction()));
        const int openedBefore = opened, removedBefore = removed;
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(opened, openedBefore + 1);
        EXPECT_EQ(removed, removedBefore);
        actions->doAction(DuziFanItemView::removeAction());
        EXPECT_EQ(removed, removedBefore + 1);
        EXPECT_EQ(opened, openedBefore + 1);
    }
}

TEST(DuziSlotCardView, GroupSlotMakesARingAndOpensAnAddedSlot)
{
    CardStage s(true, slotOf(DuziActionKind::group, {}, "Tools"), 900);
    DuziGroupSlotView* group = s.card->editor()->groupSection();
    ASSERT_NE(group, nullptr);
    test::click(group->newRingButton());
    QApplication::processEvents();
    ASSERT_TRUE(s.host.slot().groupID);
    const Uuid tools = *s.host.slot().groupID;
    EXPECT_EQ(s.host.ring(tools).name, "Tools");

    group = s.card->editor()->groupSection();
    group->model().addSlot(DuziActionKind::link, tools);
    test::SettingsComponentStage::settle(30);
    group = s.card->editor()->groupSection();
    ASSERT_NE(group->nestedEditor(), nullptr);
    EXPECT_TRUE(group->nestedEditor()->model().isFanItem());
    EXPECT_EQ(group->items().size(), 1u);
    EXPECT_TRUE(group->items()[0]->isEditing());
    s.card->setGeometry(s.card->x(), s.card->y(), s.card->width(), s.card->heightForWidth(s.card->width()));
    s.stage.shoot("slots", "slot-card-group-nested-dark");
}

TEST(DuziSlotCardView, AnActionsCaptionFollowsItsEngine)
{
    DuziAction slot = slotOf(DuziActionKind::run);
    slot.run = DuziRunSpec{DuziRunSpec::Engine::quickAction, "", DuziRunSpec::Context::none,
                           DuziRunSpec::Show::background, true};
    CardStage s(true, slot);
    EXPECT_EQ(s.card->titleText(), "Choose a file manager action");
    const std::pair<DuziRunSpec::Engine, QString> engines[] = {{DuziRunSpec::Engine::command, "Add a command"},
                                                               {DuziRunSpec::Engine::shortcut, "Choose a shortcut"}};
    for (const auto& [engine, caption] : engines) {
        DuziAction changed = s.host.slot();
        changed.run->engine = engine;
        s.host.setSlot(0, changed);
        QApplication::processEvents();
        EXPECT_EQ(s.card->titleText(), caption);
        ASSERT_NE(s.card->editor()->labelField(), nullptr);
        EXPECT_EQ(s.card->editor()->labelField()->lineEdit()->placeholderText(), caption);
    }
}

} // namespace
} // namespace vorn
