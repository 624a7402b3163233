/*
 * Synthesises short sounds and a music loop from sine waves and noise, and stores sample lists as
 * WAV files. Each recipe mixes its notes into a float buffer sized in seconds, then scales the
 * result to a chosen peak, so the gains inside a recipe only set the balance between its parts. A
 * table maps sound names to recipes, and looking up a name runs its recipe anew. Nothing random
 * comes from outside, so a name gives the same samples on each run.
 */
#include "SoundGen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Equal temperament around note 69 at 440 Hz: twelve notes up doubles the frequency, so note 81
// gives 880 Hz.
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Tone, Sweep and Pad add to what is already in the buffer, so overlapping notes mix and their sum
// may pass 1 until Done scales it. Times are in seconds from the start of the buffer.
struct Buffer {
    std::vector<float> s;
    explicit Buffer(double seconds) : s(static_cast<std::size_t>(seconds * kRate), 0.0f) {}
    // A tone from `start` for `len` seconds: a few soft harmonics, a quick attack and an exponential fall.
    void Tone(double start, double len, double freq, double gain, double decay, double harmonics = 0.25) {
        auto a = static_cast<std::size_t>(start * kRate);
        auto n = static_cast<std::size_t>(len * kRate);
        // The second test cuts a note off at the end of the buffer, so a recipe may let a note run
        // past it without writing out of bounds.
        for (std::size_t i = 0; i < n && a + i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // Three factors shape the note: a 4 ms rise from zero, the exponential fall, and a
            // linear fade over the last 10 ms. Without the two ramps the wave would start or stop
            // abruptly and be heard as a click.
            double env = std::min(1.0, t / 0.004) * std::exp(-t * decay) * std::min(1.0, (len - t) / 0.01);
            double v = std::sin(2 * kPi * freq * t) + harmonics * std::sin(4 * kPi * freq * t) +
                       harmonics * 0.4 * std::sin(6 * kPi * freq * t);
            // The partials have amplitudes 1, h and 0.4h, so dividing by 1 + 1.4h keeps the note
            // within its gain whatever the harmonics; at 0.25 the divisor is 1.35.
            s[a + i] += static_cast<float>(gain * env * v / (1 + 1.4 * harmonics));
        }
    }
    // A pitch glide with a little noise, for whooshes.
    void Sweep(double start, double len, double f0, double f1, double gain, double noise) {
        auto a = static_cast<std::size_t>(start * kRate);
        auto n = static_cast<std::size_t>(len * kRate);
        double phase = 0;
        std::uint32_t seed = 12345;
        for (std::size_t i = 0; i < n && a + i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate, u = t / len;
            // The phase is summed step by step because the frequency changes with each sample;
            // multiplying the current frequency by t would bend the glide away from f0 to f1.
            phase += 2 * kPi * (f0 + (f1 - f0) * u) / kRate;
            // The unsigned multiplication wraps at 32 bits by design. The seed is fixed for each
            // call, so the noise repeats exactly.
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits, 0 to 16777215, are mapped to the range from -1 up to just under 1.
            double r = (static_cast<double>(seed >> 8) / 8388608.0) - 1.0;
            double env = std::sin(kPi * u);
            s[a + i] += static_cast<float>(gain * env * ((1 - noise) * std::sin(phase) + noise * r));
        }
    }
    // A slow pad chord for the music: sines that swell in and out over the whole span.
    void Pad(double start, double len, std::initializer_list<int> notes, double gain) {
        auto a = static_cast<std::size_t>(start * kRate);
        auto n = static_cast<std::size_t>(len * kRate);
        for (std::size_t i = 0; i < n && a + i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate, u = t / len;
            // The squared sine is zero at both ends and flat there, so pads laid end to end join
            // without a step.
            double env = std::pow(std::sin(kPi * u), 2);
            double v = 0;
            for (int note : notes) {
                double f = Midi(note);
                // The octave partial has its phase rocked at 0.2 Hz, which makes the held chord
                // shimmer slowly.
                v += std::sin(2 * kPi * f * t) + 0.15 * std::sin(2 * kPi * 2 * f * t + 0.3 * std::sin(2 * kPi * 0.2 * t));
            }
            s[a + i] += static_cast<float>(gain * env * v / notes.size());
        }
    }
    // Scales the loudest sample to the given peak: with a maximum of 1.6 and a peak of 0.8, each
    // sample is halved. A silent buffer is left as it is, which avoids dividing by zero. It
    // changes the buffer itself, so it belongs after the last note.
    std::vector<float> Done(double peak = 0.8) {
        float m = 0;
        for (float v : s) m = std::max(m, std::fabs(v));
        if (m > 0)
            for (float& v : s) v = static_cast<float>(v / m * peak);
        return s;
    }
};

