/*
 * Keeps the digests the user has approved on this computer and works out which ones the configured
 * slots still need. DuziApprovals reads its store on first use, cleans the list into cache_, and
 * writes the whole list back after a change; lock_ guards that cache. The list runs from oldest to
 * newest, and both size limits rely on this order by cutting from the front. At start,
 * settleApprovalsAtStart first runs the one-time migration and then prunes whatever no slot in the
 * resulting configurations accounts for.
 */
#include "actions/DuziApprovals.h"

#include "actions/DuziOpenConcern.h"
#include "actions/DuziQuickActions.h"
#include "actions/DuziRunPlan.h"
#include "base/Json.h"
#include "model/DuziApprovalHash.h"
#include "model/DuziText.h"
#include "platform/Defaults.h"

#include <algorithm>
#include <unordered_set>

namespace vorn {

namespace {

// Far more than a real list holds; a larger document is read only this far from its end.
constexpr std::size_t kLargestStoredList = 100000;

} // namespace

// A missing value or one that is not an array counts as no approvals, so the user is simply asked
// again.
std::vector<std::string> DuziDefaultsApprovalStore::load()
{
    const auto stored = defaults_.rawValue(key_);
    if (!stored || !stored->is_array()) return {};
    std::vector<std::string> list;
    const std::size_t count = stored->size();
    // Newer approvals are at the end, so the start is skipped: of 100003 entries, reading begins
    // at index 3.
    const std::size_t first = count > kLargestStoredList ? count - kLargestStoredList : 0;
    list.reserve(std::min(count, kLargestStoredList));
    for (std::size_t i = first; i < count; ++i) {
        const Json& item = (*stored)[i];
        // Entries that are not strings are passed over; the format of the strings is checked
        // later, in sanitised.
        if (item.is_string()) list.push_back(item.get<std::string>());
    }
    return list;
}

void DuziDefaultsApprovalStore::save(const std::vector<std::string>& digests)
{
    Json array = Json::array();
    for (const std::string& digest : digests) array.push_back(digest);
    (void)defaults_.setDocument(key_, array); // a failed write only means asking again after a restart
}

// Both arguments may be empty. Without a store, approvals last only as long as this object;
// without the callback, no workflow counts as harmless.
DuziApprovals::DuziApprovals(std::shared_ptr<DuziApprovalStoring> store,
                             std::function<bool(const std::string&)> harmlessWorkflow)
    : store_(std::move(store)), harmlessWorkflow_(std::move(harmlessWorkflow))
{
}

// Upper-case letters are refused, so a digest has one spelling and plain string comparison is
// enough to find it.
bool DuziApprovals::isDigest(std::string_view text)
{
    return text.size() == 64
        && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::vector<std::string> DuziApprovals::sanitised(const std::vector<std::string>& stored)
{
    std::vector<std::string> list;
    std::unordered_set<std::string> seen;
    // The first of several equal entries keeps its place: A, B, A becomes A, B. Duplicates go
    // before the size cut, so they cannot push real approvals out.
    for (const std::string& digest : stored)
        if (isDigest(digest) && seen.insert(digest).second) list.push_back(digest);
    if (list.size() > capacity) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(capacity));
    return list;
}

// The caller must already hold lock_. An empty list still fills the cache, so the store is read
// once and later outside changes to it are not seen.
void DuziApprovals::loadIfNeeded() const
{
    if (!cache_) cache_ = sanitised(store_ ? store_->load() : std::vector<std::string>{});
}

bool DuziApprovals::isApproved(const std::string& digest) const
{
    std::lock_guard guard(lock_);
    loadIfNeeded();
    return std::find(cache_->begin(), cache_->end(), digest) != cache_->end();
}

void DuziApprovals::approve(const std::string& digest)
{
    // Malformed text is dropped silently, so the cache holds nothing but well-formed digests.
    if (!isDigest(digest)) return;
    std::lock_guard guard(lock_);
    loadIfNeeded();
    auto& list = *cache_;
    // Approving again neither moves the entry to the end nor writes to the store.
    if (std::find(list.begin(), list.end(), digest) != list.end()) return;
    list.push_back(digest);
    // At capacity the new entry pushes out the oldest one, whose target will then need approval
    // again.
    if (list.size() > capacity) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(capacity));
    // Saving under the lock keeps the writes in the same order as the changes.
    if (store_) store_->save(list);
}

bool DuziApprovals::isHarmlessWorkflow(const std::string& path) const
{
    return harmlessWorkflow_ && harmlessWorkflow_(path);
}

// An empty `keep` clears the list, so callers must pass the digests of every configuration still
// in use. The store is written only when something was removed.
void DuziApprovals::prune(const std::set<std::string>& keep)
{
    std::lock_guard guard(lock_);
    loadIfNeeded();
    auto& list = *cache_;
    const std::size_t before = list.size();
    std::erase_if(list, [&](const std::string& digest) { return !keep.contains(digest); });
    if (list.size() != before && store_) store_->save(list);
}

std::vector<std::string> DuziApprovals::digests() const
{
    std::lock_guard guard(lock_);
    loadIfNeeded();
    // Returns a copy made under the lock, so the caller can go through it while other threads
    // approve or prune.
    return *cache_;
}

