#include "SettingsComponentStage.h"
#include "SlotTestHost.h"

#include "icons/qt/DuziSymbolGlyph.h"
#include "kit/qt/DuziEditField.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/DuziGlassMenu.h"
#include "kit/qt/VDButton.h"
#include "settings/slots/qt/DuziFanItemView.h"
#include "settings/slots/qt/DuziGroupSlotView.h"
#include "settings/slots/qt/DuziSlotCardView.h"
#include "settings/slots/qt/DuziSlotEditorView.h"
#include "settings/slots/qt/DuziSymbolButton.h"
#include "settings/slots/qt/DuziSymbolSheetView.h"

#include <QLineEdit>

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
    s.card->symbolButton()->press();
    ASSERT_TRUE(s.popout);
    EXPECT_EQ(s.popout->first, "symbol-picker");
    auto* sheet = static_cast<DuziSymbolSheetView*>(s.popout->second(s.stage.root.get()));
    sheet->move(static_cast<int>(toPixels(20)), static_cast<int>(toPixels(60)));
    sheet->show();
    s.stage.shoot("slots", "symbol-sheet-dark");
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
    delete sheet;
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
