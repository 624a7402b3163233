/*
 * Draws a shape by measuring, for each pixel centre, the signed distance to its edge and turning
 * that into coverage. Fill and outline are mixed with premultiplied colour, then divided back to
 * straight alpha for the surface. The outline grows inwards from the edge, so it needs no room
 * beyond the given size.
 */
#include "ShapeRaster.h"

#include <algorithm>
#include <cmath>

namespace backend {

namespace {

// Signed distance (pixels, negative inside) from a point to a rounded box centred at the origin.
float RoundedBoxDistance(float px, float py, float hx, float hy, float r) {
    // q is measured from the centres of the corner arcs. With half-sizes 10 and radius 4, the
    // point (9, 9) gives q = (3, 3) and a distance of 4.24 - 4 = 0.24, just outside.
    float qx = std::fabs(px) - (hx - r), qy = std::fabs(py) - (hy - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Approximate signed distance to an axis-aligned ellipse with half-axes hx, hy.
float EllipseDistance(float px, float py, float hx, float hy) {
    // Dividing by the half-axes maps the ellipse to a unit circle, where len is 1 on the edge.
    float nx = px / hx, ny = py / hy;
    float len = std::sqrt(nx * nx + ny * ny);
    // The centre has no gradient direction and would divide by zero below.
    if (len < 1e-6f) return -std::min(hx, hy);
    // First-order correction by the gradient keeps the edge one pixel wide on both axes.
    float gx = nx / (hx * len), gy = ny / (hy * len);
    float g = std::sqrt(gx * gx + gy * gy);
    return (len - 1.0f) / std::max(g, 1e-6f);
}

// A one-pixel ramp across the edge: -0.5 is fully covered, 0 is half, 0.5 is empty.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

struct Premul {
    float r, g, b, a;
};
// Colour stays on the 0 to 255 scale while alpha runs from 0 to 1.
Premul ToPremul(std::uint32_t argb, float cover) {
    float a = static_cast<float>(argb >> 24) / 255.0f * cover;
    return {static_cast<float>((argb >> 16) & 0xff) * a, static_cast<float>((argb >> 8) & 0xff) * a,
            static_cast<float>(argb & 0xff) * a, a};
}

}  // namespace

bool ShapeIsOpaque(const ShapeDef& s) {
    if (s.shape == engine::SpriteShape::Glyph || s.shape == engine::SpriteShape::Circle) return false;
    if (s.shape == engine::SpriteShape::RoundedRect && s.radius > 0) return false;
    if ((s.fill >> 24) != 255) return false;
    return s.outlineWidth <= 0 || (s.outline >> 24) == 255;
}

SurfacePtr RasterShape(const ShapeDef& def) {
    SurfacePtr surf = MakeSurface(def.width, def.height);
    if (!surf || def.shape == engine::SpriteShape::Glyph) return surf;
    const float hx = def.width * 0.5f, hy = def.height * 0.5f;
    // A radius above half the shorter side is cut to it, which turns the ends into half circles.
    const float r = def.shape == engine::SpriteShape::RoundedRect ? std::clamp(def.radius, 0.0f, std::min(hx, hy)) : 0.0f;
    const float ow = std::clamp(def.outlineWidth, 0.0f, std::min(hx, hy));
    const bool outlined = ow > 0 && (def.outline >> 24) != 0;
    // The inset shrinks the corner radius along with the box, so inner and outer arcs share a
    // centre: radius 8 with a 3-pixel outline leaves 5 inside. The 0.01 floor avoids a zero
    // half-axis.
    auto distance = [&](float px, float py, float inset) {
        if (def.shape == engine::SpriteShape::Circle)
            return EllipseDistance(px, py, std::max(hx - inset, 0.01f), std::max(hy - inset, 0.01f));
        return RoundedBoxDistance(px, py, hx - inset, hy - inset, std::max(r - inset, 0.0f));
    };
    for (int y = 0; y < def.height; ++y) {
        Uint32* row = Row(surf.get(), y);
        float py = y + 0.5f - hy;
        for (int x = 0; x < def.width; ++x) {
            float px = x + 0.5f - hx;
            float outer = Coverage(distance(px, py, 0));
            // Skipped pixels stay transparent because MakeSurface cleared them.
            if (outer <= 0) continue;
            float inner = outlined ? Coverage(distance(px, py, ow)) : outer;
            // The body shows inside the outline; the outline fills the band between.
            Premul f = ToPremul(def.fill, inner);
            Premul o = outlined ? ToPremul(def.outline, std::max(outer - inner, 0.0f)) : Premul{0, 0, 0, 0};
            float a = f.a + o.a * (1 - f.a);
            if (a <= 0) continue;
            // Dividing by the mixed alpha undoes the premultiplication; the test above rules out
            // zero.
            float cr = (f.r + o.r * (1 - f.a)) / a, cg = (f.g + o.g * (1 - f.a)) / a, cb = (f.b + o.b * (1 - f.a)) / a;
            auto q = [](float v) { return static_cast<Uint32>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
            row[x] = q(a * 255) << 24 | q(cr) << 16 | q(cg) << 8 | q(cb);
        }
    }
    return surf;
}

}  // namespace backend
