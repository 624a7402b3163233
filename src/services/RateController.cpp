/*
 * Decides whether the rating prompt is offered and runs the store's review flow. Init restores the
 * saved state and subscribes to the rating events, which update the counters and save them.
 * mNeedCheck gates both the prompt and the review; once it is false, closes and opens are no
 * longer recorded. A review goes from PreparePlayerReivewInfo through GetReviewInfo and
 * StartupReview to EndReview, with mReviewRunning set the whole way.
 */
#include "RateController.h"

#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/TimeTool.h"
#include "platform/save/SaveFile.h"
#include "profile/UserProxy.h"

namespace Parlow::Scripts::Rate {

using Quendra::EventManager;
using Quendra::GameEvents;

RateController::~RateController() {
    *mAlive = false;
    for (auto& s : mSubscriptions) s.Dispose();
}

void RateController::Init() {
    Singleton::Init();
    mCurWinCountInGameSession = 0;
    LoadData();
    // This must follow LoadData, since it tests the restored count. Three closes still leave the
    // prompt on offer; with four, the next Init turns it off.
    if (mCurCloseCount > 3) mNeedCheck = false;
    mReviewManager = true;
    // Dropping old subscriptions keeps a repeated Init from counting each event twice.
    for (auto& s : mSubscriptions) s.Dispose();
    mSubscriptions.clear();
    mSubscriptions.push_back(EventManager::Register<GameEvents::RateClose>().Subscribe([this](const auto&) {
        if (!mNeedCheck) return;
        ++mCurCloseCount;
        SaveData();
    }));
    mSubscriptions.push_back(EventManager::Register<GameEvents::RecordRateOpen>().Subscribe([this](const auto&) {
        if (!mNeedCheck) return;
        mLastOpenRateTime = Quendra::TimeTool::GetCurTimeStamp();
        SaveData();
    }));
    mSubscriptions.push_back(EventManager::Register<GameEvents::RecordRateWinCount>().Subscribe(
        [this](const auto&) { ++mCurWinCountInGameSession; }));
    mSubscriptions.push_back(EventManager::Register<GameEvents::RecordHasRate>().Subscribe([this](const auto&) {
        mNeedCheck = false;
        SaveData();
    }));
}

// A key that is absent leaves the member at its current value, so a first run keeps the defaults.
void RateController::LoadData() {
    if (save::SaveFile::KeyExists(LAST_OPEN_RATE_TIME))
        mLastOpenRateTime = save::SaveFile::Load<std::int64_t>(LAST_OPEN_RATE_TIME, mLastOpenRateTime);
    if (save::SaveFile::KeyExists(CUR_CLOSE_COUNT))
        mCurCloseCount = save::SaveFile::Load<std::int32_t>(CUR_CLOSE_COUNT, mCurCloseCount);
    if (save::SaveFile::KeyExists(RECORD_HAS_RATE)) mNeedCheck = save::SaveFile::Load<bool>(RECORD_HAS_RATE, mNeedCheck);
}

void RateController::SaveData() {
    save::SaveFile::Save(LAST_OPEN_RATE_TIME, mLastOpenRateTime);
    save::SaveFile::Save(CUR_CLOSE_COUNT, mCurCloseCount);
    // The stored value is mNeedCheck itself: false under this key means the prompt is no longer
    // offered.
    save::SaveFile::Save(RECORD_HAS_RATE, mNeedCheck);
}

// The prompt is due when the win count is exactly 1; a missing facade or user counts as not due.
// On true the callback has not run and stays reachable through AfterRateCloseCallback for whoever
// closes the window.
bool RateController::CheckRateOpen(std::function<void()> callback) {
    mAfterRateCloseCallback = std::move(callback);
    Quendra::UserProxy* user = nullptr;
    if (auto* facade = Quendra::GameFacade::Instance()) user = facade->UserProxy();
    if (mNeedCheck && user && user->WinCount() == 1) return true;
    if (mAfterRateCloseCallback) mAfterRateCloseCallback();
    return false;
}

// The win count has already moved on when the player answers the prompt, so only the offering state
// decides; a tap while a review is under way starts no second one.
void RateController::PreparePlayerReivewInfo() {
    if (!mNeedCheck || mReviewRunning || !mReviewManager) return;
    GetReviewInfo();
}

Quendra::RoutineId RateController::GetReviewInfo() {
    mReviewRunning = true;
    struct Wait {
        bool answered = false;
        std::shared_ptr<review::ReviewInfo> info;
    };
    auto wait = std::make_shared<Wait>();
    // The answer touches the shared Wait and not the controller, so it may arrive after the
    // controller is gone. An error leaves info null, which ends the review below.
    review::ReviewService::RequestReviewFlow([wait](std::shared_ptr<review::ReviewInfo> info, const std::string& error) {
        wait->answered = true;
        if (error.empty()) wait->info = std::move(info);
    });
    // The controller holds the one strong reference, so this expires with it and the routine stops
    // before using this.
    std::weak_ptr<bool> alive = mAlive;
    return Quendra::CommonUtils::StartRoutine([this, wait, alive] {
        if (alive.expired()) return false;
        if (!wait->answered) return true;
        mReviewInfo = wait->info;
        if (mReviewInfo)
            StartupReview();
        else
            EndReview();
        return false;
    });
}

Quendra::RoutineId RateController::StartupReview() {
    if (!mReviewInfo) {
        EndReview();
        return 0;
    }
    auto done = std::make_shared<bool>(false);
    // The result text is ignored: success or error, the answer ends the review and lets a new one
    // start.
    review::ReviewService::LaunchReviewFlow(mReviewInfo, [done](const std::string&) { *done = true; });
    std::weak_ptr<bool> alive = mAlive;
    return Quendra::CommonUtils::StartRoutine([this, done, alive] {
        if (alive.expired()) return false;
        if (!*done) return true;
        EndReview();
        return false;
    });
}

void RateController::EndReview() {
    mReviewInfo.reset();
    mReviewRunning = false;
}

}  // namespace Parlow::Scripts::Rate
