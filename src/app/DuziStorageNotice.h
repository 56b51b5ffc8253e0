#pragma once
// What the user is told when their saved setup could not be used or a save failed: once, where they
// look (the settings window when it is open, else the failure strip). The log has the details too.

#include <string>

namespace vorn {

struct DuziStorageNotice {
    enum class Kind { unreadableConfiguration, failedSave };
    Kind kind = Kind::unreadableConfiguration;
    std::string title;
    std::string message;
    std::string brief; // one short line, for the failure strip
    friend bool operator==(const DuziStorageNotice&, const DuziStorageNotice&) = default;

    // The stored rings could not be used (`reason`, a sentence or a decoder's words); `keptUnder` is
    // the settings key holding the copy, or empty when no copy could be made and the original stays.
    static DuziStorageNotice unreadableConfiguration(const std::string& reason, const std::string& keptUnder);
    // The whole settings file could not be read (`reason`); it was kept as `keptAs`, or left as it was
    // when that is empty.
    static DuziStorageNotice unreadableSettingsFile(const std::string& file, const std::string& reason,
                                                    const std::string& keptAs);
    // A save failed; the changes stay in memory and are written by the next save that works.
    static DuziStorageNotice failedSave(const std::string& reason);
};

} // namespace vorn
