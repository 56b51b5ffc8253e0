#include "settings/root/DuziModalLayer.h"

#include "platform/Defaults.h"

namespace vorn {

void DuziModalLayer::openChangelog()
{
    showsChangelog_ = true;
    changed();
}

void DuziModalLayer::openTroubleshooting()
{
    showsTroubleshooting_ = true;
    changed();
}

void DuziModalLayer::presentPopout(std::optional<DuziPopoutRequest> request)
{
    popout_ = std::move(request);
    changed();
}

void DuziModalLayer::presentWhatsNew(DuziWhatsNewRequest request)
{
    // The same version in the same situation keeps the sheet that shows it, with its state.
    if (whatsNew_ && whatsNew_->identity() == request.identity()) return;
    whatsNew_ = std::move(request);
    changed();
}

void DuziModalLayer::removePendingKeys()
{
    (void)defaults_.remove(kPendingVersionKey);
    (void)defaults_.remove(kPendingFromKey);
}

void DuziModalLayer::dismissAll()
{
    showsChangelog_ = false;
    showsTroubleshooting_ = false;
    popout_.reset();
    if (whatsNew_) {
        whatsNew_.reset();
        removePendingKeys();
    }
    changed();
}

void DuziModalLayer::showPendingWhatsNew(bool tourRuns)
{
    if (tourRuns || whatsNew_) return;
    const std::optional<std::string> version = defaults_.string(kPendingVersionKey);
    if (!version || version->empty()) return;
    const std::optional<std::string> from = defaults_.string(kPendingFromKey);
    whatsNew_ = DuziWhatsNewRequest{*version, from, {DuziWhatsNewContext::Kind::afterUpdate, from}, {}};
    removePendingKeys();
    changed();
}

} // namespace vorn
