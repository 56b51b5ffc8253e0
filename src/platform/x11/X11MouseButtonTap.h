#pragma once
// The mouse-button tap on X11.
//
// Taken buttons are synchronous passive grabs on the root window. Such a grab freezes the pointer
// until it is answered, so a thread of its own with its own X connection answers each grabbed press
// at once: AsyncPointer takes the press (its release then comes to us, so the app never sees
// either), ReplayPointer passes on a press the program sent itself. Every press and release, taken or
// not, is read once from the XInput2 raw events, which carry the physical button, and is posted to
// the main thread, so a busy main thread never freezes the pointer.
//
// A grab cannot rewrite an event, but a pointer's button map can: the rewrite maps `from` to `to`
// on every slave pointer (new ones too) and puts the one changed entry back when it ends. A note in
// the state folder lets the next start undo a map that a killed run left behind.

#include "platform/MouseButtonTap.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vorn {

class Scheduler;
class SentKeyLedger;

class X11MouseButtonTap final : public MouseButtonTap {
public:
    static constexpr int retrySeconds = 3; // refused grabs are tried again this often

    // `buttonLedger` (may be null) records the button events the program sends itself, by X button.
    // `remapNote` is the file that remembers a rewrite in force; empty for none.
    X11MouseButtonTap(std::string displayName, Scheduler& mainThread, SentKeyLedger* buttonLedger,
                      std::filesystem::path remapNote);
    ~X11MouseButtonTap() override;

    bool create(Handler handler) override;
    void destroy() override;
    bool exists() const override;
    bool portValid() const override;
    bool enabled() const override;
    bool inRunLoop() const override;
    void enable() override;
    void setTakenButtons(std::set<std::int64_t> buttons) override;
    void setRemap(std::optional<MouseButtonRemap> remap) override;

    // Puts back a rewrite that a run which was killed left in the pointers' maps.
    static void undoLeftoverRemap(const std::string& displayName, const std::filesystem::path& remapNote);

private:
    struct Worker;
    std::string displayName_;
    Scheduler& mainThread_;
    SentKeyLedger* ledger_;
    std::filesystem::path remapNote_;
    std::shared_ptr<Worker> worker_;
    std::set<std::int64_t> taken_;
    std::optional<MouseButtonRemap> remap_;
};

} // namespace vorn
