#pragma once
// The setup file's flows as the General page starts them: choose where to export, choose a file to
// import, and confirm the hard reset. Each shows its own dialogs and reports; none returns anything.

namespace vorn {

class DuziSetupFlows {
public:
    virtual ~DuziSetupFlows() = default;
    virtual void chooseExportFile() = 0;
    virtual void chooseImportFile() = 0;
    virtual void confirmResetEverything() = 0;
};

} // namespace vorn
