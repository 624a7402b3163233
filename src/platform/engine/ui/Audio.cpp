#include "platform/engine/ui/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/AudioSource.h"

namespace engine {

// ---- the stand-in device

double NullAudioDevice::Now() const { return mEngine.time().time; }

// With 2 seconds settled at time 10 and pitch 1.5, the result at time 14 is 2 + 4 * 1.5 = 8. It is
// not limited to the clip's length; Position wraps or caps it.
double NullAudioDevice::PlayedNow(const VoiceState& s) const {
    if (s.paused || s.stopped) return s.played;
    return s.played + (Now() - s.since) * s.pitch;
}

void NullAudioDevice::Settle(VoiceState& s) {
    // The progress must be taken before `since` moves, or the time elapsed since the last change
    // would be lost.
    s.played = PlayedNow(s);
    s.since = Now();
}

const NullAudioDevice::VoiceState* NullAudioDevice::Find(Voice v) const {
    auto it = mVoices.find(v);
    return it == mVoices.end() ? nullptr : &it->second;
}

AudioDevice::Voice NullAudioDevice::Play(const std::string& file, bool loop, float volume, float pitch) {
    // Counting up before use makes the first id 1, which keeps 0 free to mean "none".
    Voice v = ++mNext;
    VoiceState s;
    s.file = file;
    s.loop = loop;
    s.volume = volume;
    // Only the size of the pitch counts, so a negative one still moves progress forward.
    s.pitch = std::fabs(pitch);
    s.length = ClipLength(file);
    s.since = Now();
    mVoices[v] = s;
    mCalls.push_back({"Play", v, file, volume});
    // Forget voices that ended long ago, so a long run does not grow without bound.
    if (mVoices.size() > 256) {
        for (auto it = mVoices.begin(); it != mVoices.end();) {
            // The new voice is spared explicitly, because with an unknown length of 0 it would
            // already count as finished. Paused voices stay so they can be resumed; a dropped id
            // is then treated like one that never existed.
            if (it->first != v && !IsPlaying(it->first) && !it->second.paused)
                it = mVoices.erase(it);
            else
                ++it;
        }
    }
    return v;
}

void NullAudioDevice::Stop(Voice v) {
    auto it = mVoices.find(v);
    if (it == mVoices.end()) return;
    // Settled before the flag is set, since PlayedNow returns only the settled amount for a
    // stopped voice. Position then stays where the sound ended.
    Settle(it->second);
    it->second.stopped = true;
    mCalls.push_back({"Stop", v, it->second.file, 0});
}

void NullAudioDevice::Pause(Voice v) {
    auto it = mVoices.find(v);
    if (it == mVoices.end() || it->second.paused) return;
    Settle(it->second);
    it->second.paused = true;
    mCalls.push_back({"Pause", v, it->second.file, 0});
}

void NullAudioDevice::Resume(Voice v) {
    auto it = mVoices.find(v);
    if (it == mVoices.end() || !it->second.paused) return;
    it->second.paused = false;
    // Restarting the clock here leaves the paused span out: a voice paused at 5 and resumed at 9
    // does not gain 4 seconds.
    it->second.since = Now();
    mCalls.push_back({"Resume", v, it->second.file, 0});
}

void NullAudioDevice::SetVolume(Voice v, float volume) {
    auto it = mVoices.find(v);
    if (it == mVoices.end()) return;
    it->second.volume = volume;
    mCalls.push_back({"SetVolume", v, it->second.file, volume});
}

void NullAudioDevice::SetPan(Voice v, float pan) {
    if (mVoices.count(v)) mCalls.push_back({"SetPan", v, mVoices[v].file, pan});
}

void NullAudioDevice::SetPitch(Voice v, float pitch) {
    auto it = mVoices.find(v);
    if (it == mVoices.end()) return;
    // Banks the time played at the old pitch. Otherwise 4 seconds played at pitch 1 would turn
    // into 8 on a change to pitch 2.
    Settle(it->second);
    it->second.pitch = std::fabs(pitch);
    mCalls.push_back({"SetPitch", v, it->second.file, pitch});
}

void NullAudioDevice::SetLoop(Voice v, bool loop) {
    auto it = mVoices.find(v);
    if (it == mVoices.end()) return;
    it->second.loop = loop;
    mCalls.push_back({"SetLoop", v, it->second.file, loop ? 1.0f : 0.0f});
}

bool NullAudioDevice::IsPlaying(Voice v) const {
    const VoiceState* s = Find(v);
    if (!s || s->stopped || s->paused) return false;
    if (s->loop) return true;
    // A voice of unknown length (0) is finished at once unless it loops.
    return PlayedNow(*s) < s->length;
}

double NullAudioDevice::Position(Voice v) const {
    const VoiceState* s = Find(v);
    if (!s) return 0;
    double p = PlayedNow(*s);
    if (s->length <= 0) return 0;
    // For a 3 second clip with 7 seconds played, a looping voice is at 1 and a single play stays
    // at 3. The zero check above keeps fmod from dividing by 0.
    return s->loop ? std::fmod(p, s->length) : std::min(p, s->length);
}

double NullAudioDevice::ClipLength(const std::string& file) {
    auto it = mLengths.find(file);
    if (it != mLengths.end()) return it->second;
    double len = Audio::WavLength(file);
    // A failed read is remembered as 0 too, so the file is not opened again for each play;
    // SetClipLength can still replace the entry.
    mLengths[file] = len;
    return len;
}

float NullAudioDevice::VolumeOf(Voice v) const {
    const VoiceState* s = Find(v);
    return s ? s->volume : 0;
}

std::size_t NullAudioDevice::ActiveVoices() const {
    std::size_t n = 0;
    for (auto& [v, s] : mVoices)
        if (IsPlaying(v)) ++n;
    return n;
}

// ---- the current device

namespace {
struct AudioService {
    explicit AudioService(Engine& eng) : device(std::make_shared<NullAudioDevice>(eng)) {}
    std::shared_ptr<AudioDevice> device;
};

// Assembles four bytes, lowest first. The top byte is widened to unsigned before the shift so that
// it cannot run into the sign bit of an int.
std::uint32_t ReadU32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
}  // namespace

namespace Audio {

AudioDevice& Device() { return *DevicePtr(); }

std::shared_ptr<AudioDevice> DevicePtr() { return Engine::Current().Service<AudioService>().device; }

void SetDevice(std::shared_ptr<AudioDevice> device) {
    auto& s = Engine::Current().Service<AudioService>();
    s.device = device ? std::move(device) : std::make_shared<NullAudioDevice>(Engine::Current());
}

NullAudioDevice* NullDevice() { return dynamic_cast<NullAudioDevice*>(DevicePtr().get()); }

double WavLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12)) return 0;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return 0;
    std::uint32_t byteRate = 0;
    // Walks the chunks until "data" turns up. The limit of 64 bounds the work on a malformed file.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) return 0;
        std::uint32_t size = ReadU32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return 0;
            byteRate = ReadU32(fmt + 8);
            // Skips what is left of the chunk after the 16 bytes read, plus the pad byte that
            // follows an odd size. A size of 18 skips 2 more bytes.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // 352800 data bytes at 176400 bytes per second give 2 seconds. If no "fmt " chunk came
            // first, the rate is still 0 and so is the result.
            return byteRate > 0 ? static_cast<double>(size) / byteRate : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
        if (!in) return 0;
    }
    return 0;
}

}  // namespace Audio

