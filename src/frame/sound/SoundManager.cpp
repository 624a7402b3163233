/*
 * Plays short sounds on a pool of reusable SoundPlayers and background music on one source of its
 * own. A sound passes through PrepareVariant, a clip load and StartPlayer; unless it loops, the
 * player then waits out its clip in a routine stepped by Update, and its PlaybackComplete signal
 * puts it back in the pool. Asynchronous plays also enter their player by path in _soundPlayerMap,
 * where StopSound finds it. Music loads carry a request number, so only the newest one may start.
 */
#include "SoundManager.h"

#include <algorithm>
#include <cmath>

#include "SoundPlayMediator.h"
#include "frame/GameFacade.h"
#include "frame/LogManager.h"
#include "frame/ParlowConst.h"
#include "frame/assets/AssetLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/Camera.h"
#include "profile/UserProxy.h"

namespace Quendra {

namespace {
// Equal or reversed bounds give low and draw no random number. With 0.8 and 1.2 a random value of
// 0.5 gives 1.0.
float Between(float low, float high) {
    if (!(high > low)) return low;
    return low + (high - low) * engine::Engine::Current().RandomValue();
}
}  // namespace

// ---- player

SoundPlayer::SoundPlayer(engine::AudioSource* source, IRoutineControl* runner)
    : _audioSource(source), _audioTransform(source->transform()), mRunner(runner) {}

// Sets up the source for one play and picks how its end is watched. targetPosition counts only for
// Positioned and targetTransform only for Tracking.
bool SoundPlayer::Play(const SoundEntity& entity, float volumeMultiplier, float pitchMultiplier, PlayMode mode,
                       engine::RectTransform* targetTransform, engine::Vector3 targetPosition,
                       std::function<void(const std::string&)> playFinishedCallback, std::string& error) {
    int modeValue = static_cast<int>(mode);
    // Rejected before any field changes, so StartPlayer can put the player straight back in the
    // pool.
    if (modeValue < 0 || modeValue > 3) {
        error = "Cannot process unknown PlayMode '" + std::to_string(modeValue) + "'.";
        return false;
    }
    _currentSound = entity.soundType;
    _currentCallback = std::move(playFinishedCallback);
    float pitch = Between(entity.pitchLow, entity.pitchHigh);
    float volume = Between(entity.volumeLow, entity.volumeHigh) * volumeMultiplier;
    _audioSource->clip = entity.audioClip;
    _audioSource->SetLoop(mode == PlayMode::Loop);
    _audioSource->SetPitch(pitch * pitchMultiplier);
    _audioSource->SetVolume(volume);
    // The source is reused, and an earlier Positioned or Tracking play may have left it panned.
    _audioSource->SetPanStereo(0);
    // The volume before distance is applied; PlaceAt scales from this each time, so the fading
    // does not build up from frame to frame.
    mBaseVolume = volume;
    _audioSource->Play();

    double length = entity.audioClip ? entity.audioClip->length : 0;
    if (length <= 0 && entity.audioClip && !entity.audioClip->filePath.empty())
        length = engine::Audio::Device().ClipLength(entity.audioClip->filePath);
    // Pitch changes how long the clip lasts: 3 seconds at a rate of 1.5 take 2. A rate of 0 gives
    // a wait of 0, and the end then rests on the isPlaying check in StartWait.
    double rate = static_cast<double>(pitch) * pitchMultiplier;
    double releaseTime = rate != 0 ? std::fabs(length / rate) : 0;

    engine::Weak<engine::RectTransform> self(_audioTransform);
    switch (mode) {
        case PlayMode::Simple:
            StartWait(releaseTime, {}, {});
            break;
        case PlayMode::Loop:
            // There is no routine here, so only Stop ends the play, and Stop works only while this
            // flag is set.
            _isWaiting = true;  // a looping effect is never released
            break;
        case PlayMode::Positioned:
            PlaceAt(targetPosition);
            StartWait(releaseTime, {}, [self] {
                if (self) self->SetLocalPosition({0, 0, 0});
            });
            break;
        case PlayMode::Tracking: {
            // The target may be destroyed during the play; the sound then stays where it last was,
            // with its last pan and volume.
            engine::Weak<engine::RectTransform> target(targetTransform);
            if (target) PlaceAt(target->position());
            StartWait(releaseTime,
                      [this, self, target](double) {
                          if (self && target) PlaceAt(target->position());
                      },
                      [self] {
                          if (self) self->SetLocalPosition({0, 0, 0});
                      });
            break;
        }
    }
    return true;
}

// Works out pan and loudness from where the sound lies in the main camera's view. Loudness is full
// within half a view height of the centre and falls to zero at twice that distance. For an
// orthographic size of 5 on a 1000 by 2000 screen the half width is 2.5, so a sound 1.25 to the
// right gets a pan of 0.5, and one 7.5 away plays at half volume. Without a camera or an engine it
// stays centred at full volume.
void SoundPlayer::SpatialMix(engine::Vector3 position, float& pan, float& volumeFactor) {
    pan = 0;
    volumeFactor = 1;
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !engine::Engine::HasCurrent()) return;
    const engine::View view = camera->view();
    const auto& screen = engine::Engine::Current().screen();
    const float halfH = view.orthographicSize > 0 ? view.orthographicSize : 1;
    const float halfW = halfH * static_cast<float>(std::max(1, screen.width)) / static_cast<float>(std::max(1, screen.height));
    const float dx = position.x - view.center.x, dy = position.y - view.center.y;
    pan = std::clamp(dx / halfW, -1.0f, 1.0f);
    const float beyond = std::max(0.0f, std::sqrt(dx * dx + dy * dy) - halfH);
    volumeFactor = std::clamp(1 - beyond / halfH, 0.0f, 1.0f);
}

