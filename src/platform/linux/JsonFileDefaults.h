#pragma once
// The defaults database as one JSON object in a file, by default $XDG_CONFIG_HOME/vorn/defaults.json
// (~/.config/vorn/defaults.json when XDG_CONFIG_HOME is unset or not absolute).
//
// File format: a JSON object whose members are the keys, each holding its value in the stored forms of
// Defaults.h (documents embedded as JSON values, data as {"$data": base64}); written indented by two
// spaces, keys in the order they were first set.
//
// The file is read once, when the store is made. Every write replaces the file atomically: the new
// text goes to a temporary file of a fresh name in the same folder, is flushed to disk (fsync),
// renamed over the file, and the folder is flushed, so a crash or power loss at any moment leaves
// either the old or the new file, never a torn one; temporary files that killed writers left are
// removed when the store is made. When the file is a symbolic link, its target is written (beside
// the target), so the link stays. A value set to what it already holds writes nothing. A write that
// fails leaves memory and file as they were and answers false; lastWriteError() says why.
//
// A file that cannot be used (not JSON, not an object, nested too deeply, over 64 MiB, unreadable) is
// never dropped: it is renamed to "defaults.json.unreadable", or when that name is taken to the first
// free of "defaults.json.unreadable.1", ".2", ... (an earlier copy is never replaced), and the store
// starts empty; loadReport() says what happened, for a log line. When it cannot even be moved aside,
// the store starts empty and refuses every write, so the file stays as it was found.
// A write whose file would exceed 64 MiB is refused, since it could not be read back: memory and the
// file stay as they were. Every refused write is also handed to the failure log, when one is set.
// Thread-safe.

#include "base/Json.h"
#include "platform/Defaults.h"

#include <filesystem>
#include <functional>
#include <mutex>

namespace vorn {

class JsonFileDefaults final : public Defaults {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 64ull * 1024 * 1024;

    enum class LoadOutcome {
        loaded,       // the file was read
        absent,       // there was no file yet
        setAside,     // the file was unusable and moved to the ".unreadable" name
        stuck,        // the file was unusable and could not be moved; writes are refused
    };
    struct LoadReport {
        LoadOutcome outcome = LoadOutcome::absent;
        std::string reason; // why the file was unusable (empty otherwise)
        std::filesystem::path setAsideAs; // where the unusable file went (setAside only)
    };

    // The file under the user's XDG configuration folder.
    static std::filesystem::path standardPath();

    explicit JsonFileDefaults(std::filesystem::path file = standardPath());

    bool contains(std::string_view key) const override;
    std::optional<Json> rawValue(std::string_view key) const override;
    [[nodiscard]] bool setRawValue(std::string_view key, const Json& value) override;
    [[nodiscard]] bool remove(std::string_view key) override;

    const std::filesystem::path& path() const { return file_; }
    const LoadReport& loadReport() const { return report_; }
    std::string lastWriteError() const override;
    // Where refused writes are reported, one line each, outside the store's lock.
    void setFailureLog(std::function<void(const std::string&)> log);

    // The n-th name for a set-aside copy: n = 0 is "<file>.unreadable", then "<file>.unreadable.<n>".
    static std::filesystem::path unreadablePath(const std::filesystem::path& file, unsigned n = 0);
    static constexpr unsigned kMaxUnreadableCopies = 1000;

private:
    void load();
    // Writes `values` to the file; on failure records the reason and answers false.
    bool write(const Json& values);
    // Hands the last write error to the failure log after releasing `lock`; answers false.
    bool refused(std::unique_lock<std::mutex>& lock);

    std::filesystem::path file_;
    LoadReport report_;
    mutable std::mutex mutex_;
    Json values_ = Json::object();
    std::string lastWriteError_;
    std::function<void(const std::string&)> failureLog_;
};

} // namespace vorn
