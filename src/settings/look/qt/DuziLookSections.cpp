#include "settings/look/qt/DuziLookSections.h"

#include "base/HexColour.h"
#include "duzi/designs/DuziMotionNames.h"
#include "duzi/view/DuziViewLook.h"
#include "model/DuziBrand.h"
#include "model/DuziMotionSettings.h"
#include "settings/colour/qt/DuziColorSwatch.h"
#include "settings/colour/qt/DuziHoverColourControl.h"
#include "settings/general/qt/DuziPageStack.h"
#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/SearchAnchorId.h"
#include "kit/qt/DuziCard.h"
#include "kit/qt/DuziKitLabel.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/DuziSliderTrack.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VDToggle.h"
#include "settings/look/DuziDesignColourRow.h"
#include "settings/look/DuziHoverLookRules.h"
#include "settings/look/DuziLayoutRules.h"
#include "settings/look/DuziMaterialChoice.h"
#include "settings/look/DuziOpeningTuning.h"
#include "settings/look/qt/DuziFineTuneCard.h"
#include "settings/look/qt/DuziLookContext.h"
#include "settings/look/qt/DuziSpanningControl.h"
#include "settings/look/qt/DuziThemeChoice.h"
#include "settings/look/qt/DuziThemeComingSoon.h"
#include "settings/root/DuziSettingsView.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace vorn {

namespace {

QString sectionText(std::string_view words) { return QString::fromUtf8(words.data(), static_cast<int>(words.size())); }

DuziAppearance look(const DuziLookContext& c) { return c.editor.effectiveAppearance(); }

// A row's control that is a fixed face: its size hint is its fixed size.
DuziSegmentedPicker* picker(const DuziLookContext& c, QStringList titles, Binding<int> selection, const QString& name)
{
    auto* made = new DuziSegmentedPicker(std::move(selection), std::move(titles));
    made->setAccessibleName(name);
    c.onRefresh([made = QPointer(made)] {
        if (made) made->update();
    });
    return made;
}

// The grid of design cards: eight designs and four still to come, three rows of four.
class DuziThemeGrid : public KitWidget {
public:
    DuziThemeGrid(const DuziLookContext& c)
    {
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(static_cast<int>(toPixels(10)));
        grid->setVerticalSpacing(static_cast<int>(toPixels(8)));
        const std::array designs{DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian, DuziThemeKind::ceramic,
                                 DuziThemeKind::halo,     DuziThemeKind::console, DuziThemeKind::dial,   DuziThemeKind::solaris};
        DuziLookEditor* editor = &c.editor;
        const bool reduce = c.reduceMotion();
        for (int i = 0; i < 12; ++i) {
            QWidget* cell = nullptr;
            if (i < 8) {
                const DuziThemeKind design = designs[static_cast<std::size_t>(i)];
                auto* choice = new DuziThemeChoice(design, [editor, design] { editor->chooseTheme(design); }, this);
                choice->setReduceMotion(reduce);
                choices_.push_back(choice);
                cell = choice;
            } else {
                auto* soon = new DuziThemeComingSoon(i - 8, this);
                soon->setReduceMotion(reduce);
                cell = soon;
            }
            cell->setMinimumSize(cell->sizeHint());
            grid->addWidget(cell, i / 4, i % 4);
        }
        c.onRefresh([this, editor] { select(editor->effectiveAppearance().theme); });
        select(editor->effectiveAppearance().theme);
    }
    void select(DuziThemeKind theme)
    {
        for (DuziThemeChoice* choice : choices_) choice->setSelected(choice->theme() == theme);
    }
    QSize sizeHint() const override { return pixels(4 * 84 + 3 * 10, 3 * (44.4 + 8 + 14) + 2 * 8); }

private:
    std::vector<DuziThemeChoice*> choices_;
};

// A text block of the Animation card: the opening's name with the replay buttons, and its description.
class DuziOpeningHeader : public KitWidget {
public:
    DuziOpeningHeader(const DuziLookContext& c, DuziThemeKind design, bool enabled)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, static_cast<int>(toPixels(10)), 0, static_cast<int>(toPixels(10)));
        column->setSpacing(static_cast<int>(toPixels(6)));
        auto* line = new QHBoxLayout;
        line->setSpacing(static_cast<int>(toPixels(8)));
        auto* name = new DuziKitLabel(sectionText(motionName(design)), shownAs(15), 500, 246, 30);
        name->setLetterSpacing(-0.154);
        line->addWidget(name);
        line->addStretch(1);
        DuziLookEditor* editor = &c.editor;
        const std::pair<const char*, DuziReplayKind> replays[] = {
            {"Opening", DuziReplayKind::open}, {"Closing", DuziReplayKind::close}, {"Fan", DuziReplayKind::fan}};
        for (const auto& [title, kind] : replays) {
            auto* button = new VDButton(VDButton::Style::quiet, title);
            button->setAccessibleName(title);
            button->setEnabled(enabled);
            button->setAction([editor, kind = kind] { editor->replayPreview(kind, 0); });
            line->addWidget(button);
        }
        column->addLayout(line);
        description_ = new DuziKitLabel(sectionText(motionSummary(design)), shownAs(12), 400, 178, 106);
        description_->setWraps(true);
        column->addWidget(description_);
    }
    double heightFor(double width) const
    {
        return 10 + 30 + 6 + toContent(description_->heightForWidth(static_cast<int>(toPixels(width)))) + 10;
    }