void SoundPlayer::PlaceAt(engine::Vector3 position) {
    _audioTransform->SetPosition(position);
    float pan = 0, factor = 1;
    SpatialMix(position, pan, factor);
    _audioSource->SetPanStereo(pan);
    _audioSource->SetVolume(mBaseVolume * factor);
}

// Watches a play to its end. The first check comes RELEASE_MARGIN after the expected end; a source
// still playing then is asked again after each RETRYRELEASE_WAIT. atEnd runs only when the clip
// runs out by itself, not on Stop.
void SoundPlayer::StartWait(double releaseTime, std::function<void(double)> perFrame, std::function<void()> atEnd) {
    _isWaiting = true;
    mAtEnd = std::move(atEnd);
    struct State {
        double elapsed = 0;
        double nextCheck = 0;
    };
    auto st = std::make_shared<State>();
    st->nextCheck = releaseTime + SoundManager::RELEASE_MARGIN;
    mRoutine = mRunner->StartRoutine([this, st, perFrame](double dt) {
        st->elapsed += dt;
        if (perFrame) perFrame(dt);
        if (st->elapsed + 1e-9 < st->nextCheck) return true;
        if (_audioSource && _audioSource->isPlaying()) {
            st->nextCheck = st->elapsed + SoundManager::RETRYRELEASE_WAIT;
            return true;
        }
        mRoutine = 0;
        // Complete refuses to run while this is set, so it is cleared first.
        _isWaiting = false;
        if (mAtEnd) mAtEnd();
        std::string error;
        if (!Complete(error)) engine::LogError("SoundPlayer: ", error);
        // Update then drops this routine by its own id. A finished callback may already have
        // started a new play on this player under another id, which stays.
        return false;
    });
}

// Ends a play that has run out or been stopped. The sound and callback are moved out and the
// fields cleared before the signal, because the signal returns the player to the pool and the
// callback may start a new sound on it.
bool SoundPlayer::Complete(std::string& error) {
    if (_isWaiting) {
        error = "Playback completion handling cannot execute. Active playback still registered.";
        return false;
    }
    std::string sound = _currentSound;
    auto callback = std::move(_currentCallback);
    _currentSound.clear();
    _currentCallback = nullptr;
    mRoutine = 0;
    mAtEnd = nullptr;
    PlaybackComplete.Emit(this);
    if (callback) engine::Guard("sound finished callback", [&] { callback(sound); });
    return true;
}

// Ends a play early, looping or not. The finished callback still runs, through Complete, but the
// end action given to StartWait does not; parkPosition takes its place.
bool SoundPlayer::Stop(engine::Vector3 parkPosition, std::string& error) {
    if (!_isWaiting) {
        error = "Cannot stop, no active playback is registered.";
        return false;
    }
    _audioSource->Stop();
    _audioTransform->SetLocalPosition(parkPosition);
    if (mRoutine) mRunner->StopRoutine(mRoutine);
    mRoutine = 0;
    _isWaiting = false;
    return Complete(error);
}

// ---- manager

void SoundManager::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<SoundManager>("SoundManager")
        .Field("_initialPoolSize", &SoundManager::_initialPoolSize)
        .Field("_canGrowPool", &SoundManager::_canGrowPool);
}

