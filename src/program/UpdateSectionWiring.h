#pragma once
// The About page's update row and the what's-new sheet, registered with the settings window's hosted
// views over the one updater and its release notes: the row's what's-new requests go to the window's
// modal layer, and the layer's request comes back as the sheet.

namespace vorn {

class ProgramPlatform;
class SettingsWindowWiring;
class UpdaterWiring;
struct DuziBundleInfo;

class UpdateSectionWiring {
public:
    UpdateSectionWiring(ProgramPlatform& platform, UpdaterWiring& updates, SettingsWindowWiring& settingsWindow,
                        const DuziBundleInfo& bundle);
    UpdateSectionWiring(const UpdateSectionWiring&) = delete;
    UpdateSectionWiring& operator=(const UpdateSectionWiring&) = delete;

private:
    ProgramPlatform& platform_;
    UpdaterWiring& updates_;
};

} // namespace vorn
