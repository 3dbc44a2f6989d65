// Synthesises the game's effect sounds into small 16-bit mono WAV files:
//   soundgen [output folder]      (default: the content folder's sounds/)
// Everything is made from sines, harmonics and seeded noise, so the files
// come out byte for byte the same on every run and anyone can remake them.
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

using Samples = std::vector<double>;

Samples Silence(double seconds) {
    return Samples(static_cast<std::size_t>(seconds * kRate), 0.0);
}
double TimeOf(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

// A tiny fixed generator: std distributions differ between libraries and
// the files must not.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

  private:
    std::uint32_t state_;
};

// One-pole low-pass: takes the hiss off noise and the edge off harmonics.
void LowPass(Samples& s, double cutoffHz) {
    const double a = 1.0 - std::exp(-kTau * cutoffHz / kRate);
    double y = 0;
    for (double& x : s)
        x = y += a * (x - y);
}

void HighPass(Samples& s, double cutoffHz) {
    Samples low = s;
    LowPass(low, cutoffHz);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] -= low[i];
}

// Adds `voice` into `mix` starting at `at` seconds, growing `mix` as needed.
void MixAt(Samples& mix, const Samples& voice, double at, double gain = 1.0) {
    const auto start = static_cast<std::size_t>(at * kRate);
    if (mix.size() < start + voice.size()) mix.resize(start + voice.size(), 0.0);
    for (std::size_t i = 0; i < voice.size(); ++i)
        mix[start + i] += gain * voice[i];
}

// Short linear ramps at both ends: a sound that starts or stops on a
// non-zero sample clicks.
void Declick(Samples& s, double inSeconds, double outSeconds) {
    const auto in = static_cast<std::size_t>(inSeconds * kRate);
    const auto out = static_cast<std::size_t>(outSeconds * kRate);
    for (std::size_t i = 0; i < in && i < s.size(); ++i)
        s[i] *= static_cast<double>(i) / in;
    for (std::size_t i = 0; i < out && i < s.size(); ++i)
        s[s.size() - 1 - i] *= static_cast<double>(i) / out;
}

// Folds the last `fade` seconds over the start, so the end runs straight
// into the beginning when the clip loops. The clip comes out `fade` shorter.
void MakeLoopable(Samples& s, double fade) {
    const auto f = static_cast<std::size_t>(fade * kRate);
    const std::size_t length = s.size() - f;
    for (std::size_t i = 0; i < f; ++i) {
        const double w = static_cast<double>(i) / f;
        // Equal-power weights keep the seam as loud as the rest.
        s[i] = s[i] * std::sin(w * kTau / 4) + s[length + i] * std::cos(w * kTau / 4);
    }
    s.resize(length);
}

void Normalise(Samples& s, double peakDb) {
    double peak = 0;
    for (double x : s)
        peak = std::max(peak, std::abs(x));
    if (peak <= 0) return;
    const double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (double& x : s)
        x *= gain;
}

// A struck tone: partials (frequency ratio, level) with their own decay,
// faster for the higher ones as in wood and glass.
Samples Struck(double freq, double seconds, double decayPerSecond,
               const std::vector<std::pair<double, double>>& partials) {
    Samples s = Silence(seconds);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        double v = 0;
        for (auto [ratio, level] : partials)
            v += level * std::exp(-decayPerSecond * ratio * t) * std::sin(kTau * freq * ratio * t);
        s[i] = v;
    }
    return s;
}

// A soft wooden knock: a low body tone with a quick inharmonic ring and a
// muffled tap of noise at the start.
Samples MakeHit() {
    Samples s = Struck(196.0, 0.14, 38.0, {{1.0, 1.0}, {2.76, 0.45}, {5.4, 0.18}});
    Samples tap = Silence(0.012);
    Noise noise(7);
    for (std::size_t i = 0; i < tap.size(); ++i)
        tap[i] = noise.Next() * std::exp(-TimeOf(i) * 400.0);
    LowPass(tap, 2500.0);
    MixAt(s, tap, 0.0, 0.8);
    Declick(s, 0.001, 0.02);
    Normalise(s, -4.0);
    return s;
}

// A falling bloop: a round tone whose pitch drops quickly, like something
// plopping into a hole, with a little bubble wobble.
Samples MakeHoleDrop() {
    Samples s = Silence(0.32);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        const double freq = 180.0 + 620.0 * std::exp(-t * 13.0) + 12.0 * std::sin(kTau * 26.0 * t);
        phase += kTau * freq / kRate;
        const double env = std::min(1.0, t / 0.006) * std::exp(-t * 9.0);
        s[i] = env * (std::sin(phase) + 0.18 * std::sin(2 * phase));
    }
    Declick(s, 0.0, 0.03);
    Normalise(s, -3.5);
    return s;
}