namespace DuziActionEngine {

// Builds a spec from these four values, leaving any other field at its default, and hashes it with
// the same function as stored slots.
std::string runApprovalKey(DuziRunSpec::Engine engine, std::string_view text, DuziRunSpec::Context context,
                           DuziRunSpec::Show show)
{
    return runApprovalHash(DuziRunSpec{engine, std::string(text), context, show});
}

namespace {

template <class Visit>
void forEachSlot(const DuziConfiguration& configuration, Visit visit)
{
    for (const DuziGroup& group : configuration.groups)
        for (const DuziLayer& layer : group.layers)
            for (const DuziAction& slot : layer.slots) visit(slot);
}

// Chosen for a configuration that is not const; the migration uses it to change slots in place.
template <class Visit>
void forEachSlot(DuziConfiguration& configuration, Visit visit)
{
    for (DuziGroup& group : configuration.groups)
        for (DuziLayer& layer : group.layers)
            for (DuziAction& slot : layer.slots) visit(slot);
}

std::string keyOf(const DuziRunSpec& run) { return runApprovalHash(run); }

// The guard that keeps the migration from approving a run whose text is blank.
bool hasText(const DuziRunSpec& run) { return !duzi_text::trimmed(run.text, true).empty(); }

} // namespace

// Gathers every digest that an approval for these configurations could be stored under. A slot
// that opens something adds its key only if it raises a concern, since otherwise no approval is
// asked for.
std::set<std::string> approvalDigests(const std::vector<const DuziConfiguration*>& configurations,
                                      const std::vector<std::string>& trustedFolders,
                                      const std::vector<std::string>& quickActionFolders)
{
    std::set<std::string> digests;
    for (const DuziConfiguration* configuration : configurations) {
        if (!configuration) continue;
        forEachSlot(*configuration, [&](const DuziAction& slot) {
            if (slot.kind == DuziActionKind::run) {
                if (!slot.run) return;
                digests.insert(keyOf(*slot.run));
                DuziRunSpec checked = *slot.run;
                // The context a run really uses can differ from the stored one. Both keys are then
                // kept, so pruning does not drop an approval given under either; when they are
                // equal, one is enough.
                checked.context = effectiveRunContext(checked, quickActionFolders);
                if (checked.context != slot.run->context) digests.insert(keyOf(checked));
                return;
            }
            const DuziOpenTarget target = openTarget(slot);
            if (openConcern(target, trustedFolders)) digests.insert(openApprovalKey(target));
        });
    }
    return digests;
}

DuziAppProfileSet migrateApprovals(const DuziConfiguration& configuration, const DuziAppProfileSet& appRings,
                                   Defaults& defaults, DuziApprovals& approvals)
{
    // After the first completed run the rings come back unchanged and nothing is approved. The
    // flag is written last, so a migration cut short simply repeats, and approve ignores what it
    // already holds.
    if (defaults.flag(approvalsMigratedKey)) return appRings;
    const auto matches = [](const DuziRunSpec& run) {
        return DuziRunPlan::matchesPreset(run.engine, run.text, run.context, run.show);
    };
    // In the main configuration only runs that match a ready-made command are approved; other runs
    // stay as they are, without an approval.
    forEachSlot(configuration, [&](const DuziAction& slot) {
        if (slot.kind == DuziActionKind::run && slot.run && matches(*slot.run) && hasText(*slot.run))
            approvals.approve(keyOf(*slot.run));
    });
    // The caller's set is const, so the changes are made in a copy, which is returned.
    DuziAppProfileSet migrated = appRings;
    for (DuziAppProfile& profile : migrated.profiles) {
        forEachSlot(profile.configuration, [&](DuziAction& slot) {
            if (slot.kind != DuziActionKind::run || !slot.run) return;
            if (matches(*slot.run)) {
                if (hasText(*slot.run)) approvals.approve(keyOf(*slot.run));
            } else if (slot.run->reviewed) {
                // A run in an app ring that matches no ready-made command loses its reviewed mark
                // and gets no approval. One that does match keeps its mark, even when blank text
                // leaves it unapproved.
                slot.run->reviewed = false;
            }
        });
    }
    (void)defaults.setBool(approvalsMigratedKey, true);
    return migrated;
}

DuziAppProfileSet settleApprovalsAtStart(const DuziConfiguration& configuration, const DuziAppProfileSet& appRings,
                                         Defaults& defaults, DuziApprovals& approvals,
                                         const std::vector<std::string>& trustedFolders,
                                         const std::vector<std::string>& quickActionFolders)
{
    DuziAppProfileSet kept = migrateApprovals(configuration, appRings, defaults, approvals);
    // These pointers reach into `configuration` and `kept`, so the profiles must not be added to
    // or removed until the pruning is done.
    std::vector<const DuziConfiguration*> all{&configuration};
    for (const DuziAppProfile& profile : kept.profiles) all.push_back(&profile.configuration);
    approvals.prune(approvalDigests(all, trustedFolders, quickActionFolders));
    // Nothing here stores the changed profiles; the cleared marks last only if the caller takes
    // over the returned set.
    return kept;
}

} // namespace DuziActionEngine
} // namespace vorn
