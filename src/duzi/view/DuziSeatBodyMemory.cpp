#include "duzi/view/DuziSeatBodyMemory.h"

#include "duzi/view/DuziWatchedPieces.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Each level once, as the body first read it: a later read of the same level within one build gave the
// same value unless the body moved it, and a moving body is not kept.
void firstReadsOnly(std::vector<std::pair<std::string, double>>& levels)
{
    std::vector<std::pair<std::string, double>> first;
    first.reserve(levels.size());
    for (auto& read : levels)
        if (std::none_of(first.begin(), first.end(), [&](const auto& kept) { return kept.first == read.first; }))
            first.push_back(std::move(read));
    levels = std::move(first);
}

} // namespace

DuziSeatBodyMemory::DuziSeatBodyMemory()
    : kept_(std::make_unique<KeptMemo<Input, Kept>>("seat bodies", most))
{
}
DuziSeatBodyMemory::DuziSeatBodyMemory(DuziSeatBodyMemory&&) noexcept = default;
DuziSeatBodyMemory& DuziSeatBodyMemory::operator=(DuziSeatBodyMemory&&) noexcept = default;
DuziSeatBodyMemory::~DuziSeatBodyMemory() = default;

std::size_t DuziSeatBodyMemory::size() const { return kept_ ? kept_->size() : 0; }

void DuziSeatBodyMemory::clear()
{
    if (kept_) kept_->clear();
    unkept_.clear();
}

bool DuziSeatBodyMemory::readsHold(const Kept& kept, const DuziSeatFrame& frame)
{
    for (const auto& [key, value] : kept.reads.levels) {
        const Animated<double>* level = frame.find(key);
        if (std::isnan(value)) {
            if (level) return false;
        } else if (!level || level->isAnimating(frame.t) || !(level->value(frame.t) == value)) {
            return false;
        }
    }
    if (!kept.entries.empty() && !frame.frame.store) return false;
    for (const std::string& entry : kept.entries)
        if (!frame.frame.store->touch(entry)) return false;
    return true;
}

Layer DuziSeatBodyMemory::body(const DuziWedgeView& seat, DuziSeatFrame& frame)
{
    DuziDesignStore* const store = frame.frame.store;
    // Another body being kept around this one (none is) or a frame noting reads already: built as it is.
    if (seat.identity.empty() || frame.reads || (store && store->noted()) || !kept_) {
        ++built_;
        return seat.body(frame);
    }
    // A body that may be kept draws nothing that follows the clocks.
    Input input{frame.levelsIdentity(), store, &frame.pieces, seat, frame.frame.environment.withoutClocks()};
    if (const Kept* kept = kept_->find(input); kept && readsHold(*kept, frame)) {
        ++reused_;
        return kept->body;
    }
    // One body a seat: a body kept before its inputs last changed may have been left while a piece's own
    // level still moved, so it never comes back when they change back.
    kept_->forgetWhere([&](const Input& other) { return other.seat.identity == seat.identity; });
    ++built_;
    // A seat whose last body could not be kept (it moved) is built as it is, without noting what it reads,
    // until a body of it stands still: a hover fading over many frames pays for no notes it cannot use.
    if (const auto moved = unkept_.find(seat.identity); moved != unkept_.end()) {
        const bool wasAnimating = frame.animating;
        frame.animating = false;
        Layer body = seat.body(frame);
        if (!frame.animating) unkept_.erase(moved);
        frame.animating = frame.animating || wasAnimating;
        return body;
    }
    DuziWatchedPieces watched(frame.pieces);
    DuziSeatFrame watching = frame.with(watched);
    DuziSeatReads reads;
    std::vector<std::string> entries;
    watching.reads = &reads;
    if (store) store->note(&entries);
    Layer body = seat.body(watching);
    if (store) store->note(nullptr);
    frame.animating = frame.animating || watching.animating;
    if (watching.animating || !watched.plain() || reads.restarted || reads.moving) {
        if (unkept_.size() >= most) unkept_.clear();
        unkept_.insert(seat.identity);
        return body;
    }
    firstReadsOnly(reads.levels);
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    kept_->keep(input, Kept{std::move(reads), std::move(entries), body});
    return body;
}

} // namespace vorn