std::vector<float> Click() {
    Buffer b(0.06);
    b.Tone(0, 0.06, 1760, 1.0, 90, 0.1);
    return b.Done(0.6);
}
std::vector<float> NumClick() {
    Buffer b(0.08);
    b.Tone(0, 0.08, 1175, 1.0, 60, 0.2);
    return b.Done(0.6);
}
std::vector<float> NumClear() {
    Buffer b(0.3);
    b.Tone(0.0, 0.15, Midi(81), 0.8, 18);
    b.Tone(0.07, 0.23, Midi(88), 0.9, 14);
    return b.Done(0.7);
}
std::vector<float> RowClear() {
    Buffer b(0.5);
    int notes[] = {84, 88, 91, 96};
    // Notes start 70 ms apart and each is shortened by its own delay, so all end together at 0.5
    // s; the last starts at 0.21 s and lasts 0.29 s. Other recipes stagger their notes in the same
    // way.
    for (int i = 0; i < 4; ++i) b.Tone(i * 0.07, 0.5 - i * 0.07, Midi(notes[i]), 0.7, 9);
    return b.Done(0.7);
}
std::vector<float> Add() {
    Buffer b(0.3);
    b.Sweep(0, 0.28, 320, 980, 0.9, 0.25);
    b.Tone(0.18, 0.12, Midi(79), 0.4, 20);
    return b.Done(0.6);
}
std::vector<float> AddShake() {
    Buffer b(0.25);
    auto n = b.s.size();
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        // The tremolo swings between 0.2 and 1.0, 28 times a second, and gives the shaking effect.
        double trem = 0.6 + 0.4 * std::sin(2 * kPi * 28 * t);
        double env = std::sin(kPi * t / 0.25);
        b.s[i] = static_cast<float>(env * trem * (std::sin(2 * kPi * 140 * t) + 0.3 * std::sin(2 * kPi * 280 * t)));
    }
    return b.Done(0.6);
}
std::vector<float> BreakRecord() {
    Buffer b(0.9);
    int notes[] = {72, 76, 79, 84};
    // The decay grows from 4 to 7, so later, higher notes die away faster.
    for (int i = 0; i < 4; ++i) b.Tone(i * 0.1, 0.9 - i * 0.1, Midi(notes[i]), 0.6, 4 + i);
    return b.Done(0.75);
}
std::vector<float> GoalDisplay() {
    Buffer b(0.7);
    b.Tone(0, 0.7, Midi(76), 0.8, 5, 0.5);
    b.Tone(0.0, 0.7, Midi(83), 0.3, 7, 0.2);
    return b.Done(0.65);
}
std::vector<float> GameWin() {
    Buffer b(1.4);
    int notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) b.Tone(i * 0.09, 1.4 - i * 0.09, Midi(notes[i]), 0.5, 3);
    // A held chord enters after the run of single notes has begun, and ends with it at 1.4 s.
    for (int n : {72, 76, 79}) b.Tone(0.55, 0.85, Midi(n), 0.35, 2.5);
    return b.Done(0.8);
}
std::vector<float> StageWin() {
    Buffer b(0.9);
    int notes[] = {67, 71, 74, 79};
    for (int i = 0; i < 4; ++i) b.Tone(i * 0.08, 0.9 - i * 0.08, Midi(notes[i]), 0.6, 4.5);
    return b.Done(0.75);
}
std::vector<float> GameLose() {
    Buffer b(1.1);
    int notes[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i) b.Tone(i * 0.22, 1.1 - i * 0.22, Midi(notes[i]), 0.7, 3.5, 0.35);
    return b.Done(0.7);
}
std::vector<float> WheelRoll() {
    Buffer b(1.6);
    double t = 0, gap = 0.05;
    // The gaps run 0.05, 0.053, 0.0562 and so on. The last tick starts before 1.5 s and lasts 0.04
    // s, so it fits in the 1.6 s buffer.
    while (t < 1.5) {
        b.Tone(t, 0.04, 2100, 0.8, 120, 0.1);
        t += gap;
        gap *= 1.06;  // the wheel slows down
    }
    return b.Done(0.55);
}
std::vector<float> WheelReward() {
    Buffer b(0.8);
    int notes[] = {88, 91, 96, 100};
    for (int i = 0; i < 4; ++i) b.Tone(i * 0.06, 0.8 - i * 0.06, Midi(notes[i]), 0.5, 6, 0.15);
    return b.Done(0.7);
}
// Calm and looping: four bars of soft chords with a slow arpeggio, silent at both ends of the loop.
std::vector<float> Background() {
    const double bar = 4.0;
    Buffer b(bar * 4);
    const std::initializer_list<int> chords[] = {{48, 55, 64, 71}, {45, 52, 60, 67}, {41, 48, 57, 64}, {43, 50, 59, 65}};
    const int arps[4][4] = {{72, 76, 79, 83}, {69, 72, 76, 79}, {65, 69, 72, 76}, {67, 71, 74, 77}};
    for (int i = 0; i < 4; ++i) {
        b.Pad(i * bar, bar, chords[i], 0.55);
        // Each bar plays its four notes twice. In the first bar the eighth note starts at 3.4 s
        // and rings until 4.6 s, which carries the sound over into the second chord.
        for (int k = 0; k < 8; ++k) b.Tone(i * bar + 0.25 + k * 0.45, 1.2, Midi(arps[i][k % 4]), 0.12, 2.2, 0.1);
    }
    return b.Done(0.5);
}

