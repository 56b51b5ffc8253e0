#pragma once
// The runs and open targets the user has confirmed on this computer, as a list of approval digests
// (64 lower-case hexadecimal characters), oldest first, at most 4,000, never two alike. The list is
// read from its store once, on first use, and every change writes it whole. One lock guards the list
// and the store, so any thread may ask; nothing called under the lock calls back in.
//
// The stored document "vorn.approvedActions.v1" comes from outside: reading keeps only well-formed
// digests, drops repeats and keeps the newest 4,000, so a damaged or hostile document can only make
// things ask again.

#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"
#include "model/DuziRunApprovals.h"
#include "model/DuziRunSpec.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class Defaults;

class DuziApprovalStoring {
public:
    virtual ~DuziApprovalStoring() = default;
    virtual std::vector<std::string> load() = 0; // oldest first; empty when nothing is stored
    virtual void save(const std::vector<std::string>& digests) = 0;
};

class DuziDefaultsApprovalStore final : public DuziApprovalStoring {
public:
    static constexpr std::string_view standardKey = "vorn.approvedActions.v1";

    DuziDefaultsApprovalStore(Defaults& defaults, std::string key = std::string(standardKey))
        : defaults_(defaults), key_(std::move(key))
    {
    }
    std::vector<std::string> load() override;
    void save(const std::vector<std::string>& digests) override;

private:
    Defaults& defaults_;
    std::string key_;
};

class DuziMemoryApprovalStore final : public DuziApprovalStoring {
public:
    std::vector<std::string> load() override { return hashes; }
    void save(const std::vector<std::string>& digests) override
    {
        hashes = digests;
        ++saves;
    }
    std::vector<std::string> hashes;
    int saves = 0;
};

class DuziApprovals final : public DuziRunApprovals {
public:
    static constexpr std::size_t capacity = 4000;

    // `harmlessWorkflow` answers the Quick Action test; when empty, nothing counts as harmless.
    explicit DuziApprovals(std::shared_ptr<DuziApprovalStoring> store,
                           std::function<bool(const std::string&)> harmlessWorkflow = {});

    bool isApproved(const std::string& digest) const override;
    void approve(const std::string& digest) override;
    bool isHarmlessWorkflow(const std::string& path) const override;

    // Keeps only the listed digests; writes only when something was removed.
    void prune(const std::set<std::string>& keep);
    std::vector<std::string> digests() const;

    // The well-formed digests of a stored list, repeats dropped, at most the newest 4,000.
    static std::vector<std::string> sanitised(const std::vector<std::string>& stored);
    static bool isDigest(std::string_view text);

private:
    void loadIfNeeded() const;

    std::shared_ptr<DuziApprovalStoring> store_;
    std::function<bool(const std::string&)> harmlessWorkflow_;
    mutable std::mutex lock_;
    mutable std::optional<std::vector<std::string>> cache_;
};

namespace DuziActionEngine {

inline constexpr std::string_view approvalsMigratedKey = "vorn.approvals.migrated.v1";

// The run's digest as the engine checks it; the digest itself is written by runApprovalHash alone.
std::string runApprovalKey(DuziRunSpec::Engine engine, std::string_view text, DuziRunSpec::Context context,
                           DuziRunSpec::Show show);

// Every digest that the run slots and the open targets with a concern of these configurations need.
// A run slot needs the digest of its stored context (which new slots are approved under and the run
// census counts) and the one of the context the engine checks, which differs for a Quick Action that
// takes no input; both are kept so that neither makes the slot ask again.
std::set<std::string> approvalDigests(const std::vector<const DuziConfiguration*>& configurations,
                                      const std::vector<std::string>& trustedFolders,
                                      const std::vector<std::string>& quickActionFolders);

// The one-time approval of ready-made commands, guarded by "vorn.approvals.migrated.v1" (set after
// the work). Returns the app rings with the reviewed flag cleared on their run slots that are not
// ready-made commands; the configuration is never changed.
DuziAppProfileSet migrateApprovals(const DuziConfiguration& configuration, const DuziAppProfileSet& appRings,
                                   Defaults& defaults, DuziApprovals& approvals);

// The start of the program in one call, for the ring controller: the migration above, then pruning
// to the digests that the configuration and every app ring still need. Returns the app rings to
// keep (and save when they differ from the ones passed in).
DuziAppProfileSet settleApprovalsAtStart(const DuziConfiguration& configuration, const DuziAppProfileSet& appRings,
                                         Defaults& defaults, DuziApprovals& approvals,
                                         const std::vector<std::string>& trustedFolders,
                                         const std::vector<std::string>& quickActionFolders);

} // namespace DuziActionEngine
} // namespace vorn
