#pragma once
// Calls into the analytics, advertisement and device services that the windows of the game screen make.
// Those services are filled in piece by piece; a call whose service operation is not there yet does
// nothing, and starts working as soon as the operation exists.
#include <cstdint>
#include <string>

#include "services/GameAdsManager.h"
#include "services/GameLogManager.h"
#include "services/NativeManager.h"

namespace Quendra::UI::Services {

template <class L = Parlow::Scripts::Log::GameLogManager>
void SendContinueGameLog() {
    if constexpr (requires(L& l) { l.SendContinueGameLog(); }) L::Instance()->SendContinueGameLog();
}
template <class L = Parlow::Scripts::Log::GameLogManager>
void SendViewWinLog() {
    if constexpr (requires(L& l) { l.SendViewWinLog(); }) L::Instance()->SendViewWinLog();
}
template <class L = Parlow::Scripts::Log::GameLogManager>
void SendRestartGameLog() {
    if constexpr (requires(L& l) { l.SendRestartGameLog(); }) L::Instance()->SendRestartGameLog();
}
template <class L = Parlow::Scripts::Log::GameLogManager>
void SendPopupLog(const std::string& name) {
    if constexpr (requires(L& l) { l.SendPopupLog(name); }) L::Instance()->SendPopupLog(name);
}
template <class L = Parlow::Scripts::Log::GameLogManager>
void SendGetToolsLog(int toolID, int getCount, const std::string& pos) {
    if constexpr (requires(L& l) { l.SendGetToolsLog(toolID, getCount, pos); })
        L::Instance()->SendGetToolsLog(toolID, getCount, pos);
}
template <class A = Parlow::Scripts::Ads::GameAdsManager>
void ShowBanner() {
    if constexpr (requires(A& a) { a.ShowBanner(); }) A::Instance()->ShowBanner();
}
template <class N = Parlow::Scripts::Native::NativeManager>
void RequestNotificationPermission() {
    if constexpr (requires(N& n) { n.RequestNotificationPermissionOnAndroid13(); })
        N::Instance()->RequestNotificationPermissionOnAndroid13();
}

}  // namespace Quendra::UI::Services
