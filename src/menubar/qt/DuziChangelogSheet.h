#pragma once
// The changelog sheet: every version with release notes kept on this computer, newest first, each
// under a "Version …" caption (with "Installed" on the running one and the release date when known)
// and one card per section of its notes.

#include "menubar/DuziChangelog.h"
#include "menubar/qt/DuziPopoutFrame.h"

#include <functional>

namespace vorn {

class DuziChangelogSheet : public DuziPopoutFrame {
public:
    DuziChangelogSheet(std::vector<DuziChangelogEntry> entries, std::function<void()> onClose, Scheduler* scheduler = nullptr,
                       QWidget* parent = nullptr);

    // "12 Dec 2026" style: the user's locale, short form.
    static QString dateText(double secondsSince1970);
};

} // namespace vorn
