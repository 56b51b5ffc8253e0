#pragma once
// The clipboard side of reading another window's selection on X11: it saves what the CLIPBOARD
// selection holds (every target its owner offers, as raw bytes), sends Ctrl+C through XTest to the
// window with the keyboard, waits for a new owner (XFixes tells), reads the first wanted target from
// it, and then puts the clipboard back: left alone when nobody answered, given up (no owner) when it
// was empty, otherwise owned again by a keeper of ours that serves the saved targets byte for byte
// until another program takes the clipboard.
//
// Each call and the keeper use connections of their own, so this works on any thread. The clipboard
// is another program's data: every read is bounded in size and time.

#include "platform/SelectionCopy.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace vorn {

class X11ClipboardCopy final : public SelectionCopier {
public:
    // The most a saved clipboard may hold, over all its targets, unless told otherwise; a larger one
    // is not touched (and no Copy is sent).
    static constexpr std::size_t largestSavedClipboard = 32 * 1024 * 1024;
    // How long one target (or one piece of it) may take to arrive, and saving the whole clipboard.
    static constexpr int conversionMilliseconds = 1000;
    static constexpr int savingMilliseconds = 3000;
    static constexpr std::size_t mostSavedTargets = 64;

    // An empty name means $DISPLAY.
    explicit X11ClipboardCopy(std::string displayName = {}, std::size_t largestSaved = largestSavedClipboard);
    ~X11ClipboardCopy() override; // stops the keeper: the clipboard it held is then empty

    CopiedSelection copySelection(const std::vector<std::string>& targets, std::chrono::milliseconds answerTime) override;
    // Owned from a fresh server time, so it always wins over a keeper of ours that just put the
    // person's clipboard back (a toolkit's clipboard sets its owner at its last event's time, which
    // the server ignores when that is older than the keeper's).
    bool putText(const std::string& text) override;

    // Whether a keeper of ours serves the clipboard now.
    bool keeping();

    struct SavedTarget {
        std::string name;
        std::string type;
        int format = 8;    // 8, 16 or 32
        std::string bytes; // 16- and 32-bit items as 2 and 4 bytes each, in the host's order
    };

private:
    class Keeper;

    std::string displayName_;
    std::size_t largestSaved_;
    std::mutex mutex_;
    std::unique_ptr<Keeper> keeper_;
};

} // namespace vorn
