// A picture of part of the frame through the software renderer, and the empty answer without one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "frame/OffscreenRenderer.h"
#include "frame/QuendraAPIExtension.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/UiFixture.h"

namespace {

class ScreenShotTest : public UiTest {};

TEST_F(ScreenShotTest, TheAreaOfTheFrameComesBackOpaqueTopRowFirst) {
    // Without a renderer: an empty picture and one line.
    testing::internal::CaptureStderr();
    auto none = Quendra::QuendraAPIExtension::ScreenShot(nullptr, {0, 0, 100, 100});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ScreenShot"), std::string::npos);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->width, 0);
    EXPECT_TRUE(none->rgba.empty());

    OffscreenRenderer sdl;
    ASSERT_TRUE(sdl.Start(*eng));
    // A red square at the bottom-left, a blue one above it.
    ImageBox("Red", root, 0, 0, 100, 100)->SetColor({1, 0, 0, 1});
    ImageBox("Blue", root, 0, 100, 100, 100)->SetColor({0, 0, 1, 1});
    eng->StepFrames(1);
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    auto shot = Quendra::QuendraAPIExtension::ScreenShot(cam, {50, 50, 100, 100});
    ASSERT_EQ(shot->width, 100);
    ASSERT_EQ(shot->height, 100);
    ASSERT_EQ(shot->rgba.size(), 100u * 100u * 4u);
    auto px = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 100 + static_cast<std::size_t>(x)) * 4;
        return std::array<int, 4>{shot->rgba[i], shot->rgba[i + 1], shot->rgba[i + 2], shot->rgba[i + 3]};
    };
    EXPECT_EQ(px(10, 90), (std::array<int, 4>{255, 0, 0, 255})) << "bottom-left of the area: red";
    EXPECT_EQ(px(10, 10), (std::array<int, 4>{0, 0, 255, 255})) << "top-left of the area: blue";
    EXPECT_EQ(px(90, 90)[3], 255) << "every pixel is opaque";

    // An area reaching past the frame is clipped to it.
    auto edge = Quendra::QuendraAPIExtension::ScreenShot(cam, {1000, -20, 200, 60});
    EXPECT_EQ(edge->width, 80);
    EXPECT_EQ(edge->height, 40);
    sdl.Stop();
    EXPECT_EQ(Quendra::QuendraAPIExtension::ScreenShot(cam, {0, 0, 10, 10})->width, 0);
}

}  // namespace