void SoundManager::Awake() {
    if (!_initialized) Setup();
}

// Called from Awake, or from PrepareVariant when a sound is asked for before that; _initialized
// keeps it to one run.
void SoundManager::Setup() {
    backgroundAudioSource = gameObject()->GetOrAddComponent<engine::AudioSource>();
    GrowPool(_initialPoolSize);
    _initialized = true;
    engine::GameObject* top = gameObject();
    while (top->parent()) top = top->parent();
    top->SetKeepAcrossLoads(true);
}

void SoundManager::Start() {
    if (auto* facade = GameFacade::Instance()) facade->RegisterMediator(std::make_shared<SoundPlayMediator>(this));
}

void SoundManager::OnDestroy() {
    mFade.Kill();
    mRoutines.clear();
    // The mediator is removed only when it still shows this manager; one registered for another
    // manager stays.
    if (mvc::Facade::HasInstance())
        if (auto m = mvc::Facade::Instance()->RetrieveMediatorAs<SoundPlayMediator>(SoundPlayMediator::NAME);
            m && m->View() == this)
            mvc::Facade::Instance()->RemoveMediator(SoundPlayMediator::NAME);
}

// Adds n idle players, each on its own child object. mAllPlayers owns them, while _soundPlayerPool
// lists just the idle ones.
void SoundManager::GrowPool(int n) {
    if (mAllPlayers.empty()) {
        std::size_t room = static_cast<std::size_t>(std::max(n, _initialPoolSize)) * (_canGrowPool ? 2 : 1);
        _soundPlayerPool.reserve(room);
        mAllPlayers.reserve(room);
    }
    for (int i = 0; i < n; ++i) {
        ++_soundPlayerNameIndex;
        auto* go = engine::GameObject::Create(SOUNDPLAYER_GO_NAMEBASE + std::to_string(_soundPlayerNameIndex), gameObject());
        auto* source = go->AddComponent<engine::AudioSource>();
        auto player = std::make_unique<SoundPlayer>(source, this);
        SoundPlayer* raw = player.get();
        raw->PlaybackComplete.Connect([this](SoundPlayer* p) { _soundPlayerPool.push_back(p); });
        mAllPlayers.push_back(std::move(player));
        _soundPlayerPool.push_back(raw);
    }
}

engine::AudioClipPtr SoundManager::LoadClip(const std::string& path) const {
    auto asset = AssetLoader::LoadAsset<bundle::AudioClipAsset>(path);
    return asset ? ClipOf(path, *asset) : nullptr;
}

engine::AudioClipPtr SoundManager::ClipOf(const std::string& path, const bundle::AudioClipAsset& asset) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->assetPath = path;
    clip->filePath = asset.filePath;
    clip->length = asset.length;
    // The name is the part after the last slash: sounds/hit becomes hit, and a path without a
    // slash is used whole.
    auto slash = path.find_last_of('/');
    clip->name = slash == std::string::npos ? path : path.substr(slash + 1);
    return clip;
}

engine::AudioSource* SoundManager::Play_Internal(const std::string& soundType, bool onceAtTheSameTime,
                                                 float volumeMultiplier, float pitchMultiplier, PlayMode playMode,
                                                 engine::RectTransform* targetTransform, engine::Vector3 targetPosition,
                                                 std::function<void(const std::string&)> playFinishedCallback) {
    SoundEntity* entity = PrepareVariant(soundType, onceAtTheSameTime);
    if (!entity) return nullptr;
    entity->audioClip = LoadClip(soundType);
    // A clip that cannot be loaded plays nothing and takes no player.
    if (!entity->audioClip) return nullptr;
    SoundPlayer* player = StartPlayer(*entity, volumeMultiplier, pitchMultiplier, playMode, targetTransform, targetPosition,
                                      std::move(playFinishedCallback));
    return player ? player->Source() : nullptr;
}

