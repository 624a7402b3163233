#pragma once
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/mvc/Mediator.h"

namespace Quendra {

// The loading screen: starts the start-up chain when it starts, shows the skin's logo, and once the
// progress reaches 1 hands over to the main-scene entry and hides itself. There is no way back.
class LoadingPage : public engine::Component {
public:
    ENGINE_COMPONENT(LoadingPage)

    // Set on the template.
    engine::GameObject* canvas = nullptr;
    engine::Image* loadingBg = nullptr;
    engine::Image* logo = nullptr;
    engine::SpritePtr lightLogo;
    engine::SpritePtr darkLogo;

    float mFinalProgressVal = 0;
    bool mProgressCompleted = false;

    void Start() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }

    // Raises the progress to the value; a lower value is ignored.
    void UpdateProgressValue(float finalProgress);
    float FinalProgressVal() const { return mFinalProgressVal; }
    void SetFinalProgressVal(float value) { mFinalProgressVal = value; }
    bool ProgressCompleted() const { return mProgressCompleted; }

    // A loading screen of this process started and has not ended (the table file never came, say).
    static bool LoadingUnfinished() { return mStartedPages > mEndedPages; }
    // The loading screen in the scene; null when there is none.
    static LoadingPage* Current() { return mCurrent.get(); }
    void Awake() override { mCurrent = engine::Weak<LoadingPage>(this); }

    static void RegisterType();

private:
    void StartStep();
    void HideCanvas();
    static inline int mStartedPages = 0;
    static inline int mEndedPages = 0;
    static inline engine::Weak<LoadingPage> mCurrent;
};

// Adds up the progress reports and raises the page's progress to their sum.
class LoadingPageMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "LoadingPageMediator";
    explicit LoadingPageMediator(LoadingPage* page);

    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const mvc::Notification& note) override;
    void OnRegister() override;

    float CurProgressVal() const { return mCurProgressVal; }

private:
    engine::Weak<LoadingPage> mPage;
    float mCurProgressVal = 0;
};

}  // namespace Quendra
