#include "sound/DuziSoundSynthesis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace vorn {

namespace {

constexpr double rate = kDuziSoundSampleRate;
constexpr double twoPi = 2.0 * std::numbers::pi;

struct Mode {
    double ratio;
    double decay; // seconds
    double gain;
};

struct Material {
    double size;              // base frequency of the struck body, Hz
    std::vector<Mode> modes;
    double grain;             // cut-off of the noise low-pass, Hz
    double press;             // base of the attack ramp, seconds
    double room;              // level of the room tail
    double roomSize;          // scale of the comb delays
    double tone;              // cut-off of the final low-pass, Hz
    double sub;               // gain of the mode an octave below the base
};

const Material& material(DuziThemeKind design)
{
    // solaris shares original's body: the two designs sound alike.
    static const Material original{115, {{1, 0.14, 1}, {2.3, 0.09, 0.5}, {3.7, 0.06, 0.25}}, 1760, 0.01, 0.34, 1.0, 4200, 0.4};
    static const std::array<Material, 8> materials{
        original,
        Material{130, {{1, 0.2, 1}, {2.76, 0.14, 0.45}, {5.4, 0.08, 0.2}}, 2475, 0.008, 0.36, 1.1, 4900, 0.3},
        Material{79, {{1, 0.1, 1}, {1.6, 0.07, 0.5}}, 770, 0.016, 0.2, 0.9, 1959, 0.8},
        Material{101, {{1, 0.06, 1}, {2.1, 0.04, 0.4}}, 1100, 0.013, 0.12, 0.8, 2520, 0.6},
        Material{108, {{1, 0.3, 1}, {2, 0.22, 0.5}, {3, 0.15, 0.2}}, 1430, 0.032, 0.45, 1.3, 3500, 0.3},
        Material{86, {{1, 0.12, 1}, {2, 0.08, 0.3}}, 990, 0.024, 0.22, 1.0, 2660, 0.4},
        Material{94, {{1, 0.025, 1}, {3.1, 0.015, 0.5}}, 1650, 0.003, 0.08, 0.7, 3150, 0.5},
        original,
    };
    return materials[static_cast<std::size_t>(design)];
}

double baseDuration(DuziSoundEvent event)
{
    switch (event) {
    case DuziSoundEvent::open: return 1.0;
    case DuziSoundEvent::hover: return 0.16;
    case DuziSoundEvent::select: return 0.55;
    case DuziSoundEvent::close: return 0.55;
    case DuziSoundEvent::fan: return 0.4;
    case DuziSoundEvent::back: return 0.35;
    case DuziSoundEvent::error: return 0.6;
    }
    return 0.5;
}

double detuneOf(int variant)
{
    switch (((variant % 3) + 3) % 3) {
    case 1: return 1.03;
    case 2: return 0.975;
    default: return 1.0;
    }
}

class Noise {
public:
    explicit Noise(std::uint32_t seed) : seed_(seed) {}
    double draw()
    {
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<double>(static_cast<std::int32_t>(seed_)) / 2147483647.0;
    }

private:
    std::uint32_t seed_;
};

struct Voice {
    DuziSoundSamples& x;
    const Material& body;
    double detune;
    Noise& noise;

    void strike(std::size_t start, double pitch, double gain, double attack)
    {
        std::vector<Mode> modes = body.modes;
        modes.push_back({0.5, 0.12, body.sub});
        struct Resonator {
            double a1, a2, weight, y1 = 0, y2 = 0;
        };
        std::vector<Resonator> resonators;
        double longestDecay = 0;
        for (const Mode& mode : modes) {
            const double r = std::exp(-1.0 / (rate * mode.decay));
            const double omega = twoPi * detune * pitch * body.size * mode.ratio / rate;
            resonators.push_back({2.0 * r * std::cos(omega), r * r, mode.gain * (1.0 - r)});
            longestDecay = std::max(longestDecay, mode.decay);
        }
        const double k = std::exp(-twoPi * body.grain / rate);
        const auto natural = static_cast<std::int64_t>(rate * 7.0 * longestDecay);
        const std::int64_t remaining = static_cast<std::int64_t>(x.size()) - static_cast<std::int64_t>(start);
        const std::int64_t m = std::min(remaining, natural);
        double lp = 0;
        // exp(-t / 12 ms) as a running product: the same curve without an exp per sample.
        const double burstStep = std::exp(-1.0 / (rate * 0.012));
        double burst = 1.0;
        for (std::int64_t i = 0; i < m; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double v = noise.draw();
            lp = lp + (1.0 - k) * (v - lp);
            const double e = burst * std::min(t / (attack * body.press), 1.0) * lp;
            burst *= burstStep;
            double sum = 0;
            for (Resonator& res : resonators) {
                const double y = e + res.a1 * res.y1 - res.a2 * res.y2;
                res.y2 = res.y1;
                res.y1 = y;
                sum += y * res.weight;
            }
            x[start + static_cast<std::size_t>(i)] += static_cast<float>(gain * sum * 40.0);
        }
    }

