#pragma once
// Contrast of a text against what the renderer draws under it, as the accessibility guidelines define it
// (relative luminance of sRGB colours, (L1 + 0.05) / (L2 + 0.05)). The text's colour, with its own and
// its canvas groups' alpha, is laid over the frame's pixel at its centre, drawn with the text transparent.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <cstdint>

#include <gtest/gtest.h>

#include "frame/OffscreenRenderer.h"
#include "platform/backend/headless/CanvasSpace.h"
#include "platform/backend/sdl/FrameRenderer.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Text.h"

namespace contrast {

inline double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

inline double Luminance(engine::Color c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

inline double Ratio(engine::Color a, engine::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline engine::Color FromPixel(std::uint32_t px) {
    return {((px >> 16) & 0xff) / 255.0f, ((px >> 8) & 0xff) / 255.0f, (px & 0xff) / 255.0f, 1};
}

inline std::string Hex(engine::Color c) {
    char buf[8];
    auto ch = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", ch(c.r), ch(c.g), ch(c.b));
    return buf;
}

// Bars of the guidelines: body text, and large text (the board's digits, the banners' numbers).
constexpr double kText = 4.5;
constexpr double kLarge = 3.0;

struct Measure {
    engine::Color shown, under;
    double ratio;
};

// The colour the player sees for the text and the colour under it, on the frame the backend draws.
inline Measure Of(OffscreenRenderer& sdl, engine::Engine& eng, engine::Text* text) {
    const engine::Color own = text->color();
    const engine::Rect r = backend::CanvasRectOf(text->gameObject());
    text->SetColor(own.WithAlpha(0));
    sdl->DrawFrame(eng);
    text->SetColor(own);
    auto* f = sdl->frame();
    const int x = static_cast<int>(r.center().x), y = static_cast<int>(r.center().y);
    const engine::Color under = FromPixel(f->PixelAt(x * f->width() / 1080, (1919 - y) * f->height() / 1920));
    const float a = own.a * engine::GroupAlphaOf(text->gameObject());
    const engine::Color shown{own.r * a + under.r * (1 - a), own.g * a + under.g * (1 - a), own.b * a + under.b * (1 - a), 1};
    return {shown, under, Ratio(shown, under)};
}

// A shown text reaches the bar against what is drawn under it.
inline void ExpectReadable(OffscreenRenderer& sdl, engine::Engine& eng, const std::string& what, engine::Text* text,
                           double bar) {
    ASSERT_NE(text, nullptr) << what;
    ASSERT_TRUE(text->gameObject()->activeInHierarchy()) << what;
    const Measure m = Of(sdl, eng, text);
    EXPECT_GE(m.ratio, bar) << what << " '" << text->text << "': " << m.ratio << ":1, text " << Hex(m.shown) << " on "
                            << Hex(m.under);
}

}  // namespace contrast
