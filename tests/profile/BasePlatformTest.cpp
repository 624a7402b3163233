/*
 * Checks how the platform layer makes player ids and local time. An id is the product of the GUID
 * bytes, each plus one, minus the local tick count, in 64-bit arithmetic that wraps, printed as
 * lower-case hex. The other tests cover the clock and zone behind the ticks, the effect of seeding
 * the engine, and the log line written on each access.
 */
#include <algorithm>
#include <set>

#include "ProfileFixture.h"
#include "frame/LogManager.h"
#include "services/BasePlatform.h"

using Quendra::BasePlatform;

using BasePlatformTest = ProfileTest;

TEST_F(BasePlatformTest, IdFromGuidProductMinusLocalTicks) {
    std::array<std::uint8_t, 16> zeros{};
    EXPECT_EQ(BasePlatform::MakeUdid(zeros, 0), "1");
    EXPECT_EQ(BasePlatform::MakeUdid(zeros, 1), "0");
    EXPECT_EQ(BasePlatform::MakeUdid(zeros, 2), "ffffffffffffffff");  // two's complement, 16 digits

    std::array<std::uint8_t, 16> g{};
    g[0] = 1;  // factor 2
    g[5] = 255;  // factor 256
    // The other bytes are 0 and give factor 1, so the product is 2 * 256 = 512, hex 200.
    EXPECT_EQ(BasePlatform::MakeUdid(g, 0), "200");
    std::array<std::uint8_t, 16> reversed = g;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(BasePlatform::MakeUdid(reversed, 0), "200");  // byte order does not matter

    std::array<std::uint8_t, 16> full;
    full.fill(255);  // 256^16 wraps to 0
    EXPECT_EQ(BasePlatform::MakeUdid(full, 0), "0");
    EXPECT_EQ(BasePlatform::MakeUdid(g, 0x100), "100");
}

TEST_F(BasePlatformTest, LocalTicksFollowClockAndZone) {
    SetNow(0);
    EXPECT_EQ(BasePlatform::LocalNowTicks(), 621355968000000000LL);
    SetZone("Asia/Shanghai");
    // Shanghai is eight hours ahead, and a second has 10,000,000 ticks.
    EXPECT_EQ(BasePlatform::LocalNowTicks(), 621355968000000000LL + 8LL * 3600 * 10000000);
    SetNow(1.5);
    EXPECT_EQ(BasePlatform::LocalNowTicks(), 621355968000000000LL + 8LL * 3600 * 10000000 + 15000000);
}

TEST_F(BasePlatformTest, EveryCallGivesANewId) {
    std::set<std::string> ids;
    for (int i = 0; i < 50; ++i) ids.insert(BasePlatform::Instance()->GetUdid());
    EXPECT_EQ(ids.size(), 50u);
    EXPECT_EQ(BasePlatform::Instance(), BasePlatform::Instance());
    EXPECT_EQ(BasePlatform::Instance()->GetPlatformName(), "Android");
    EXPECT_FALSE(BasePlatform::Instance()->IsNotchScreen());
    EXPECT_EQ(BasePlatform::Instance()->GetBottomNaviHeight(), 0.0f);
}

TEST_F(BasePlatformTest, ASeededRunMakesTheSamePlayerEveryTime) {
    auto idWithSeed = [](std::uint32_t seed) {
        engine::Engine::Current().Seed(seed);
        return BasePlatform::Instance()->GetUdid();
    };
    const std::string first = idWithSeed(9);
    // The earlier id came from another clock time, so equal ids show that the seed alone decides.
    SetNow(5000);  // the wall clock does not enter a seeded id
    EXPECT_EQ(idWithSeed(9), first);
    EXPECT_NE(idWithSeed(10), first);
}

TEST_F(BasePlatformTest, InitRunsOnEveryAccess) {
    // The line is written only while logging is on.
    Quendra::QuendraLog::enabled = true;
    testing::internal::CaptureStderr();
    BasePlatform::Instance();
    BasePlatform::Instance();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "BasePlatform Init...\nBasePlatform Init...\n");
}
