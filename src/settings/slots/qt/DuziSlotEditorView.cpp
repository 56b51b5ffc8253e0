#include "settings/slots/qt/DuziSlotEditorView.h"

#include "model/DuziSlotTitle.h"
#include "kit/ContentScale.h"
#include "kit/qt/DuziEditField.h"
#include "kit/qt/DuziGlassMenu.h"
#include "kit/qt/DuziKitDivider.h"
#include "kit/qt/DuziKitLabel.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/VDButton.h"
#include "settings/slots/qt/DuziGroupSlotView.h"
#include "settings/slots/qt/DuziSlotControls.h"

#include <QLineEdit>

namespace vorn {

namespace {

QString editorText(const std::string& text) { return QString::fromStdString(text); }

constexpr double kFieldWidth = 200;

} // namespace

DuziSlotEditorView::DuziSlotEditorView(DuziSlotEditorServices& services, DuziSlotViewHosts& hosts, Uuid groupID,
                                       DuziSlotIndex index, DuziAction action, std::string position, bool isFanItem,
                                       std::function<void()> onDone, QWidget* parent)
    : DuziSlotColumn(parent), services_(services), hosts_(hosts),
      model_(std::make_unique<DuziSlotEditor>(services, groupID, index, std::move(action), std::move(position), isFanItem,
                                              std::move(onDone)))
{
    model_->onStateChange = [this] {
        if (slotFormRows(model_->liveAction(), model_->isFanItem(), !model_->appSuggestions().empty()) != rows_) rebuild();
        else update(model_->liveAction());
    };
    configuration_ = services_.controller.configuration().subscribe([this](const DuziConfiguration&) { refresh(); });
    rebuild();
    model_->loadSuggestions();
}

DuziSlotEditorView::~DuziSlotEditorView()
{
    model_->onStateChange = nullptr;
}

void DuziSlotEditorView::hideEvent(QHideEvent* event)
{
    DuziSlotColumn::hideEvent(event);
    // Leaving the screen ends a recording, so keys reach the window again.
    model_->stopKeyRecording();
}

void DuziSlotEditorView::refresh()
{
    if (rebuilding_) return;
    model_->loadSuggestions();
    const DuziAction live = model_->liveAction();
    if (slotFormRows(live, model_->isFanItem(), !model_->appSuggestions().empty()) != rows_) {
        rebuild();
        return;
    }
    update(live);
}

QWidget* DuziSlotEditorView::row(const QString& title, QWidget* control, std::optional<QString> caption)
{
    auto* r = new DuziRow(title, std::move(caption), control, this);
    r->setMinWrappedWords(240);
    return r;
}

DuziEditField* DuziSlotEditorView::field(const char* placeholder, std::function<void(const std::string&)> write,
                                         std::function<std::string()> read)
{
    auto* f = new DuziEditField({std::move(read), std::move(write)}, {QString::fromUtf8(placeholder), 12.5, 400, 30, false});
    DuziSlotEditor* model = model_.get();
    f->setOnEditingEnded([model] { model->endTyping(); });
    // Return ends the typing as well, and goes on to the window.
    QObject::connect(f->lineEdit(), &QLineEdit::returnPressed, f, [model] { model->endTyping(); });
    return f;
}

void DuziSlotEditorView::rebuild()
{
    rebuilding_ = true;
    clear();
    typeMenu_ = nullptr;
    typePill_ = nullptr;
    targetName_ = nullptr;
    chooseButton_ = nullptr;
    linkField_ = textField_ = labelField_ = nullptr;
    textCounter_ = menuCaption_ = nullptr;
    keysButton_ = emptyButton_ = nullptr;
    group_ = nullptr;
    hosted_.clear();

    DuziSlotEditor* model = model_.get();
    const DuziAction live = model->liveAction();
    rows_ = slotFormRows(live, model->isFanItem(), !model->appSuggestions().empty());
    DuziSlotEdit edit = [model](const std::function<void(DuziAction&)>& change) { model->updateSlot(change); };
    const DuziConfiguration& configuration = services_.controller.configuration().value();

    for (DuziSlotFormRow which : rows_) {
        switch (which) {
        case DuziSlotFormRow::type: {
            typePill_ = new DuziMenuPill(editorText(std::string(title(live.kind))));
            typeMenu_ = new DuziGlassMenu(
                hosts_.prompts,
                [model] {
                    return kindMenuItems(model->liveAction().kind, [model](DuziActionKind kind) { model->changeKind(kind); });
                },
                typePill_, hosts_.promptSpace);
            typeMenu_->setAccessibleName(QStringLiteral("Type"));
            add(row(QStringLiteral("Type"), typeMenu_));
            break;
        }
        case DuziSlotFormRow::suggestions: {
            addDivider();
            const auto app = model->suggestionsAppAssignment();
            auto* menu = new DuziGlassMenu(
                hosts_.prompts,
                [model] {
                    return suggestionMenuItems(model->appSuggestions(),
                                               [model](const DuziPresetCommand& command) { model->applySuggestion(command); });
                },
                new DuziMenuPill(QStringLiteral("Choose a command")), hosts_.promptSpace);
            add(row(editorText(DuziSlotFormTexts::suggestionsRowTitle(app ? app->name : std::string())), menu));
            break;
        }
        case DuziSlotFormRow::target: {
            addDivider();
            targetName_ = new DuziKitLabel(editorText(DuziSlotFormTexts::targetName(live.target)), shownAs(12.5), 400, 178, 106);
            targetName_->setMaximumContentWidth(180);
            chooseButton_ = new VDButton(VDButton::Style::pill, QStringLiteral("Choose…"));
            chooseButton_->setAccessibleName(QStringLiteral("Choose…"));
            chooseButton_->setAction([model] { model->chooseSlotTarget(); });
            add(row(editorText(DuziSlotFormTexts::targetRowTitle(live.kind)), new DuziSlotControlStrip({targetName_, chooseButton_}, 10)));
            break;
        }
        case DuziSlotFormRow::link: {
            addDivider();
            linkField_ = field(
                DuziSlotFormTexts::linkPlaceholder, [model](const std::string& text) { model->typeTarget(text); },
                [model] { return model->liveAction().target; });
            linkField_->setAccessibleName(QStringLiteral("Link"));
            add(row(QStringLiteral("Link"), new DuziSlotFixedWidth(linkField_, kFieldWidth)));
            break;
        }
        case DuziSlotFormRow::menuCommand: {
            addDivider();
            add(row(QStringLiteral("Runs the menu command"), new DuziSlotControlStrip({}, 0),
                    editorText(DuziSlotFormTexts::menuCommandCaption(live))));
            addDivider();
            break;
        }
        case DuziSlotFormRow::keys: {
            if (!live.smart) addDivider();
            keysButton_ = new VDButton(VDButton::Style::pill,
                                       editorText(DuziSlotFormTexts::keysButtonTitle(live, model->isRecordingKeys())));
            keysButton_->setAccessibleName(QStringLiteral("Keys"));
            keysButton_->setAction([model] { model->toggleKeyRecording(); });
            add(row(editorText(DuziSlotFormTexts::keysRowTitle(live)), keysButton_));
            break;
        }
        case DuziSlotFormRow::runEditor: {
            addDivider();
            if (hosts_.runEditor) {
                DuziHostedSlotComponent component = hosts_.runEditor(live, edit, this);
                if (component.widget) {
                    add(component.widget);
                    hosted_.push_back(std::move(component));
                }
            }
            break;
        }
        case DuziSlotFormRow::groupSection: {
            group_ = new DuziGroupSlotView(services_, hosts_, model->groupID(), [model] { return model->liveAction(); }, edit);
            add(group_);
            break;
        }
        case DuziSlotFormRow::textSection: {
            auto* column = new DuziSlotColumn;
            textField_ = field(
                DuziSlotFormTexts::textPlaceholder, [model](const std::string& text) { model->typeText(text); },
                [model] { return model->liveAction().target; });
            textField_->setAccessibleName(QStringLiteral("Text"));
            textCounter_ = new DuziKitLabel(editorText(DuziSlotFormTexts::textCounter(live.target)), shownAs(11), 400, 140, 140);
            textCounter_->setMonospaced(true);
            textCounter_->setAlignment(Qt::AlignRight);
            column->add(textField_, 0, 8);
            column->add(textCounter_);
            add(column, 10, 10);
            break;
        }
        case DuziSlotFormRow::cleanKeyboardNote:
        case DuziSlotFormRow::lockScreenNote: {
            auto* note = new DuziKitLabel(which == DuziSlotFormRow::cleanKeyboardNote
                                              ? QString::fromUtf8(DuziSlotFormTexts::cleanKeyboardNote)
                                              : QString::fromUtf8(DuziSlotFormTexts::lockScreenNote),
                                          shownAs(11), 400, 178, 106);
            note->setWraps(true);
            add(note, 10, 10);
            break;
        }
        case DuziSlotFormRow::label: {
            labelField_ = field(
                "", [model](const std::string& text) { model->typeTitle(text); },
                [model] { return model->liveAction().title; });
            labelField_->lineEdit()->setPlaceholderText(editorText(displayTitle(live, configuration)));
            labelField_->setAccessibleName(QStringLiteral("Label"));
            add(row(QStringLiteral("Label"), new DuziSlotFixedWidth(labelField_, kFieldWidth)));
            break;
        }
        case DuziSlotFormRow::icon: {
            if (!hosts_.iconChooser) break;
            addDivider();
            DuziHostedSlotComponent component = hosts_.iconChooser(live, configuration, edit, this);
            if (component.widget) {
                add(component.widget);
                hosted_.push_back(std::move(component));
            }
            break;
        }
        case DuziSlotFormRow::iconColour: {
            if (!hosts_.iconColourRow) break;
            DuziHostedSlotComponent component = hosts_.iconColourRow(live, configuration, edit, this);
            if (component.widget) {
                add(component.widget);
                hosted_.push_back(std::move(component));
            }
            break;
        }
        case DuziSlotFormRow::symbolColour: {
            if (!hosts_.tintPicker) break; // the tint picker is plugged in by its own subsystem
            DuziTintPickerRequest request;
            request.selection = live.tint;
            request.customColour = live.tintCustom;
            request.onSelect = [model](DuziTint tint) { model->updateSlot([tint](DuziAction& slot) { slot.tint = tint; }); };
            request.onCustomColourChange = [model](const std::string& colour) {
                model->updateSlot([colour](DuziAction& slot) { slot.tintCustom = colour; });
            };
            if (QWidget* picker = hosts_.tintPicker(request, nullptr)) {
                addDivider();
                auto* r = new DuziRow(QStringLiteral("Symbol colour"), std::nullopt, picker, this);
                r->setInline(true);
                r->setMinWrappedWords(240);
                add(r);
            }
            break;
        }
        case DuziSlotFormRow::emptySlot: {
            addDivider();
            emptyButton_ = new VDButton(VDButton::Style::pill, QStringLiteral("Empty"));
            emptyButton_->setAccessibleName(QStringLiteral("Empty this slot"));
            emptyButton_->setAction([model] { model->emptySlot(); });
            add(row(QStringLiteral("Empty this slot"), emptyButton_));
            break;
        }
        }
    }
    rebuilding_ = false;
    place();
    updateGeometry();
    if (auto* parentColumn = dynamic_cast<DuziSlotColumn*>(parentWidget())) parentColumn->place();
}

void DuziSlotEditorView::update(const DuziAction& live)
{
    const DuziConfiguration& configuration = services_.controller.configuration().value();
    if (typePill_) typePill_->setText(editorText(std::string(title(live.kind))));
    if (targetName_) targetName_->setText(editorText(DuziSlotFormTexts::targetName(live.target)));
    if (linkField_) linkField_->refresh();
    if (textField_) textField_->refresh();
    if (textCounter_) textCounter_->setText(editorText(DuziSlotFormTexts::textCounter(live.target)));
    if (keysButton_) keysButton_->setTitle(editorText(DuziSlotFormTexts::keysButtonTitle(live, model_->isRecordingKeys())));
    if (labelField_) {
        labelField_->refresh();
        labelField_->lineEdit()->setPlaceholderText(editorText(displayTitle(live, configuration)));
    }
    for (const auto& component : hosted_)
        if (component.setLive) component.setLive(live, configuration);
    if (group_) group_->refresh();
    // The kit's widgets carry no meta-object of their own, so rows are told apart by their C++ type.
    for (QObject* child : children())
        if (auto* r = dynamic_cast<DuziRow*>(child); r && !r->isHidden()) r->relayoutControl();
    place();
}

std::vector<QString> DuziSlotEditorView::rowTitles() const
{
    std::vector<QString> titles;
    for (QObject* child : children())
        if (auto* r = dynamic_cast<DuziRow*>(child); r && !r->isHidden()) titles.push_back(r->title());
    return titles;
}

} // namespace vorn