// ---- audio source

namespace {
AudioSource::ClipResolver& Resolver() {
    static AudioSource::ClipResolver fn;
    return fn;
}
}  // namespace

void AudioSource::SetClipResolver(ClipResolver fn) { Resolver() = std::move(fn); }

AudioClipPtr AudioSource::ResolveClip(const std::string& assetPath) {
    auto& fn = Resolver();
    if (!fn || assetPath.empty()) return nullptr;
    AudioClipPtr c;
    Guard("audio clip resolver", [&] { c = fn(assetPath); });
    return c;
}

void AudioSource::SetClipPath(const std::string& assetPath) {
    if (assetPath.empty()) {
        clip = nullptr;
        return;
    }
    if (auto c = ResolveClip(assetPath)) {
        clip = c;
        return;
    }
    // Nothing resolved the path, so a clip without a file stands in for it; "sfx/tap.wav" gets the
    // name "tap.wav". Play tries the resolver again later.
    auto c = std::make_shared<AudioClip>();
    c->assetPath = assetPath;
    auto slash = assetPath.find_last_of('/');
    c->name = slash == std::string::npos ? assetPath : assetPath.substr(slash + 1);
    clip = c;
}

void AudioSource::Play() {
    // Comes before the clip check, so a source whose clip was cleared still ends its old sound.
    Stop();
    if (!clip) return;
    // The resolver may have been installed after the path was set. A found clip replaces the old
    // one, so the next Play skips this lookup.
    if (clip->filePath.empty())
        if (auto c = ResolveClip(clip->assetPath); c && !c->filePath.empty()) clip = c;
    if (clip->filePath.empty()) {
        LogWarning("audio source '", gameObject() ? gameObject()->name() : "", "': clip '", clip->assetPath, "' has no file");
        return;
    }
    auto dev = Audio::DevicePtr();
    if (auto* stand = dynamic_cast<NullAudioDevice*>(dev.get()); stand && clip->length > 0)
        stand->SetClipLength(clip->filePath, clip->length);
    mVoice = dev->Play(clip->filePath, mLoop, mMute ? 0.0f : mVolume, mPitch);
    mDevice = dev;
    if (mVoice && mPan != 0) dev->SetPan(mVoice, mPan);
    mPaused = false;
}

