// The lose pop-ups' share of the target reached: truncated, clamped, and 0 without a score or a target,
// with no float-to-int overflow at the ends of the range.
#include <gtest/gtest.h>

#include "frame/ui/PopupHelpers.h"

namespace {

TEST(LosePercent, TruncatedClampedAndZeroWithoutATarget) {
    struct Case {
        std::int32_t score, target;
        int percent;
    };
    for (Case c : {Case{299, 300, 99}, Case{300, 300, 100}, Case{900, 300, 100}, Case{0, 300, 0}, Case{150, 0, 0},
                   Case{-5, 300, 0}, Case{2147483647, 1, 100}, Case{1, 2147483647, 0}, Case{150, -3, 0},
                   Case{199, 200, 99}, Case{0, 0, 0}, Case{500, 200, 100}, Case{-5, 200, 0}, Case{50, 400, 12}})
        EXPECT_EQ(Quendra::UI::popup::ReachedPercent(c.score, c.target), c.percent) << c.score << "/" << c.target;
}

}  // namespace