    void sweep(double from, double to, double duration, double gain)
    {
        const std::int64_t m = std::min(static_cast<std::int64_t>(x.size()), static_cast<std::int64_t>(duration * rate));
        double lp1 = 0, lp2 = 0;
        for (std::int64_t i = 0; i < m; ++i) {
            const double u = static_cast<double>(i) / rate / duration;
            const double f = from * std::pow(to / from, u);
            const double c = std::exp(-twoPi * f / rate);
            const double v = noise.draw();
            const double envelope = std::sin(std::min(u, 1.0) * std::numbers::pi);
            lp1 = lp1 + (1.0 - c) * (v - lp1);
            lp2 = lp2 + (1.0 - c) * (lp1 - lp2);
            x[static_cast<std::size_t>(i)] += static_cast<float>(envelope * envelope * gain * lp2 * 6.0);
        }
    }
};

void addLayers(Voice& voice, DuziSoundEvent event)
{
    switch (event) {
    case DuziSoundEvent::open:
        voice.sweep(180, 700, 0.5, 0.25);
        voice.strike(0, 0.75, 0.7, 4);
        voice.strike(3087, 1, 0.8, 4);
        voice.strike(6615, 1.5, 0.6, 4);
        break;
    case DuziSoundEvent::hover:
        voice.strike(0, 2, 0.5, 0.8);
        break;
    case DuziSoundEvent::select:
        voice.strike(0, 1, 1, 1);
        voice.strike(2425, 1.5, 0.7, 1);
        break;
    case DuziSoundEvent::close:
        voice.strike(0, 1.5, 0.6, 4);
        voice.strike(3087, 1, 0.7, 4);
        voice.strike(6174, 0.75, 0.8, 4);
        voice.sweep(700, 180, 0.4, 0.2);
        break;
    case DuziSoundEvent::fan:
        voice.strike(0, 1.2, 0.7, 1);
        voice.strike(2205, 1.8, 0.6, 1);
        break;
    case DuziSoundEvent::back:
        voice.strike(0, 1.8, 0.5, 1);
        voice.strike(1984, 1.2, 0.6, 1);
        break;
    case DuziSoundEvent::error:
        voice.strike(0, 0.8, 0.9, 1.5);
        voice.strike(4851, 0.6, 0.9, 1.5);
        break;
    }
}

// Eight damped combs in parallel, then two all-passes: a small room behind the strike.
void addRoom(DuziSoundSamples& x, const Material& body)
{
    const std::size_t n = x.size();
    std::vector<float> w(n, 0.0f);
    constexpr std::array<double, 8> combDelays{0.0297, 0.0371, 0.0411, 0.0437, 0.0519, 0.0613, 0.0709, 0.0797};
    for (const double delay : combDelays) {
        const auto length = std::max<std::size_t>(1, static_cast<std::size_t>(body.roomSize * delay * rate));
        std::vector<float> buffer(length, 0.0f);
        std::size_t position = 0;
        float state = 0;
        for (std::size_t l = 0; l < n; ++l) {
            const float v = buffer[position];
            state = state * 0.65f + v * 0.35f;
            buffer[position] = state * 0.78f + x[l];
            w[l] += v * 0.14f;
            position = position + 1 == length ? 0 : position + 1;
        }
    }
    for (const double delay : {0.005, 0.0017}) {
        const auto length = std::max<std::size_t>(1, static_cast<std::size_t>(delay * rate));
        std::vector<float> buffer(length, 0.0f);
        std::size_t position = 0;
        for (std::size_t l = 0; l < n; ++l) {
            const float v = buffer[position];
            const float u = v * 0.5f + w[l];
            buffer[position] = u;
            w[l] = v - 0.5f * u;
            position = position + 1 == length ? 0 : position + 1;
        }
    }
    const auto mix = static_cast<float>(body.room * 1.6);
    for (std::size_t l = 0; l < n; ++l) x[l] = x[l] + w[l] * mix;
}

void applyTone(DuziSoundSamples& x, double tone)
{
    const auto c = static_cast<float>(std::exp(-twoPi * tone / rate));
    float s1 = 0, s2 = 0;
    for (float& sample : x) {
        s1 = s1 * c + (1.0f - c) * sample;
        s2 = s2 * c + (1.0f - c) * s1;
        sample = s2;
    }
}

} // namespace

std::string duziSoundKey(DuziThemeKind design, DuziSoundEvent event, int variant)
{
    return std::string(duziCaseName(design)) + "." + std::string(name(event)) + "." + std::to_string(variant);
}

std::uint32_t duziSoundNoiseSeed(std::string_view key)
{
    // FNV-1a over the key's bytes: fixed, so a sound is the same in every run.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return 0x9E3779B9u + static_cast<std::uint32_t>(hash % 65536u);
}

std::size_t duziSynthesisedLength(DuziSoundEvent event, DuziThemeKind design)
{
    const Material& body = material(design);
    return static_cast<std::size_t>((baseDuration(event) + body.room * 0.25 * body.roomSize) * rate);
}

DuziSoundSamples duziSynthesise(DuziSoundEvent event, DuziThemeKind design, int variant)
{
    const Material& body = material(design);
    const std::size_t n = duziSynthesisedLength(event, design);
    DuziSoundSamples x(n, 0.0f);
    Noise noise(duziSoundNoiseSeed(duziSoundKey(design, event, variant)));
    Voice voice{x, body, detuneOf(variant), noise};
    addLayers(voice, event);
    if (body.room > 0.01) addRoom(x, body);
    applyTone(x, body.tone);

    float peak = 0;
    for (const float sample : x) peak = std::max(peak, std::fabs(sample));
    const double target = event == DuziSoundEvent::hover ? 0.3 : 0.55;
    const double level = target / std::max(static_cast<double>(peak), 0.0001);
    constexpr std::size_t fadeIn = 35;
    constexpr std::size_t fadeOut = 1764; // 40 ms
    for (std::size_t j = 0; j < n; ++j) {
        const double in = j < fadeIn ? static_cast<double>(j) / fadeIn : 1.0;
        const double out = j + fadeOut > n ? static_cast<double>(n - j) / fadeOut : 1.0;
        x[j] = static_cast<float>(out * in * level * x[j]);
    }
    return x;
}

} // namespace vorn
