#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;

// Mono samples in [-1, 1] for one of the game's sounds, by its file stem ("snd_ui_click"); empty when
// the name is not one of them.
std::vector<float> Make(const std::string& name);
// The stems this tool knows, in a fixed order.
std::vector<std::string> Names();
// 16-bit PCM WAV; false when the file cannot be written.
bool WriteWav(const std::string& file, const std::vector<float>& samples, int rate = kRate);

}  // namespace soundgen
