#pragma once
// A small software painter for the event pictures: anti-aliased shapes from signed distances,
// gradients, a block-letter title, and a PNG writer.
#include <cstdint>
#include <string>
#include <vector>

namespace cardgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
// "#RRGGBB" or "#RRGGBBAA".
Rgba Hex(const char* hex);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Shade(Rgba c, float k);  // k < 1 darker, > 1 lighter
Rgba WithAlpha(Rgba c, float a);

struct Vec {
    float x = 0, y = 0;
};

class Canvas {
public:
    Canvas(int w, int h);
    int width() const { return mW; }
    int height() const { return mH; }

    // Top colour to bottom colour.
    void VerticalGradient(Rgba top, Rgba bottom);
    // A soft glow fading out from the centre.
    void Glow(Vec c, float radius, Rgba color);

    void Circle(Vec c, float r, Rgba color);
    void Ring(Vec c, float r, float width, Rgba color);
    void Ellipse(Vec c, float rx, float ry, Rgba color, float rotationDeg = 0);
    // An egg: narrower at the top.
    void Egg(Vec c, float rx, float ry, Rgba color);
    void RoundRect(Vec c, Vec halfSize, float radius, Rgba color, float rotationDeg = 0);
    // A thick line with round ends.
    void Capsule(Vec a, Vec b, float r, Rgba color);
    // A convex or concave polygon (even-odd), edges anti-aliased.
    void Polygon(const std::vector<Vec>& pts, Rgba color);
    void Star(Vec c, float outer, float inner, int points, Rgba color, float rotationDeg = -90);
    void Heart(Vec c, float size, Rgba color);
    // A band below a sine wave (hills, sea) down to the bottom edge.
    void Wave(float baseY, float amplitude, float wavelength, float phase, Rgba color);
    // Block letters (A-Z, 0-9, space, '/', '!', '-', '&', '\''), centred on c, each cell `scale` pixels.
    void Title(const std::string& text, Vec c, float scale, Rgba color, Rgba shadow);
    // Pixel width of a title at that scale.
    static float TitleWidth(const std::string& text, float scale);

    // Down-scales by whole-pixel box averaging (for the small variants).
    Canvas Scaled(int w, int h) const;
    // Copies another canvas's pixels with its top-left corner at (x, y).
    void Blit(const Canvas& src, int x, int y);
    bool WritePng(const std::string& path) const;

private:
    // Blends `color` at coverage derived from the signed distance d (negative inside).
    void Plot(int x, int y, float d, Rgba color);
    template <class F>
    void Fill(float x0, float y0, float x1, float y1, Rgba color, F distance);

    int mW, mH;
    std::vector<Rgba> mPx;
};

}  // namespace cardgen
