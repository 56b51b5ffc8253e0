#include "program/SlotEditorWiring.h"

#include "actions/DuziApprovals.h"
#include "actions/DuziOpenConcern.h"
#include "actions/qt/DuziActionRunEditorView.h"
#include "actions/qt/DuziMimeFileTypes.h"
#include "app/DuziController.h"
#include "apprings/menus/DuziMenuCommandService.h"
#include "apprings/presets/DuziButtonPlanner.h"
#include "icons/qt/DuziIconChooserView.h"
#include "icons/qt/DuziIconColourRowView.h"
#include "icons/qt/DuziGeneratedIconSheetView.h"
#include "model/DuziConfigurationStructure.h"
#include "model/DuziGroupSlots.h"
#include "platform/DesktopAppIndex.h"
#include "platform/x11/X11ModifierMap.h"
#include "program/ProgramPlatform.h"
#include "program/SettingsComponentsWiring.h"
#include "program/SettingsControllerAdapter.h"
#include "program/SettingsWindowWiring.h"
#include "settings/colour/qt/DuziTintPicker.h"
#include "settings/general/qt/DuziQtFileChooser.h"
#include "settings/preview/DuziRingPageColumns.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"
#include "settings/recording/qt/DuziQtKeyEventMonitors.h"
#include "settings/root/qt/DuziSettingsHostedViews.h"
#include "settings/slots/DuziSlotEditorServices.h"
#include "settings/slots/DuziSuggestionLoader.h"
#include "settings/slots/qt/DuziSlotCardView.h"
#include "settings/slots/qt/DuziSymbolButton.h"

#include <QGuiApplication>

#include <filesystem>

namespace vorn {

namespace {

// The applications folder the app chooser starts in: the first of the desktop's that exists.
std::string applicationsFolder()
{
    const auto folders = DesktopAppIndex::standardFolders();
    for (const auto& folder : folders) {
        std::error_code ignored;
        if (std::filesystem::is_directory(folder, ignored)) return folder.string();
    }
    return folders.empty() ? std::string() : folders.front().string();
}

// The X state of a key event through the server's modifier map, when Qt runs on X.
DuziQtKeyEventMonitors::ModifiersOfXState modifierTranslation()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) return {};
    const X11ModifierMap map = X11ModifierMap::read(x11->display());
    return [map](std::uint32_t state) { return map.toMac(state); };
}

// The card's place in words: the layer when the ring has more than one, then the clock position.
std::string slotPosition(DuziSettingsView& view, const DuziGroup& ring, DuziSlotIndex index)
{
    const double angle = DuziRingPageColumns::slotAngle(ring, view.controller().configuration().value(),
                                                        view.effectiveAppearance(), index);
    return DuziRingPageColumns::clockPosition(ring, angle, index);
}

// A hosted component whose widget takes the live slot through `setLive`.
template <class View>
DuziHostedSlotComponent hostedComponent(View* view)
{
    QPointer<View> guard(view);
    return {view, [guard](const DuziAction& live, const DuziConfiguration&) {
                if (guard) guard->setLive(live);
            }};
}

} // namespace

SlotEditorWiring::SlotEditorWiring(SettingsWindowWiring& window, ProgramPlatform& platform, DuziApprovals& approvals,
                                   DuziMenuCommandService* menus, std::string home)
    : window_(window), platform_(platform), approvals_(approvals), menus_(menus), home_(std::move(home))
{
    window_.hostedViews().add(DuziHostedView::slotCard,
                              [this](const DuziHostedContext& context) { return makeCard(context); });
    window_.hostedViews().add(DuziHostedView::symbolPicker,
                              [this](const DuziHostedContext& context) { return makeSymbolPicker(context); });
}

SlotEditorWiring::~SlotEditorWiring()
{
    suggestions_.waitUntilIdle();
}

DuziSlotEditorServices& SlotEditorWiring::services()
{
    if (services_) return *services_;
    monitors_ = std::make_unique<DuziQtKeyEventMonitors>(modifierTranslation());
    services_ = std::make_unique<DuziSlotEditorServices>(DuziSlotEditorServices{
        window_.controllerAdapter(), approvals_, DuziActionEngine::trustedAppFolders(home_), nullptr, monitors_.get(),
        applicationsFolder(), {}, {}, {}});
    services_->fileTypes = sharedMimeTypes;
    SettingsControllerAdapter* adapter = &window_.controllerAdapter();
    services_->suggestionsApp = [adapter]() -> std::optional<DuziSuggestionsApp> {
        DuziController& controller = adapter->controller();
        const auto profile = controller.editingProfileID.value();
        if (!profile) return std::nullopt;
        const auto assignments = controller.appProfiles.value().assignmentsOfProfile(*profile);
        if (assignments.empty()) return std::nullopt;
        return DuziSuggestionsApp{assignments.front().bundleID, assignments.front().name};
    };
    DuziMenuCommandService* menus = menus_;
    services_->loadSuggestions =
        duziSuggestionLoader(suggestions_, platform_.scheduler(), [menus](const std::string& bundleID) {
            return appCommandSuggestions(bundleID, [menus](const std::string& id) {
                return menus ? menus->runningAppMenuCommands(id) : std::vector<DuziDiscoveredCommand>{};
            });
        });
    return *services_;
}

