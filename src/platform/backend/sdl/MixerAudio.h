#pragma once
// The engine's audio device on SDL_mixer: every voice is a mixer channel playing a decoded clip
// (WAV, MP3 or OGG). Without a sound card it opens SDL's dummy driver, so the game runs the same.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ui/Audio.h"

struct Mix_Chunk;

namespace backend {

class MixerAudio : public engine::AudioDevice {
public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the audio device (the dummy driver when no other opens); false with a stderr line when even
    // that fails, and every call is then a quiet no-op.
    bool Open();
    bool open() const { return mOpen; }
    // The SDL audio driver in use ("dummy", "pulseaudio", ...); empty when closed.
    std::string driver() const;

    Voice Play(const std::string& file, bool loop, float volume, float pitch) override;
    void Stop(Voice v) override;
    void Pause(Voice v) override;
    void Resume(Voice v) override;
    void SetVolume(Voice v, float volume) override;
    void SetPitch(Voice v, float pitch) override;
    void SetLoop(Voice v, bool loop) override;
    void SetPan(Voice v, float pan) override;
    bool IsPlaying(Voice v) const override;
    double Position(Voice v) const override;
    double ClipLength(const std::string& file) override;

    // Pauses or resumes everything (the application going to the background).
    void PauseAll(bool paused);
    // The mixer volume of a voice's channel, 0..128; -1 when the voice is gone.
    int ChannelVolume(Voice v) const;

private:
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        double length = 0;
    };
    struct VoiceState {
        int channel = -1;
        std::string file;
        bool loop = false, paused = false;
        float pitch = 1;
        double startedAt = 0, pausedAt = 0, pausedTotal = 0, length = 0;
    };
    Clip* Load(const std::string& file);
    VoiceState* Live(Voice v);
    const VoiceState* Live(Voice v) const;
    static double Now();

    bool mOpen = false, mInitedAudio = false, mAllPaused = false;
    double mAllPausedAt = 0;
    int mFrequency = 44100, mChannels = 2;
    std::uint16_t mFormat = 0;
    std::map<std::string, Clip> mClips;
    std::map<std::string, bool> mReported;
    std::map<Voice, VoiceState> mVoices;
    std::vector<Voice> mChannelOwner;  // which voice a mixer channel last played
    Voice mNext = 0;
};

}  // namespace backend