private:
    DuziKitLabel* description_;
};

} // namespace

void addDesignSection(DuziPageStack& stack, const DuziLookContext& c)
{
    DuziCard* card = c.card();
    card->setTour(std::string("themeCard"));
    // The title over the grid, the grid in the middle of the card.
    auto* grid = new DuziSpanningControl(new DuziThemeGrid(c), DuziSpanningControl::Fit::centred);
    DuziRow* theme = c.row("Theme", std::nullopt, grid);
    card->addRow(theme);
    card->addDivider();
    DuziLookEditor* editor = &c.editor;
    const bool solaris = look(c).theme == DuziThemeKind::solaris;
    std::vector<DuziPalette> palettes{DuziPalette::automatic, DuziPalette::dark, DuziPalette::light};
    if (!solaris) palettes.push_back(DuziPalette::metalV2);
    QStringList titles{"Auto", "Dark", "Light"};
    if (!solaris) titles << "Metal";
    Binding<int> palette{[editor, palettes] {
                             const DuziPalette now = editor->effectiveAppearance().palette;
                             for (std::size_t i = 0; i < palettes.size(); ++i)
                                 if (palettes[i] == now) return static_cast<int>(i);
                             return -1;
                         },
                         [editor, palettes](int i) {
                             if (i < 0 || static_cast<std::size_t>(i) >= palettes.size()) return;
                             const DuziPalette chosen = palettes[static_cast<std::size_t>(i)];
                             editor->editDuziAppearance([chosen](DuziAppearance& a) { a.palette = chosen; });
                         }};
    card->addRow(c.row("Light or dark", QString("Auto follows the desktop."), picker(c, titles, palette, "Light or dark")));
    setSearchAnchors(card, {sectionAnchorId("Look")});
    stack.add(card);
}

