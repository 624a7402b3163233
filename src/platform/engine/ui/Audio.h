#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

// A sound by asset path, with the file it is played from once resolved.
struct AudioClip {
    std::string name;
    std::string assetPath;
    std::string filePath;
    double length = 0;  // seconds; 0 = unknown (the device is asked)
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// What plays sounds: the SDL backend's mixer, or the recording stand-in. Voices are ids; 0 is "none".
class AudioDevice {
public:
    using Voice = std::uint64_t;
    virtual ~AudioDevice() = default;
    virtual Voice Play(const std::string& file, bool loop, float volume, float pitch) = 0;
    virtual void Stop(Voice v) = 0;
    virtual void Pause(Voice v) = 0;
    virtual void Resume(Voice v) = 0;
    virtual void SetVolume(Voice v, float volume) = 0;
    virtual void SetPitch(Voice v, float pitch) { (void)v; (void)pitch; }
    virtual void SetLoop(Voice v, bool loop) { (void)v; (void)loop; }
    // -1 all left, 0 centre, 1 all right.
    virtual void SetPan(Voice v, float pan) { (void)v; (void)pan; }
    // Sounding now (a paused voice is not).
    virtual bool IsPlaying(Voice v) const = 0;
    // Seconds into the clip; 0 when unknown.
    virtual double Position(Voice v) const { (void)v; return 0; }
    // Length of a file in seconds; 0 when unknown.
    virtual double ClipLength(const std::string& file) = 0;
};

// Plays nothing and records every call; a voice counts as playing for the clip's length in engine time
// (times its pitch), forever when looping, so a run without sound behaves as one with it.
class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(Engine& eng) : mEngine(eng) {}

    struct Call {
        std::string op;  // "Play", "Stop", "Pause", "Resume", "SetVolume", "SetPitch", "SetLoop"
        Voice voice = 0;
        std::string file;
        float value = 0;  // volume, pitch or loop flag
    };
    const std::vector<Call>& calls() const { return mCalls; }
    void ClearCalls() { mCalls.clear(); }
    // Gives a file a length (otherwise read from a WAV header, else 0).
    void SetClipLength(const std::string& file, double seconds) { mLengths[file] = seconds; }
    float VolumeOf(Voice v) const;
    std::size_t ActiveVoices() const;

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

private:
    struct VoiceState {
        std::string file;
        bool loop = false;
        float volume = 1, pitch = 1;
        double length = 0;
        double played = 0;       // clip seconds played up to `since`
        double since = 0;        // engine time of the last change of rate
        bool paused = false;
        bool stopped = false;
    };
    double Now() const;
    double PlayedNow(const VoiceState& s) const;
    void Settle(VoiceState& s);
    const VoiceState* Find(Voice v) const;

    Engine& mEngine;
    Voice mNext = 0;
    std::map<Voice, VoiceState> mVoices;
    std::map<std::string, double> mLengths;
    std::vector<Call> mCalls;
};

// The current engine's audio device; a NullAudioDevice until a backend installs its own.
namespace Audio {
AudioDevice& Device();
std::shared_ptr<AudioDevice> DevicePtr();
void SetDevice(std::shared_ptr<AudioDevice> device);
// The stand-in device when it is the one installed (tests read its calls), else null.
NullAudioDevice* NullDevice();
// Reads a WAV file's length from its header; 0 when the file is missing or not a WAV.
double WavLength(const std::string& file);
}  // namespace Audio

}  // namespace engine
