/*
 * Turns notifications into calls on the SoundManager view. Sound effects are gated by the
 * profile's sound setting, and music starts and fades by SoundManager::MusicAllowed, while a pause
 * or stop passes ungated so that it works with the settings off. Paths and volumes arrive as
 * loosely typed bodies, which two small readers unpack before the view is called.
 */
#include "SoundPlayMediator.h"

#include "SoundManager.h"
#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "platform/mvc/Notification.h"
#include "profile/UserProxy.h"

namespace Quendra {

SoundPlayMediator::SoundPlayMediator(SoundManager* view) : mvc::Mediator(NAME, view) {}

SoundManager* SoundPlayMediator::View() const { return ViewAs<SoundManager>(); }

std::vector<std::string> SoundPlayMediator::ListNotificationInterests() const {
    return {NotiName::PLAY_SOUND,          NotiName::PLAY_HOME_BG_MUSIC,    NotiName::PLAY_GAME_BG_MUSIC,
            NotiName::PAUSE_BG_MUSIC,      NotiName::FADE_IN_GAME_BG_MUSIC, NotiName::FADE_OUT_GAME_BG_MUSIC};
}

// Without a facade or a loaded profile the answer is the default of a fresh SettingData.
bool SoundPlayMediator::SoundAllowed() {
    if (mvc::Facade::HasInstance())
        if (auto* facade = GameFacade::Instance(); facade && facade->UserProxy()) return facade->UserProxy()->SoundOpened();
    return SettingData{}.soundOpened;
}

namespace {
// A null pointer or a body of another type gives an empty path, which PLAY_SOUND drops.
std::string PathBody(const mvc::Notification& note) {
    if (const auto* s = mvc::BodyAs<std::string>(note)) return *s;
    if (const auto* c = mvc::BodyAs<const char*>(note)) return *c ? *c : "";
    return "";
}

// The body's type must match exactly, so each numeric type is tried in turn; out stays untouched
// when the result is false.
bool FloatBody(const mvc::Notification& note, float& out) {
    if (const auto* f = mvc::BodyAs<float>(note)) out = *f;
    else if (const auto* d = mvc::BodyAs<double>(note)) out = static_cast<float>(*d);
    else if (const auto* i = mvc::BodyAs<int>(note)) out = static_cast<float>(*i);
    else return false;
    return true;
}
}  // namespace

void SoundPlayMediator::HandleNotification(const mvc::Notification& note) {
    SoundManager* view = View();
    if (engine::IsNull(view)) return;
    const std::string& name = note.GetName();
    if (name == NotiName::PLAY_SOUND) {
        if (!SoundAllowed()) return;
        std::string path = PathBody(note);
        if (path.empty()) return;
        view->Play_Internal(path, false, 1, 1, PlayMode::Simple, nullptr, {}, [](const std::string&) {});
    } else if (name == NotiName::PLAY_HOME_BG_MUSIC || name == NotiName::PLAY_GAME_BG_MUSIC) {
        // Home and game share one track, so a request while it is current returns here and its own
        // volume is not applied.
        if (!SoundManager::MusicAllowed() || view->IsSameBackgroundMusic(ParlowConst::Res::SND_BACKGROUND)) return;
        view->PlayBackgroundMusic(ParlowConst::Res::SND_BACKGROUND, true,
                                  name == NotiName::PLAY_HOME_BG_MUSIC ? HOME_MUSIC_VOLUME : GAME_MUSIC_VOLUME);
    } else if (name == NotiName::PAUSE_BG_MUSIC) {
        view->StopBackgroundMusic();
    } else if (name == NotiName::FADE_IN_GAME_BG_MUSIC) {
        if (SoundManager::MusicAllowed()) view->FadeBackgroundMusicToVolume(GAME_MUSIC_VOLUME, SoundManager::FADE_IN_SECONDS);
    } else if (name == NotiName::FADE_OUT_GAME_BG_MUSIC) {
        float target = 0;
        // An int body of 0 becomes 0.0f and fades to silence over 0.6 s; a body without a number
        // starts no fade.
        if (SoundManager::MusicAllowed() && FloatBody(note, target))
            view->FadeBackgroundMusicToVolume(target, SoundManager::FADE_OUT_SECONDS);
    } else if (name == NotiName::STOP_SOUND) {
        view->StopSound(PathBody(note));
    }
}

}  // namespace Quendra