void AudioSource::Stop() {
    // The voice id means something only to the device that issued it. If that device is gone, lock
    // gives null and only the local state is reset.
    if (auto dev = mDevice.lock(); dev && mVoice) dev->Stop(mVoice);
    mVoice = 0;
    mPaused = false;
}

void AudioSource::Pause() {
    auto dev = mDevice.lock();
    if (!dev || !mVoice || mPaused) return;
    dev->Pause(mVoice);
    mPaused = true;
}

void AudioSource::UnPause() {
    auto dev = mDevice.lock();
    if (!dev || !mVoice || !mPaused) return;
    dev->Resume(mVoice);
    mPaused = false;
}

bool AudioSource::isPlaying() const {
    auto dev = mDevice.lock();
    return dev && mVoice && !mPaused && dev->IsPlaying(mVoice);
}

double AudioSource::time() const {
    auto dev = mDevice.lock();
    return dev && mVoice ? dev->Position(mVoice) : 0;
}

void AudioSource::SetLoop(bool on) {
    mLoop = on;
    if (auto dev = mDevice.lock(); dev && mVoice) dev->SetLoop(mVoice, on);
}

void AudioSource::SetVolume(float v) {
    // NaN is caught first because clamp would let it through: all comparisons with it are false.
    mVolume = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
    if (auto dev = mDevice.lock(); dev && mVoice) dev->SetVolume(mVoice, mMute ? 0.0f : mVolume);
}

void AudioSource::SetPanStereo(float pan) {
    mPan = std::isnan(pan) ? 0 : std::clamp(pan, -1.0f, 1.0f);
    if (auto dev = mDevice.lock(); dev && mVoice) dev->SetPan(mVoice, mPan);
}

void AudioSource::SetPitch(float p) {
    mPitch = std::isnan(p) ? 1 : p;
    if (auto dev = mDevice.lock(); dev && mVoice) dev->SetPitch(mVoice, mPitch);
}

void AudioSource::SetMute(bool on) {
    mMute = on;
    // Muting sends 0 but leaves mVolume alone, so unmuting restores the level, including one set
    // while muted.
    if (auto dev = mDevice.lock(); dev && mVoice) dev->SetVolume(mVoice, mMute ? 0.0f : mVolume);
}

void AudioSource::Start() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
