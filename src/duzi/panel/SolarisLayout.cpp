/*
 * Shares seats between three tracks and picks the tracks' starting angles by brute force. `place`
 * walks the counts from `trackCounts` to find a seat; `phasesFor` reads a table that `search`
 * fills once, rating pairs of angles with `score`. Both rest on the same counts, so a change to
 * the sharing moves seats and angles together.
 */
#include "duzi/panel/SolarisLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vorn::SolarisLayout {

std::array<int, 3> trackCounts(int n)
{
    if (n <= 0) return {0, 0, 0};
    if (n == 1) return {1, 0, 0};
    if (n == 2) return {1, 0, 1};
    const int q = n / 3;
    const int r = n % 3;
    // Leftover seats go to the outer track first, then the middle one: 7 gives {2, 2, 3} and 8
    // gives {2, 3, 3}.
    return {q, r == 2 ? q + 1 : q, r >= 1 ? q + 1 : q};
}

SolarisPlacement place(int slot, int count)
{
    const auto counts = trackCounts(count);
    int s = std::max(slot, 0);
    for (int track = 0; track < tracks; ++track) {
        // Slot 4 of 7 passes two tracks of 2 and lands at index 0 of track 2.
        if (s < counts[track]) return {track, s, counts[track]};
        s -= counts[track];
    }
    // A slot past the end falls back to the outer track's first seat, with `onTrack` kept at least
    // 1.
    return {2, 0, counts[2] == 0 ? 1 : counts[2]};
}

namespace {

struct Candidate {
    std::array<double, 3> degrees{};
    double alignment = 0;
    double separation = 0;
};

double shorterDistance(double a, double b)
{
    double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

Candidate score(const std::array<int, 3>& counts, double a, double b)
{
    Candidate c;
    c.degrees = {0.0, a, b};
    struct Seat { int track; double angle; };
    std::vector<Seat> seats;
    seats.reserve(12);
    for (int k = 0; k < tracks; ++k)
        for (int j = 0; j < counts[k]; ++j) seats.push_back({k, c.degrees[k] + j * 360.0 / counts[k]});

    for (const auto& seat : seats) {
        double m = std::fmod(seat.angle, 360.0);
        if (m < 0) m += 360.0;
        const double quarters = std::round(m / 90.0);
        if (std::abs(m - quarters * 90.0) < 1.0) {
            const bool side = static_cast<long>(quarters) % 2 == 1; // 90 or 270
            // Outer tracks weigh more, and 90 or 270 degrees slightly more than 0 or 180.
            c.alignment += (seat.track + 1) * (side ? 1.1 : 1.0);
        }
    }
    c.separation = 360.0;
    for (std::size_t i = 0; i < seats.size(); ++i)
        for (std::size_t j = i + 1; j < seats.size(); ++j)
            if (seats[i].track != seats[j].track)
                c.separation = std::min(c.separation, shorterDistance(seats[i].angle, seats[j].angle));
    return c;
}

std::array<double, 3> search(int n)
{
    const auto counts = trackCounts(n);
    const int filled = static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int c) { return c > 0; }));
    if (filled < 2) return phases;

    std::vector<Candidate> candidates;
    candidates.reserve(72 * 72);
    double best = 0;
    for (int ai = 0; ai < 72; ++ai)
        for (int bi = 0; bi < 72; ++bi) {
            candidates.push_back(score(counts, ai * 5.0, bi * 5.0));
            best = std::max(best, candidates.back().separation);
        }
    // Separation filters before alignment chooses: for 2 seats the best separation is 180, so at
    // least 126 is required; 90 degrees would align better (4.3 against 4) but is dropped, and 180
    // wins.
    const double keep = (n >= 8 ? 0.95 : 0.7) * best;
    const Candidate* chosen = nullptr;
    for (const auto& c : candidates) {
        if (c.separation < keep) continue;
        if (!chosen || c.alignment > chosen->alignment
            || (c.alignment == chosen->alignment && c.separation > chosen->separation))
            chosen = &c;
    }
    const std::array<double, 3> degrees = chosen ? chosen->degrees : std::array<double, 3>{0, 0, 0};
    constexpr double toRadians = std::numbers::pi / 180.0;
    return {degrees[0] * toRadians, degrees[1] * toRadians, degrees[2] * toRadians};
}

const std::array<std::array<double, 3>, 13>& searchedTable()
{
    // A function-local static is initialised once even when several threads ask together.
    static const auto table = [] {
        std::array<std::array<double, 3>, 13> t{};
        for (int n = 0; n <= 12; ++n) t[static_cast<std::size_t>(n)] = search(n);
        return t;
    }();
    return table;
}

} // namespace

std::array<double, 3> phasesFor(int n)
{
    if (n == 8 || n < 2) return phases;
    // Counts above 12 share the angles searched for 12, which keeps the index inside the table.
    return searchedTable()[static_cast<std::size_t>(std::min(n, 12))];
}

} // namespace vorn::SolarisLayout
