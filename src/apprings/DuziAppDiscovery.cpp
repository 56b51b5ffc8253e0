/*
 * Scans the applications folders on a serial queue and publishes the result through the main
 * scheduler. Both classes share one pattern: the isLoading flag blocks a second scan, the job
 * works on copies of its inputs, and a shared pointer cell tells the posted result whether its
 * owner still exists.
 */
#include "apprings/DuziAppDiscovery.h"

#include "apprings/DuziAppNameOrder.h"
#include "apprings/DuziInstalledApps.h"
#include "base/Scheduler.h"

#include <algorithm>
#include <unordered_set>

namespace vorn {

DuziAppDiscovery::DuziAppDiscovery(Scheduler& main, std::vector<std::filesystem::path> roots, std::string locale)
    : main_(main), roots_(std::move(roots)), locale_(std::move(locale)), self_(std::make_shared<DuziAppDiscovery*>(this))
{
}

// The queue is declared last, so it finishes its scan before anything it reads goes; the result then
// finds the instance gone.
DuziAppDiscovery::~DuziAppDiscovery() { *self_ = nullptr; }

void DuziAppDiscovery::refresh(bool force)
{
    if (isLoading.value()) return;
    // With loadedAt_ at 1000, a call at 1299 returns and one at 1300 scans. Before the first
    // result loadedAt_ is empty, so the age test is skipped.
    if (!force && loadedAt_ && main_.now() - *loadedAt_ < rescanAfter) return;
    isLoading.set(true);
    queue_.async([roots = roots_, locale = locale_, self = self_, &main = main_] {
        auto found = scanInstalledApps(roots, locale);
        main.post([self, found = std::move(found), &main]() mutable {
            // The destructor clears this cell, so a result that arrives later is dropped instead
            // of touching a dead object.
            DuziAppDiscovery* discovery = *self;
            if (!discovery) return;
            // The list is set before isLoading falls, so whoever sees loading end finds the new
            // apps.
            discovery->apps.set(std::move(found));
            discovery->loadedAt_ = main.now();
            discovery->isLoading.set(false);
        });
    });
}

DuziAppCatalogue::DuziAppCatalogue(Scheduler& main, std::vector<std::filesystem::path> roots)
    : main_(main), roots_(std::move(roots)), self_(std::make_shared<DuziAppCatalogue*>(this))
{
}

DuziAppCatalogue::~DuziAppCatalogue() { *self_ = nullptr; }

void DuziAppCatalogue::load()
{
    // An empty list doubles as the mark for "not loaded yet".
    if (!apps.value().empty() || isLoading.value()) return;
    isLoading.set(true);
    queue_.async([roots = roots_, self = self_, &main = main_] {
        auto found = scan(roots);
        main.post([self, found = std::move(found)]() mutable {
            DuziAppCatalogue* catalogue = *self;
            if (!catalogue) return;
            catalogue->apps.set(std::move(found));
            catalogue->isLoading.set(false);
        });
    });
}

std::vector<DuziAppCatalogue::Entry> DuziAppCatalogue::scan(const std::vector<std::filesystem::path>& roots)
{
    std::vector<Entry> entries;
    std::unordered_set<std::string> seen;
    DuziAppFolderWalk::walk(roots, [&](const std::string& path, const std::string&) {
        // Overlapping roots can yield the same path twice; the first one wins.
        if (!seen.insert(path).second) return;
        std::string name = std::filesystem::path(path).filename().string();
        // Repeats until none is left, also inside the name: "org.desktop.viewer.desktop" becomes
        // "org.viewer.desktop", then "org.viewer".
        for (std::size_t at; (at = name.find(".desktop")) != std::string::npos;) name.erase(at, 8);
        entries.push_back({std::move(name), path});
    });
    // Equal file names from different folders keep the order of the walk.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return appNameLess(a.name, b.name); });
    return entries;
}

} // namespace vorn