// Clears the way for one play and picks its variant; null means do not play. The returned pointer
// leads into _soundMap and holds only while that list of variants is unchanged.
SoundEntity* SoundManager::PrepareVariant(const std::string& soundType, bool onceAtTheSameTime) {
    if (onceAtTheSameTime && _soundPlayerMap.count(soundType)) return nullptr;
    // The null entry claims the name at once, so a once-only request is refused even while the
    // first clip is still loading.
    if (!_soundPlayerMap.count(soundType)) _soundPlayerMap[soundType] = nullptr;
    if (!_initialized) Setup();
    if (soundType.empty()) return nullptr;
    auto& variants = _soundMap[soundType];
    // A sound without variants gets one with all ranges at 1, so only the caller's multipliers
    // shape it.
    if (variants.empty()) variants.push_back(SoundEntity{soundType, nullptr, false, 1, 1, 1, 1});
    if (_soundPlayerPool.empty()) {
        if (!_canGrowPool) return nullptr;
        GrowPool(1);
    }
    return variants.size() == 1
               ? &variants.front()
               : &variants[static_cast<std::size_t>(engine::Engine::Current().RandomRange(0, static_cast<int>(variants.size())))];
}

SoundPlayer* SoundManager::StartPlayer(SoundEntity& entity, float volumeMultiplier, float pitchMultiplier, PlayMode playMode,
                                       engine::RectTransform* targetTransform, engine::Vector3 targetPosition,
                                       std::function<void(const std::string&)> playFinishedCallback) {
    // A play that was waiting for its clip may find every player busy by now.
    if (_soundPlayerPool.empty()) {
        if (!_canGrowPool) return nullptr;
        GrowPool(1);
    }
    entity.loop = playMode == PlayMode::Loop;
    SoundPlayer* player = _soundPlayerPool.back();
    _soundPlayerPool.pop_back();
    std::string error;
    if (!player->Play(entity, volumeMultiplier, pitchMultiplier, playMode, targetTransform, targetPosition,
                      std::move(playFinishedCallback), error)) {
        engine::LogError("SoundManager: ", error);
        _soundPlayerPool.push_back(player);
        return nullptr;
    }
    return player;
}

engine::AudioSource* SoundManager::_PlaySound(const std::string& soundType, float volumeMultiplier, float pitchMultiplier,
                                              bool onceAtTheSameTime) {
    return Play_Internal(soundType, onceAtTheSameTime, volumeMultiplier, pitchMultiplier, PlayMode::Simple, nullptr, {}, {});
}

// Starts the sound when its clip arrives, maybe long after the call, so the manager and the target
// are held weakly. A target lost meanwhile reaches Play as null.
void SoundManager::Play_Internal_Async(const std::string& soundType, bool onceAtTheSameTime, float volumeMultiplier,
                                       float pitchMultiplier, PlayMode playMode, engine::RectTransform* targetTransform,
                                       engine::Vector3 targetPosition,
                                       std::function<void(const std::string&)> playFinishedCallback) {
    if (!PrepareVariant(soundType, onceAtTheSameTime)) return;
    engine::Weak<SoundManager> self(this);
    engine::Weak<engine::RectTransform> target(targetTransform);
    AssetLoader::LoadAssetAsync<bundle::AudioClipAsset>(
        soundType, [self, soundType, volumeMultiplier, pitchMultiplier, playMode, target, targetPosition,
                    callback = std::move(playFinishedCallback)](std::shared_ptr<bundle::AudioClipAsset> asset) mutable {
            SoundManager* m = self.get();
            if (!m) return;
            auto& variants = m->_soundMap[soundType];
            if (!asset || variants.empty()) {
                // Gives the name up, or later once-only requests would be refused.
                m->_soundPlayerMap.erase(soundType);
                return;
            }
            SoundEntity& entity = variants.front();
            entity.audioClip = ClipOf(soundType, *asset);
            engine::Weak<SoundManager> again(m);
            SoundPlayer* player =
                m->StartPlayer(entity, volumeMultiplier, pitchMultiplier, playMode, target.get(), targetPosition,
                               [again, soundType, callback](const std::string& path) {
                                   // The name is freed before the caller's callback, which can
                                   // then play the same sound once-only again.
                                   if (SoundManager* mm = again.get()) mm->_soundPlayerMap.erase(soundType);
                                   if (callback) callback(path);
                               });
            if (player)
                m->_soundPlayerMap[soundType] = player;
            else
                m->_soundPlayerMap.erase(soundType);
        });
}

SoundPlayer* SoundManager::RegisteredPlayer(const std::string& soundType) const {
    auto it = _soundPlayerMap.find(soundType);
    return it == _soundPlayerMap.end() ? nullptr : it->second;
}

void SoundManager::StopSound(const std::string& soundType) {
    auto it = _soundPlayerMap.find(soundType);
    if (it == _soundPlayerMap.end() || !it->second) return;
    // Stopping completes the playback, whose callbacks may touch the map.
    SoundPlayer* player = it->second;
    _soundPlayerMap.erase(it);
    std::string error;
    if (!player->Stop({0, 0, 0}, error)) engine::LogError("SoundManager: ", error);
}