const std::map<std::string, std::function<std::vector<float>()>>& Table() {
    // Built on first use. The map keeps its keys sorted, which is what fixes the order that Names
    // returns, whatever the order here.
    static const std::map<std::string, std::function<std::vector<float>()>> t = {
        {"snd_ui_click", Click},
        {"snd_game_num_click_w", NumClick},
        {"snd_game_num_clear_w", NumClear},
        {"snd_game_row_clear_w", RowClear},
        {"snd_game_add", Add},
        {"snd_game_add_shake", AddShake},
        {"snd_break_record", BreakRecord},
        {"snd_goal_display", GoalDisplay},
        {"snd_game_win", GameWin},
        {"snd_stage_win", StageWin},
        {"snd_game_lose", GameLose},
        {"snd_wheel_roll", WheelRoll},
        {"snd_wheel_get_reward", WheelReward},
        {"snd_background", Background},
    };
    return t;
}

}  // namespace

// An empty result stands for an unknown name, so a recipe must return at least one sample to be
// told apart from it.
std::vector<float> Make(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? std::vector<float>{} : it->second();
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& [n, fn] : Table()) out.push_back(n);
    return out;
}

bool WriteWav(const std::string& file, const std::vector<float>& samples, int rate) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    // Bytes are written lowest first by hand, so the file is little-endian on any host.
    auto u32 = [&](std::uint32_t v) {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](std::uint16_t v) {
        unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out the first 8 bytes of the 44-byte header, hence 36 plus the sample
    // bytes.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (float v : samples) {
        // Clamping comes first, since a value beyond full scale would not fit in 16 bits. Scaling
        // is symmetric: 1 gives 32767 and -1 gives -32767.
        auto q = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<std::uint16_t>(q));
    }
    // Buffered data may only fail to reach the disk on closing, so both results count. The close
    // stands first in the condition so that it runs even after a write error.
    bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

}  // namespace soundgen
