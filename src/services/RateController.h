#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "frame/CommonUtils.h"
#include "frame/EventManager.h"
#include "frame/Singleton.h"
#include "platform/review/ReviewService.h"

namespace Parlow::Scripts::Rate {

// Whether the normal game-over window offers the rating prompt, and the store's in-app review when
// the player votes up.
class RateController : public Quendra::Singleton<RateController> {
public:
    static constexpr const char* LAST_OPEN_RATE_TIME = "last.open.rate.time";
    static constexpr const char* CUR_CLOSE_COUNT = "cur.close.count";
    static constexpr const char* RECORD_HAS_RATE = "record.has.rate";

    ~RateController() override;

    void Init() override;
    // True when the rate-us window should open now; otherwise the callback runs at once.
    bool CheckRateOpen(std::function<void()> callback);
    void PreparePlayerReivewInfo();
    void OpenGoogleInAppReview() { PreparePlayerReivewInfo(); }
    void LoadData();
    void SaveData();
    Quendra::RoutineId GetReviewInfo();
    Quendra::RoutineId StartupReview();

    const std::function<void()>& AfterRateCloseCallback() const { return mAfterRateCloseCallback; }
    bool NeedCheck() const { return mNeedCheck; }
    std::int64_t LastOpenRateTime() const { return mLastOpenRateTime; }
    std::int32_t CurCloseCount() const { return mCurCloseCount; }
    std::int32_t CurWinCountInGameSession() const { return mCurWinCountInGameSession; }
    bool ReviewRunning() const { return mReviewRunning; }

private:
    friend class Quendra::Singleton<RateController>;
    RateController() = default;
    void EndReview();

    std::int64_t mLastOpenRateTime = 0;
    std::int32_t mCurCloseCount = 0;
    std::int32_t mCurWinCountInGameSession = 0;
    bool mNeedCheck = true;
    std::function<void()> mAfterRateCloseCallback;
    bool mReviewManager = false;  // the store's review service is a platform service; made by Init
    std::shared_ptr<review::ReviewInfo> mReviewInfo;
    bool mReviewRunning = false;
    std::vector<Quendra::EventSubscription> mSubscriptions;
    // Shared with the store's answers, which may come after this manager is gone.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace Parlow::Scripts::Rate