QWidget* SlotEditorWiring::makeCard(const DuziHostedContext& context)
{
    DuziSettingsView& view = context.view;
    const auto index = view.selectedSlot();
    const DuziGroup ring = view.selectedDuzi();
    const DuziAction* slot = index ? action(ring, *index) : nullptr;
    if (!slot) return nullptr;
    DuziSettingsWindow* settingsWindow = window_.window();
    DuziSettingsWindowController* open = settingsWindow ? settingsWindow->current() : nullptr;
    if (!open) return nullptr;

    DuziSlotEditorServices& shared = services();
    // One opening's open panel and prompts: the card holds them for as long as it lives.
    struct Opening {
        DuziQtFileChooser chooser;
        DuziSlotEditorServices services;
        DuziSlotViewHosts hosts;
    };
    DuziPromptCenter& prompts = open->prompts();
    QWidget* windowWidget = open->window();
    auto opening = std::make_shared<Opening>(Opening{DuziQtFileChooser(windowWidget), shared,
                                                     DuziSlotViewHosts{prompts, windowWidget, {}, {}, {}, {}, {}}});
    opening->services.chooser = &opening->chooser;
    opening->services.inform = [&prompts](const std::string& title, const std::string& message) {
        prompts.inform(title, message);
    };
    opening->hosts.presentPopout = [&view](std::optional<std::pair<std::string, DuziPopoutFactory>> request) {
        if (!request) {
            view.modal().presentPopout(std::nullopt);
            return;
        }
        view.modal().presentPopout(DuziPopoutRequest{request->first, request->second});
    };
    DuziController& controller = window_.controllerAdapter().controller();
    DuziApprovals& approvals = approvals_;
    Workspace& workspace = platform_.workspace();
    const std::string home = home_;
    Scheduler& main = platform_.scheduler();
    opening->hosts.scheduler = &main;
    opening->hosts.runEditor = [&controller, &approvals, &workspace, home, &main, &prompts,
                                windowWidget](const DuziAction& live, DuziSlotEdit edit, QWidget* parent) {
        auto* editor = new DuziActionRunEditorView(
            live, edit, SettingsComponentsWiring::runEditorServices(controller, approvals, main, workspace, home), prompts,
            windowWidget, parent);
        QPointer<DuziActionRunEditorView> guard(editor);
        return DuziHostedSlotComponent{editor, [guard](const DuziAction& slot, const DuziConfiguration&) {
                                           if (guard) guard->setSlot(slot);
                                       }};
    };
    auto presentIconPopout = [&view](std::optional<DuziIconPopout> popout) {
        if (!popout) {
            view.modal().presentPopout(std::nullopt);
            return;
        }
        if (auto* pick = std::get_if<DuziSymbolPickRequest>(&popout->content)) {
            view.modal().presentPopout(
                DuziPopoutRequest{popout->id, symbolPickerPopout(pick->selection, pick->onPick, pick->onClose, &view.scheduler())});
        } else if (auto* sheet = std::get_if<DuziGeneratedSheetRequest>(&popout->content)) {
            const DuziGeneratedSheetRequest request = *sheet;
            view.modal().presentPopout(DuziPopoutRequest{popout->id, DuziPopoutFactory([request](QWidget* parent) -> QWidget* {
                                                             return new DuziGeneratedIconSheetView(request.path, request.name,
                                                                                                   request.current,
                                                                                                   request.callbacks, parent);
                                                         })});
        }
    };
    opening->hosts.iconChooser = [&prompts, windowWidget, presentIconPopout](
                                     const DuziAction& live, const DuziConfiguration& configuration, DuziSlotEdit edit,
                                     QWidget* parent) {
        return hostedComponent(new DuziIconChooserView(
            live, configuration, edit, SettingsComponentsWiring::iconChooserServices(prompts, windowWidget, presentIconPopout),
            true, false, parent));
    };
    opening->hosts.iconColourRow = [](const DuziAction& live, const DuziConfiguration& configuration, DuziSlotEdit edit,
                                      QWidget* parent) {
        return hostedComponent(new DuziIconColourRowView(live, configuration, edit, parent));
    };

    opening->hosts.tintPicker = [](const DuziTintPickerRequest& request, QWidget* parent) -> QWidget* {
        DuziTintPickerModel model;
        model.selection = request.selection;
        model.customColor = request.customColour;
        model.defaultTint = request.defaultTint;
        model.onSelect = request.onSelect;
        model.onCustomColorChange = request.onCustomColourChange;
        return new DuziTintPicker(std::move(model), parent);
    };

    const Uuid ringID = ring.id;
    auto* card = new DuziSlotCardView(opening->services, opening->hosts, ringID, *index, *slot,
                                      slotPosition(view, ring, *index), [&view] { view.selectSlot(std::nullopt); },
                                      context.parent);
    QObject::connect(card, &QObject::destroyed, [opening] {});
    return card;
}

QWidget* SlotEditorWiring::makeSymbolPicker(const DuziHostedContext& context)
{
    DuziSettingsView& view = context.view;
    const DuziGroup ring = view.selectedDuzi();
    const Uuid ringID = ring.id;
    auto close = context.close ? context.close : [&view] { view.modal().presentPopout(std::nullopt); };
    DuziSettingsController& controller = view.controller();
    const DuziPopoutFactory factory = symbolPickerPopout(
        ring.symbol,
        [&controller, ringID](const std::string& symbol) {
            controller.editConfiguration([&](DuziConfiguration& configuration) { setSymbol(configuration, symbol, ringID); });
        },
        close, &view.scheduler());
    return factory(context.parent);
}

} // namespace vorn
