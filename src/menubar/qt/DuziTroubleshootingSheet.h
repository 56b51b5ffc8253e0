#pragma once
// The troubleshooting sheet: the checks with their marks and fixes, "Still stuck?" (copy a report,
// copy the logs, open the support page) and the common problems. The checks are rebuilt from the
// program's facts whenever the program says something changed; the permissions are watched while
// the sheet is shown.

#include "base/Subscription.h"
#include "menubar/DuziTroubleshooting.h"
#include "menubar/qt/DuziPopoutFrame.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

class DuziSheetCard;
class Scheduler;

struct DuziTroubleshootingServices {
    Scheduler& scheduler;
    std::function<DuziTroubleshootingFacts()> facts;
    std::function<bool()> opensAtLogin;               // the login item's state now
    std::function<void(DuziTroubleshootingCheck::Fix)> fix;
    std::function<void()> watchPermissions;
    std::function<void()> unwatchPermissions;
    std::function<void(const std::string&)> copy;     // to the clipboard
    // Reads the log excerpt off the main thread and hands back the copied-logs text on it.
    std::function<void(const std::string& report, std::function<void(std::string)> done)> logsText;
    std::function<void()> openSupportPage;
};

class DuziTroubleshootingSheet : public DuziPopoutFrame {
public:
    static constexpr double copiedSeconds = 2;

    DuziTroubleshootingSheet(DuziTroubleshootingServices services, std::function<void()> onClose, QWidget* parent = nullptr);
    ~DuziTroubleshootingSheet() override;

    // Rebuilds the checks from the facts now.
    void refresh();
    void copyReport();
    void copyLogs();
    bool copied() const { return copied_; }
    bool copiedLogs() const { return copiedLogs_; }
    // Subscriptions the program adds so the checks follow the controller; kept as long as the sheet.
    std::vector<Subscription> keep;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    DuziTroubleshootingFacts factsNow() const;
    void setCopied(bool logs, bool on);

    DuziTroubleshootingServices services_;
    std::shared_ptr<DuziTroubleshootingSheet*> self_;
    DuziSheetCard* checks_ = nullptr;
    QWidget* copyButtons_[2] = {nullptr, nullptr};
    bool opensAtLogin_ = false;
    bool copied_ = false;
    bool copiedLogs_ = false;
    bool watching_ = false;
};

} // namespace vorn
