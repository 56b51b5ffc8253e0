#include "apprings/DuziStoredAppRingSet.h"

#include "apprings/DuziAppRingSetEdits.h"
#include "base/Json.h"
#include "model/json/DuziAppProfileSetJson.h"
#include "platform/Defaults.h"

namespace vorn {

namespace {

// The stored document as text, whatever form the store holds it in: the document itself, its JSON
// text, or that text as data. None for any other value.
std::optional<std::string> storedText(const Json& stored)
{
    // The data form is an object too ({"$data": ...}), so it is recognised first.
    if (auto bytes = Defaults::decodeData(stored)) return std::string(bytes->begin(), bytes->end());
    if (stored.is_string()) return stored.get<std::string>();
    if (stored.is_object()) return dumpJson(stored);
    return std::nullopt;
}

} // namespace

DuziStoredAppRingSet::Loaded DuziStoredAppRingSet::load(bool configurationStored)
{
    Loaded loaded;
    loaded.set = DuziAppProfileSet::defaultSet();

    const bool anyStored = defaults_.contains(key);
    const bool decided = defaults_.flag(decidedKey);
    const auto starting = DuziAppProfileSet::startingSet(anyStored ? std::optional<std::string>("") : std::nullopt,
                                                         configurationStored, decided);
    if (!decided) (void)defaults_.setBool(decidedKey, true);
    // A starting set that cannot be written is simply used for this run; the next start decides again
    // only if the decision could not be recorded either.
    if (starting && !defaults_.setDocument(key, toJson(*starting))) {
        loaded.set = *starting;
        loaded.changed = true;
    }

    const auto stored = defaults_.rawValue(key);
    if (!stored) return loaded;
    std::optional<DuziAppProfileSet> decoded;
    const auto text = storedText(*stored);
    if (text && text->size() <= largestDocument) decoded = decodeStoredAppProfileSet(*text);
    if (!decoded) {
        const bool kept = defaults_.copyToUnreadable(key);
        // Without a copy, the only one left is the stored document: it must not be saved over.
        keepsUnreadable_ = !kept;
        loaded.problem = std::string("the stored app rings could not be read")
                         + (text && text->size() > largestDocument ? " (larger than 64 MiB)" : "")
                         + (kept ? "; they are kept under \"" + Defaults::unreadableKey(key) + "\""
                                 : "; they could not be copied aside and stay under \"" + std::string(key) + "\"")
                         + " and the standard app rings are used";
        return loaded;
    }
    DuziAppProfileSet repaired = *decoded;
    compactRings(repaired);
    loaded.changed = !(repaired == *decoded);
    loaded.set = std::move(repaired);
    return loaded;
}

bool DuziStoredAppRingSet::save(const DuziAppProfileSet& set)
{
    if (keepsUnreadable_) {
        lastError_ = "the unreadable app rings stored under \"" + std::string(key)
                     + "\" could not be set aside, so they are not written over";
        return false;
    }
    if (defaults_.setDocument(key, toJson(set))) {
        lastError_.clear();
        return true;
    }
    lastError_ = defaults_.lastWriteError();
    return false;
}

bool DuziStoredAppRingSet::removeStored()
{
    keepsUnreadable_ = false; // the user asked for the app rings to go
    const bool document = defaults_.remove(key);
    const bool copy = defaults_.remove(Defaults::unreadableKey(key));
    lastError_ = document && copy ? std::string() : defaults_.lastWriteError();
    return document && copy;
}

} // namespace vorn