bool SoundManager::MusicAllowed() {
    if (mvc::Facade::HasInstance())
        if (auto* facade = GameFacade::Instance(); facade && facade->UserProxy()) return facade->UserProxy()->MusicOpened();
    return SettingData{}.musicOpened;
}

// The newest request wins: if request 5 is made while 4 is loading, the result of 4 is dropped
// whenever it arrives. Music already playing goes on until the new clip is ready.
void SoundManager::PlayBackgroundMusic(const std::string& musicPath, bool loop, float volume) {
    mCurrentBackgroundMusicPath = musicPath;
    std::uint64_t request = ++mMusicRequest;
    engine::Weak<SoundManager> self(this);
    AssetLoader::LoadAssetAsync<bundle::AudioClipAsset>(
        musicPath, [self, request, musicPath, loop, volume](std::shared_ptr<bundle::AudioClipAsset> asset) {
            SoundManager* m = self.get();
            if (!m || request != m->mMusicRequest) return;
            if (!asset) return;  // the asset layer has said why
            // Asked after the load, so a setting changed meanwhile counts.
            if (!MusicAllowed()) return;
            auto clip = ClipOf(musicPath, *asset);
            // Set only once music is allowed and its clip is there; ResumeBackgroundMusic relies
            // on that to choose between unmuting and starting.
            m->_backgroundInitialized = true;
            engine::AudioSource* src = m->backgroundAudioSource;
            if (!src) return;
            src->clip = clip;
            src->SetLoop(loop);
            src->SetMute(false);
            src->SetVolume(volume);
            src->Play();
        });
}

bool SoundManager::IsSameBackgroundMusic(const std::string& musicPath) const {
    return musicPath == mCurrentBackgroundMusicPath && backgroundAudioSource && backgroundAudioSource->isPlaying();
}

void SoundManager::PauseBackgroundMusic() {
    if (backgroundAudioSource) backgroundAudioSource->Pause();
}

void SoundManager::StopBackgroundMusic() {
    // Outdates a load still under way, which would otherwise start the music after the stop.
    ++mMusicRequest;
    mFade.Kill();
    if (backgroundAudioSource) backgroundAudioSource->Stop();
}

void SoundManager::MuteBackgroundMusic(bool mute) {
    if (backgroundAudioSource) backgroundAudioSource->SetMute(mute);
}

void SoundManager::ResumeBackgroundMusic() {
    if (_backgroundInitialized)
        MuteBackgroundMusic(false);
    else
        PlayBackgroundMusic(ParlowConst::Res::SND_BACKGROUND, true, 1.0f);
}

// Moves from the current volume at an even rate. The older fade is killed so that two do not write
// the volume together. Reaching 0 does not stop the music.
void SoundManager::FadeBackgroundMusicToVolume(float targetVolume, float seconds) {
    if (!backgroundAudioSource) return;
    mFade.Kill();
    engine::Weak<engine::AudioSource> src(backgroundAudioSource);
    mFade = tween::To([src] { return src ? src->volume() : 0.0f; },
                      [src](float v) {
                          if (src) src->SetVolume(v);
                      },
                      targetVolume, seconds)
                .SetEase(tween::Ease::Linear)
                .SetTarget(backgroundAudioSource);
}

SoundRoutineId SoundManager::StartRoutine(std::function<bool(double dt)> routine) {
    // The counter is raised before use; SoundPlayer takes an id of 0 to mean no routine.
    auto r = std::make_shared<Routine>(Routine{++mNextRoutine, std::move(routine)});
    mRoutines.push_back(r);
    return r->id;
}

void SoundManager::StopRoutine(SoundRoutineId id) {
    mRoutines.erase(std::remove_if(mRoutines.begin(), mRoutines.end(), [id](const auto& r) { return r->id == id; }),
                    mRoutines.end());
}

void SoundManager::Update() {
    if (mRoutines.empty()) return;
    double dt = engine::Engine::Current().time().deltaTime;
    // Steps may start or stop routines, which changes mRoutines; the copy keeps the loop valid,
    // and its shared pointers keep each step alive while it runs. A routine started here gets its
    // first step in the next Update.
    auto snapshot = mRoutines;
    for (auto& r : snapshot) {
        bool keep = true;
        engine::Guard("sound routine", [&] { keep = r->step(dt); });
        if (!keep) StopRoutine(r->id);
    }
}

}  // namespace Quendra