// A bright arpeggio of a major chord, climbing and ringing together, with
// a bell-like overtone on each note.
Samples MakeFinish() {
    Samples mix;
    const double notes[] = {523.25, 659.25, 783.99, 1046.50}; // C5 E5 G5 C6
    for (int n = 0; n < 4; ++n) {
        Samples note =
            Struck(notes[n], 0.85 - 0.06 * n, 3.6, {{1.0, 1.0}, {2.0, 0.28}, {3.0, 0.12}, {4.2, 0.05}});
        Declick(note, 0.004, 0.06);
        MixAt(mix, note, 0.085 * n, n == 3 ? 0.9 : 0.75);
    }
    Declick(mix, 0.0, 0.08);
    Normalise(mix, -3.0);
    return mix;
}

// A band-limited sawtooth: a buzz with no aliasing whistle.
double Saw(double phase, double freq) {
    double v = 0;
    for (int k = 1; k * freq < kRate / 2.5; ++k)
        v += std::sin(k * phase) / k;
    return v;
}

// A buzzing blade: a sawtooth motor tone with a whine above it, gritty
// noise for the cutting, and a slight flutter; loops seamlessly.
Samples MakeSaw() {
    const double loop = 0.6, fade = 0.08;
    Samples s = Silence(loop + fade);
    Samples grit = Silence(loop + fade);
    Noise noise(11);
    for (double& x : grit)
        x = noise.Next();
    HighPass(grit, 1200.0);
    LowPass(grit, 5000.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        const double flutter = 1.0 + 0.2 * std::sin(kTau * 15.0 * t);
        const double motor = Saw(kTau * 140.0 * t, 140.0);
        const double whine = std::sin(kTau * 1680.0 * t + 0.6 * std::sin(kTau * 7.0 * t));
        s[i] = flutter * (0.55 * motor + 0.14 * whine + 0.35 * grit[i]);
    }
    LowPass(s, 6000.0);
    MakeLoopable(s, fade);
    Normalise(s, -6.0);
    return s;
}

// A low idle hum: a motor turning over gently, a fundamental with two soft
// harmonics and a slow swell; loops seamlessly.
Samples MakeSawIdle() {
    const double loop = 1.0, fade = 0.15;
    Samples s = Silence(loop + fade);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        const double swell = 0.85 + 0.15 * std::sin(kTau * 3.0 * t);
        const double p = kTau * 74.0 * t;
        s[i] = swell * (std::sin(p) + 0.45 * std::sin(2 * p + 0.3) + 0.18 * std::sin(3 * p + 1.1) +
                        0.05 * std::sin(kTau * 888.0 * t));
    }
    MakeLoopable(s, fade);
    Normalise(s, -9.0);
    return s;
}

// A sparkly pick-up: quick rising glassy blips, each a detuned pair so it
// shimmers, over a soft high glitter of noise.
Samples MakePickUp() {
    Samples mix;
    const double notes[] = {1318.5, 1661.2, 1975.5, 2637.0}; // E6 G#6 B6 E7
    for (int n = 0; n < 4; ++n) {
        Samples blip = Struck(notes[n], 0.3, 9.0, {{1.0, 1.0}, {1.006, 0.8}, {2.0, 0.15}});
        Declick(blip, 0.002, 0.03);
        MixAt(mix, blip, 0.055 * n, 0.8 + 0.05 * n);
    }
    Samples glitter = Silence(0.35);
    Noise noise(23);
    for (std::size_t i = 0; i < glitter.size(); ++i)
        glitter[i] = noise.Next() * std::exp(-TimeOf(i) * 12.0);
    HighPass(glitter, 6000.0);
    MixAt(mix, glitter, 0.0, 0.12);
    Declick(mix, 0.001, 0.05);
    Normalise(mix, -4.0);
    return mix;
}

std::vector<std::int16_t> ToPcm(const Samples& s) {
    std::vector<std::int16_t> pcm(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i], -1.0, 1.0) * 32767.0));
    return pcm;
}

struct SoundRecipe {
    const char* name;
    std::function<Samples()> make;
};

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : std::string(KERF_CONTENT_DIR) + "/sounds";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const SoundRecipe recipes[] = {
        {"Hit", MakeHit}, {"HoleDrop", MakeHoleDrop}, {"Finish", MakeFinish},
        {"Saw", MakeSaw}, {"SawIdle", MakeSawIdle},   {"PickUp", MakePickUp},
    };
    int failures = 0;
    for (const SoundRecipe& r : recipes) {
        const Samples samples = r.make();
        const AudioClip clip(r.name, kRate, 1, ToPcm(samples));
        const std::string path = (out / (std::string(r.name) + ".wav")).string();
        std::string error;
        if (!clip.WriteWav(path, &error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            ++failures;
            continue;
        }
        double peak = 0;
        for (double x : samples)
            peak = std::max(peak, std::abs(x));
        std::printf("%-9s %6.3f s  peak %5.1f dBFS  %s\n", r.name, clip.length(), 20 * std::log10(peak),
                    path.c_str());
    }
    return failures == 0 ? 0 : 1;
}
