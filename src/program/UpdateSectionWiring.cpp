#include "program/UpdateSectionWiring.h"

#include "platform/SystemAppearance.h"
#include "program/ProgramPlatform.h"
#include "program/SettingsWindowWiring.h"
#include "program/UpdaterWiring.h"
#include "settings/root/DuziModalLayer.h"
#include "settings/root/DuziSettingsView.h"
#include "settings/root/qt/DuziSettingsHostedViews.h"
#include "updates/DuziAppVersion.h"
#include "updates/qt/DuziUpdateSection.h"
#include "updates/qt/DuziWhatsNewSheet.h"

namespace vorn {

namespace {

DuziWhatsNewRequest requestOf(DuziWhatsNewAsk ask)
{
    DuziWhatsNewRequest request;
    request.version = std::move(ask.version);
    switch (ask.kind) {
    case DuziWhatsNewKind::afterUpdate: request.context.kind = DuziWhatsNewContext::Kind::afterUpdate; break;
    case DuziWhatsNewKind::available: request.context.kind = DuziWhatsNewContext::Kind::available; break;
    case DuziWhatsNewKind::installed: request.context.kind = DuziWhatsNewContext::Kind::installed; break;
    }
    request.context.from = ask.from;
    request.fromVersion = std::move(ask.from);
    request.onUpdate = std::move(ask.onUpdate);
    return request;
}

DuziWhatsNewAsk askOf(const DuziWhatsNewRequest& request)
{
    DuziWhatsNewAsk ask;
    ask.version = request.version;
    switch (request.context.kind) {
    case DuziWhatsNewContext::Kind::afterUpdate: ask.kind = DuziWhatsNewKind::afterUpdate; break;
    case DuziWhatsNewContext::Kind::available: ask.kind = DuziWhatsNewKind::available; break;
    case DuziWhatsNewContext::Kind::installed: ask.kind = DuziWhatsNewKind::installed; break;
    }
    // The sheet reads the situation's own copy of the version before the update.
    ask.from = request.context.from;
    ask.onUpdate = request.onUpdate;
    return ask;
}

} // namespace

UpdateSectionWiring::UpdateSectionWiring(ProgramPlatform& platform, UpdaterWiring& updates, SettingsWindowWiring& settingsWindow,
                                         const DuziBundleInfo& bundle)
    : platform_(platform), updates_(updates)
{
    DuziSettingsHostedViews& hosted = settingsWindow.hostedViews();
    const std::string version = appVersionString(bundle);
    hosted.add(DuziHostedView::updateSection, [this, version](const DuziHostedContext& context) -> QWidget* {
        DuziSettingsView* view = &context.view;
        auto* section = new DuziUpdateSection(updates_.updater(), platform_.scheduler(), version,
                                              [view](DuziWhatsNewAsk ask) { view->modal().presentWhatsNew(requestOf(std::move(ask))); },
                                              context.parent);
        if (SystemAppearance* look = platform_.systemAppearance()) section->setReduceMotion(look->reduceMotion().value());
        return section;
    });
    hosted.add(DuziHostedView::whatsNewSheet, [this](const DuziHostedContext& context) -> QWidget* {
        const auto& request = context.view.modal().whatsNew();
        DuziWhatsNewAsk ask = request ? askOf(*request) : DuziWhatsNewAsk{};
        return new DuziWhatsNewSheet(std::move(ask), updates_.updater(), updates_.notes(), context.close, &platform_.scheduler(),
                                     context.parent);
    });
}

} // namespace vorn