void addMaterialSection(DuziPageStack& stack, const DuziLookContext& c)
{
    DuziCard* card = c.card();
    card->setTour(std::string("surfaceCard"));
    card->setMinHeight(367);
    const DuziAppearance now = look(c);
    DuziLookEditor* editor = &c.editor;
    const std::vector<DuziMaterialChoice> options = materialOptions(now);
    QStringList titles;
    for (DuziMaterialChoice option : options) titles << sectionText(materialLabel(option));
    Binding<int> material{[editor, options] {
                              const DuziMaterialChoice read = readMaterial(editor->effectiveAppearance());
                              for (std::size_t i = 0; i < options.size(); ++i)
                                  if (options[i] == read) return static_cast<int>(i);
                              return -1;
                          },
                          [editor, options](int i) {
                              if (i < 0 || static_cast<std::size_t>(i) >= options.size()) return;
                              const DuziMaterialChoice chosen = options[static_cast<std::size_t>(i)];
                              editor->editDuziAppearance([chosen](DuziAppearance& a) { writeMaterial(a, chosen); });
                          }};
    // The picker stands under its title and spans the card, its segments sharing the width.
    DuziSegmentedPicker* madeOfPicker = picker(c, titles, material, "Made of");
    madeOfPicker->setFills(true);
    auto* across = new DuziSpanningControl(madeOfPicker, DuziSpanningControl::Fit::whole, 8);
    DuziRow* madeOf = c.row("Made of", QString("The surface the ring is made of."), across);
    card->addRow(madeOf);
    if (const DuziMaterialTransparency clear = materialTransparency(now); clear.shown) {
        card->addDivider();
        card->addRow(c.lookSlider(sectionText(clear.title), "How much shows through the material itself.", clear.field, 0, clear.upper, false,
                                  std::nullopt));
    }
    KitEnvironmentValues body;
    body.searchScope = "The body";
    card->addDivider();
    DuziRow* glass = c.lookSlider("Glass", "Clear to smoked.", &DuziAppearance::glass, 0, 1, false, std::nullopt);
    glass->setEnvironmentValues(body);
    card->addRow(glass);
    card->addDivider();
    DuziRow* opacity = c.lookSlider("Opacity", "The whole ring, fading out.", &DuziAppearance::opacity, 0.25, 1, false, std::nullopt);
    opacity->setEnvironmentValues(body);
    card->addRow(opacity);
    if (now.showsEdgeFade()) {
        card->addDivider();
        DuziRow* fade = c.lookSlider("Edge fade", "How far the edge dissolves.", &DuziAppearance::edgeFade, 0, 1, false, std::nullopt);
        fade->setEnvironmentValues(body);
        card->addRow(fade);
    }
    setSearchAnchors(card, {sectionAnchorId("Surface"), rowAnchorId("Liquid or frost transparency")});
    stack.add(card);
}

void addLayoutSection(DuziPageStack& stack, const DuziLookContext& c)
{
    DuziCard* card = c.card();
    card->setTour(std::string("layoutCard"));
    const DuziAppearance now = look(c);
    DuziLookEditor* editor = &c.editor;
    DuziSettingsController* controller = &c.editor.controller();
    KitEnvironmentValues bodyScope;
    bodyScope.searchScope = "The body";
    KitEnvironmentValues groupsScope;
    groupsScope.searchScope = "Groups";
    DuziRow* size = c.slider(
        "Size", "The ring itself.", [controller] { return controller->configuration().value().scale; },
        [controller](double v) { controller->editConfiguration([v](DuziConfiguration& cf) { cf.scale = v; }); }, 0.8, 2.2, true, 1.5);
    size->setEnvironmentValues(bodyScope);
    card->addRow(size);
    card->addDivider();
    card->addRow(c.lookSlider("Symbol and icon size", QString::fromStdString(std::string(DuziBrand::name) + " and fan symbols."), &DuziAppearance::symbolScale, 0.6, 1.6, true, 1.0));
    card->addDivider();
    DuziRow* gap = c.lookSlider("Group distance", "How far a fan stands off.", &DuziAppearance::groupGap, 0.4, 3.0, true, 1.0);
    gap->setEnvironmentValues(groupsScope);
    card->addRow(gap);
    card->addDivider();
    card->addRow(c.toggle(
        "Caption", QString("The name under the ring."), [controller] { return controller->configuration().value().showsLabels; },
        [controller](bool on) { controller->editConfiguration([on](DuziConfiguration& cf) { cf.showsLabels = on; }); }));
    if (DuziLayoutRules::showsNameEverySlot(now)) {
        card->addDivider();
        card->addRow(c.toggle(
            "Name every slot", QString("A name on every slot, not only the one you are on."),
            [editor] { return DuziLayoutRules::nameEverySlotOn(editor->effectiveAppearance()); },
            [editor](bool on) { editor->editDuziAppearance([on](DuziAppearance& a) { a.showsSlotLabels = on; }); }));
    }
    setSearchAnchors(card, {sectionAnchorId("Shape"), sectionAnchorId("Groups")});
    stack.add(card);
    const DuziLookContext context = c;
    addFineTune(stack, c, {"Made of the ring", "Group glass", "Name size", "Middle glass", "Middle size"},
                [context, now, editor, groupsScope](DuziCard& rows) {
                    KitEnvironmentValues middle;
                    middle.searchScope = "The middle";
                    DuziRow* match = context.toggle(
                        "Made of the ring", QString::fromUtf8("A group is drawn in the ring\u2019s own glass."),
                        [editor] { return editor->effectiveAppearance().groupMatchesDuzi; },
                        [editor](bool on) { editor->editDuziAppearance([on](DuziAppearance& a) { a.groupMatchesDuzi = on; }); });
                    match->setEnvironmentValues(groupsScope);
                    rows.addRow(match);
                    rows.addDivider();
                    DuziRow* glass = context.lookSlider("Group glass", "Clear to smoked. Only when a group is set apart.",
                                                        &DuziAppearance::groupGlass, 0, 1, false, std::nullopt);
                    glass->setEnvironmentValues(groupsScope);
                    const bool enabled = DuziLayoutRules::groupGlassEnabled(now);
                    glass->control()->setEnabled(enabled);
                    if (!enabled) {
                        auto* dim = new QGraphicsOpacityEffect(glass->control());
                        dim->setOpacity(0.45);
                        glass->control()->setGraphicsEffect(dim);
                    }
                    rows.addRow(glass);
                    rows.addDivider();
                    if (DuziLayoutRules::showsNameSize(now)) {
                        rows.addRow(context.lookSlider("Name size", "How big those names are.", &DuziAppearance::labelScale, 0.6, 2.0,
                                                       false, std::nullopt));
                        rows.addDivider();
                    }
                    if (DuziLayoutRules::showsMiddleGlass(now)) {
                        DuziRow* middleGlass = context.lookSlider("Middle glass", "Clear to smoked.", &DuziAppearance::centreGlass, 0,
                                                                  1, false, std::nullopt);
                        middleGlass->setEnvironmentValues(middle);
                        rows.addRow(middleGlass);
                        rows.addDivider();
                    }
                    DuziRow* middleSize = context.lookSlider("Middle size", "Disc and close button.", &DuziAppearance::centreSize,
                                                             0.55, 1.5, false, std::nullopt);
                    middleSize->setEnvironmentValues(middle);
                    rows.addRow(middleSize);
                });
}

