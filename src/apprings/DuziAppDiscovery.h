#pragma once
// The installed apps for the app rings page, found by a scan of the applications folders off the main
// thread; the result is published on the main thread as a whole. One instance serves the program: a
// visit within five minutes of the last scan shows the same list, a forced refresh scans again, and
// no second scan starts while one runs.
//
// The catalogue beside it lists every desktop file by path without reading it, for the symbol sheet's
// search of app icons; each owner keeps its own and it scans once.

#include "base/Published.h"
#include "base/SerialQueue.h"
#include "model/DuziInstalledApp.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class Scheduler;

class DuziAppDiscovery {
public:
    static constexpr double rescanAfter = 300; // seconds

    DuziAppDiscovery(Scheduler& main, std::vector<std::filesystem::path> roots, std::string locale);
    ~DuziAppDiscovery();
    DuziAppDiscovery(const DuziAppDiscovery&) = delete;
    DuziAppDiscovery& operator=(const DuziAppDiscovery&) = delete;

    // Starts a scan unless one runs, or, unforced, the last ended less than five minutes ago.
    void refresh(bool force);

    Published<std::vector<DuziInstalledApp>> apps; // sorted by name
    Published<bool> isLoading{false};
    std::optional<double> loadedAt() const { return loadedAt_; }

private:
    Scheduler& main_;
    const std::vector<std::filesystem::path> roots_;
    const std::string locale_;
    std::optional<double> loadedAt_;
    std::shared_ptr<DuziAppDiscovery*> self_;
    SerialQueue queue_{"vorn.app-discovery"};
};

class DuziAppCatalogue {
public:
    struct Entry {
        std::string name; // the file name with every ".desktop" removed
        std::string path;
        const std::string& id() const { return path; }
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    DuziAppCatalogue(Scheduler& main, std::vector<std::filesystem::path> roots);
    ~DuziAppCatalogue();
    DuziAppCatalogue(const DuziAppCatalogue&) = delete;
    DuziAppCatalogue& operator=(const DuziAppCatalogue&) = delete;

    // Scans once; again only when the last scan found nothing.
    void load();

    // Every desktop file path once, sorted by name.
    static std::vector<Entry> scan(const std::vector<std::filesystem::path>& roots);

    Published<std::vector<Entry>> apps;
    Published<bool> isLoading{false};

private:
    Scheduler& main_;
    const std::vector<std::filesystem::path> roots_;
    std::shared_ptr<DuziAppCatalogue*> self_;
    SerialQueue queue_{"vorn.app-catalogue"};
};

} // namespace vorn
