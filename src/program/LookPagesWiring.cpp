/*
 * Registers two page builders with the settings window's hosted views: the look controls and the
 * Effects page. Each builder runs when the window asks for its page and returns a new widget made
 * from the context it is given. Look columns built for the same settings view share one editor,
 * whose edits, reset, sound preview and replay run through callbacks.
 */
#include "program/LookPagesWiring.h"

#include "app/DuziController.h"
#include "platform/SystemAppearance.h"
#include "program/ProgramPlatform.h"
#include "program/SettingsWindowWiring.h"
#include "settings/look/qt/DuziEffectsPageView.h"
#include "settings/look/qt/DuziLookColumn.h"
#include "settings/qt/DuziSettingsWindowController.h"
#include "settings/root/qt/DuziSettingsHostedViews.h"

namespace vorn {

LookPagesWiring::LookPagesWiring(SettingsWindowWiring& window, ProgramPlatform& platform, DuziSoundBank& bank)
    : window_(window), platform_(platform), previewer_(bank)
{
    window_.hostedViews().add(DuziHostedView::lookControls, [this](const DuziHostedContext& context) -> QWidget* {
        DuziSettingsView& view = context.view;
        std::shared_ptr<DuziLookEditor> editor = editorFor(view);
        // The context refers to the editor by plain reference, so the owner set next is what keeps
        // it alive; this class holds only a weak pointer.
        DuziLookContext look{*editor, view, &view.jump(), &view.glow(), &pieces_};
        look.owner = editor;
        look.systemIsDark = [this] {
            SystemAppearance* desktop = platform_.systemAppearance();
            // With no desktop appearance to ask, the look counts as dark here and motion is not
            // reduced below.
            return desktop ? desktop->dark().value() : true;
        };
        look.reduceMotion = [this] {
            SystemAppearance* desktop = platform_.systemAppearance();
            return desktop && desktop->reduceMotion().value();
        };
        // Sub-tabs are numbered one above the column's own index: sub-tab 1 builds column 0.
        return new DuziLookColumn(std::move(look), context.subTab - 1, context.parent);
    });
    window_.hostedViews().add(DuziHostedView::effectsPage, [this](const DuziHostedContext& context) -> QWidget* {
        DuziSettingsView& view = context.view;
        SettingsWindowWiring* windowWiring = &window_;
        auto sounds = [windowWiring, &view](QWidget* parent) -> QWidget* {
            DuziHostedContext inner{view, parent, 1, [&view] { view.modal().dismissAll(); }};
            return windowWiring->hostedViews().make(DuziHostedView::soundsBlock, inner, view.log());
        };
        return new DuziEffectsPageView(view.controller(), context.subTab, sounds, &view.jump(), &view.glow(), context.parent);
    });
}

// The stored view pointer is only compared, and only while the editor still lives. A different
// view, or an expired editor, gets a new one.
std::shared_ptr<DuziLookEditor> LookPagesWiring::editorFor(DuziSettingsView& view)
{
    // One editor per window opening: it holds that opening's root view and pending replay.
    if (std::shared_ptr<DuziLookEditor> shown = editor_.lock(); shown && editorView_ == &view) return shown;
    editorView_ = &view;
    DuziSettingsView* root = &view;
    auto editor = std::make_shared<DuziLookEditor>(DuziLookServices{
        view.controller(), view.scheduler(), [root] { return root->selectedDuzi(); }, [root] { root->selectSlot(std::nullopt); },
        [this](const DuziSettingsController::Edit& edit) { window_.controllerAdapter().controller().editRingsWithUndo(edit); },
        [this] { window_.controllerAdapter().controller().resetLook(); },
        [this](DuziThemeKind voice, double volume) { previewer_.preview(DuziSoundEvent::select, voice, volume); },
        [root](const DuziReplay& replay) { root->setDuziReplay(replay); }});
    editor_ = editor;
    return editor;
}

} // namespace vorn