void addHoverSection(DuziPageStack& stack, const DuziLookContext& c)
{
    DuziCard* card = c.card();
    card->setTour(std::string("lightCard"));
    KitEnvironmentValues scope;
    scope.searchScope = "Under the pointer";
    card->setEnvironmentValues(scope);
    const DuziAppearance now = look(c);
    DuziLookEditor* editor = &c.editor;
    const std::vector<DuziHoverLook> options = DuziHoverLookRules::options(now.theme);
    QStringList titles;
    for (DuziHoverLook option : options) titles << sectionText(pickerTitle(option));
    Binding<int> hover{[editor, options] {
                           const DuziHoverLook shown = DuziHoverLookRules::shown(editor->effectiveAppearance());
                           for (std::size_t i = 0; i < options.size(); ++i)
                               if (options[i] == shown) return static_cast<int>(i);
                           return -1;
                       },
                       [editor, options](int i) {
                           if (i < 0 || static_cast<std::size_t>(i) >= options.size()) return;
                           const DuziHoverLook chosen = options[static_cast<std::size_t>(i)];
                           editor->editDuziAppearance([chosen](DuziAppearance& a) { DuziHoverLookRules::selectHoverLook(a, chosen); });
                       }};
    DuziSegmentedPicker* hoverPicker = picker(c, titles, hover, "Hover look");
    hoverPicker->setCompact(true);
    card->addRow(c.row("Hover look", std::nullopt, hoverPicker, 130));
    card->addDivider();
    card->addRow(c.slider(
        "Light", "Lights the slot you aim at.", [editor] { return DuziHoverLookRules::light(editor->effectiveAppearance()); },
        [editor](double v) { editor->editDuziAppearance([v](DuziAppearance& a) { DuziHoverLookRules::setLight(a, v); }); }, 0, 1, false,
        0.6));
    card->addDivider();

    const DuziDesignPieces* pieces = c.pieces;
    std::function<bool()> systemIsDark = c.systemIsDark;
    auto model = [editor, pieces, systemIsDark] {
        DuziHoverColourModel m;
        m.appearance = editor->effectiveAppearance();
        const DuziColourScheme scheme = systemIsDark() ? DuziColourScheme::dark : DuziColourScheme::light;
        const DuziAppearance a = m.appearance;
        if (pieces) {
            m.designOwn = highlightColour(a, scheme, *pieces);
            m.choiceColour = [a, scheme, pieces](DuziGlowColour choice) { return glowChoiceColour(a, choice, scheme, *pieces); };
        } else {
            m.designOwn = colourFromHex("#0A84FF");
            m.choiceColour = [a](DuziGlowColour choice) {
                if (choice == DuziGlowColour::custom) return colourFromHex(a.glowCustom);
                const std::optional<DuziTint> own = tint(choice);
                return own && color(*own) ? *color(*own) : Rgba{1, 1, 1, 1};
            };
        }
        return m;
    };
    auto apply = [editor](const std::vector<DuziHoverLookRules::Change>& changes) {
        for (const auto& change : changes) editor->editDuziAppearance(change);
    };
    DuziHoverColourActions actions;
    actions.onPreset = [apply](DuziGlowColour colour) { apply(DuziHoverLookRules::presetChosen(colour)); };
    actions.onCustom = [apply, editor](const std::string& code) {
        apply(DuziHoverLookRules::customChosen(editor->effectiveAppearance(), code));
    };
    actions.onDefault = [apply, editor] { apply(DuziHoverLookRules::defaultChosen(editor->effectiveAppearance())); };
    actions.onPrismHue = [apply](double hue) { apply(DuziHoverLookRules::prismHueChosen(hue)); };
    auto* colour = new DuziHoverColourControl(
        model(),
        {DuziGlowColour::blue, DuziGlowColour::white, DuziGlowColour::purple, DuziGlowColour::pink, DuziGlowColour::red,
         DuziGlowColour::orange, DuziGlowColour::yellow, DuziGlowColour::green, DuziGlowColour::teal},
        std::move(actions));
    c.onRefresh([colour = QPointer(colour), model] {
        if (colour) colour->setModel(model());
    });
    card->addRow(c.row("Light colour", QString("The design's own, or pick one."), colour, 130));
    setSearchAnchors(card, {sectionAnchorId("Light")});
    stack.add(card);
    const DuziLookContext context = c;
    addFineTune(stack, c, {"Light size", "Light spread"}, [context, editor, scope](DuziCard& rows) {
        DuziRow* size = context.slider(
            "Light size", "How far the light reaches.", [editor] { return editor->effectiveAppearance().glowSize; },
            [editor](double v) { editor->editDuziAppearance([v](DuziAppearance& a) { DuziHoverLookRules::setLightSize(a, v); }); }, 0.2,
            2.5, true, std::nullopt);
        size->setEnvironmentValues(scope);
        rows.addRow(size);
        rows.addDivider();
        DuziRow* spread =
            context.lookSlider("Light spread", "Tight pool to wide haze.", &DuziAppearance::glowSpread, 0, 1, false, std::nullopt);
        spread->setEnvironmentValues(scope);
        rows.addRow(spread);
    });

    // The colours of the designs that have their own.
    const std::vector<DuziDesignColourRow> designRows = DuziDesignColourRow::rowsFor(now.theme);
    if (designRows.empty()) return;
    DuziCard* colours = c.card();
    for (std::size_t i = 0; i < designRows.size(); ++i) {
        const DuziDesignColourRow row = designRows[i];
        auto* control = new KitWidget;
        auto* line = new QHBoxLayout(control);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(static_cast<int>(toPixels(10)));
        auto* reset = new VDButton(VDButton::Style::quiet, "Reset");
        reset->setAccessibleName("Reset");
        // At the design's own colour the button is gone but keeps its place, so the swatch stays put.
        QSizePolicy keepsPlace = reset->sizePolicy();
        keepsPlace.setRetainSizeWhenHidden(true);
        reset->setSizePolicy(keepsPlace);
        reset->setAction([editor, row] {
            editor->editDuziAppearance([row](DuziAppearance& a) { a.*(row.field) = std::string(row.designColour); });
        });
        auto* swatch = new DuziColorSwatch(colourFromHex(now.*(row.field)), [editor, row](Rgba picked) {
            editor->editDuziAppearance([row, picked](DuziAppearance& a) { a.*(row.field) = hexColour(picked); });
        });
        line->addWidget(reset);
        line->addWidget(swatch);
        control->setAccessibleName(sectionText(row.title));
        auto refresh = [editor, row, reset = QPointer(reset), swatch = QPointer(swatch)] {
            if (!reset || !swatch) return;
            const DuziAppearance a = editor->effectiveAppearance();
            const bool atOwn = row.atDesignColour(a);
            reset->setVisible(!atOwn);
            swatch->setColor(colourFromHex(a.*(row.field)));
        };
        refresh();
        c.onRefresh(refresh);
        control->setFixedSize(reset->sizeHint().width() + static_cast<int>(toPixels(10)) + swatch->sizeHint().width(),
                              std::max(reset->sizeHint().height(), swatch->sizeHint().height()));
        if (i > 0) colours->addDivider();
        colours->addRow(c.row(sectionText(row.title), sectionText(row.caption), control));
    }
    stack.add(colours);
}

void addAnimationSection(DuziPageStack& stack, const DuziLookContext& c)
{
    DuziCard* card = c.card();
    card->setTour(std::string("duziAnimationCard"));
    card->setMinHeight(415);
    const DuziAppearance now = look(c);
    const DuziThemeKind design = now.theme;
    DuziLookEditor* editor = &c.editor;
    DuziSettingsController* controller = &c.editor.controller();
    const DuziConfiguration& configuration = controller->configuration().value();
    const bool motion = configuration.motion.enabled;
    const DuziDesignTuning tuning = configuration.motion.tuning(design);
    const bool usable = DuziOpeningTuning::controlsEnabled(motion, tuning.isOn);

    auto* header = new DuziOpeningHeader(c, design, usable);
    auto edit = [controller, editor, design](std::function<void(DuziDesignTuning&)> change) {
        controller->editConfiguration([&](DuziConfiguration& cf) {
            DuziDesignTuning t = cf.motion.tuning(design);
            change(t);
            cf.motion.setTuning(t, design);
        });
        editor->replayPreview(DuziReplayKind::open, DuziLookEditor::kTuningReplayDelay);
    };
    auto read = [controller, design](double DuziDesignTuning::*field) {
        return [controller, design, field] { return controller->configuration().value().motion.tuning(design).*field; };
    };
    stack.add(header, [header](double width) { return header->heightFor(width); });

    DuziRow* animate = c.toggle(
        "Animate this ring", sectionText(DuziOpeningTuning::switchCaption(motion, design)),
        [controller, design] { return controller->configuration().value().motion.tuning(design).isOn; },
        [edit](bool on) { edit([on](DuziDesignTuning& t) { t.isOn = on; }); });
    animate->control()->setEnabled(DuziOpeningTuning::switchEnabled(motion));
    card->addRow(animate);
    card->addDivider();
    DuziRow* speed = c.slider(
        "Speed", "Slow motion to lightning.",
        [controller, design] { return DuziOpeningTuning::speedOf(controller->configuration().value().motion.tuning(design).length); },
        [edit](double v) { edit([v](DuziDesignTuning& t) { t.length = DuziOpeningTuning::lengthOf(v); }); }, 0.4, 3.0, true, 1.0);
    speed->control()->setEnabled(usable);
    card->addRow(speed);
    card->addDivider();
    DuziRow* layers = c.slider("Layers", "Layer by layer.", read(&DuziDesignTuning::stagger),
                               [edit](double v) { edit([v](DuziDesignTuning& t) { t.stagger = v; }); }, 0, 2.0, true, 1.0);
    layers->control()->setEnabled(usable);
    card->addRow(layers);
    card->addDivider();
    DuziRow* overshoot = c.slider("Overshoot", "Settling into place.", read(&DuziDesignTuning::overshoot),
                                  [edit](double v) { edit([v](DuziDesignTuning& t) { t.overshoot = v; }); }, 0, 1.6, true, 1.0);
    overshoot->control()->setEnabled(usable);
    card->addRow(overshoot);
    setSearchAnchors(card, {sectionAnchorId("Animation")});
    stack.add(card);
}

} // namespace vorn
