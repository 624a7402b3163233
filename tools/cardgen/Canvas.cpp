/*
 * Paints shapes into an array of float RGBA pixels and encodes the result as a PNG. A shape
 * computes a signed distance for each pixel of its box: Fill walks the clipped box and Plot blends
 * the colour in. Star, Heart and Title get there by calling Polygon, Circle or RoundRect.
 * VerticalGradient, Blit and Scaled skip that path and write pixels directly. Rows run from the
 * top with y growing downwards, and colour is not premultiplied by alpha. Later calls paint over
 * earlier ones, so call order decides what stays visible.
 */
#include "Canvas.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace cardgen {

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Len(float x, float y) { return std::sqrt(x * x + y * y); }

// The angle is negated because callers turn the sample point instead of the shape: testing p
// turned by -30 degrees against an upright shape shows the shape turned by +30, clockwise on
// screen.
Vec Rotate(Vec p, Vec c, float deg) {
    const float a = -deg * 3.14159265f / 180.0f, s = std::sin(a), k = std::cos(a);
    const float x = p.x - c.x, y = p.y - c.y;
    return {c.x + x * k - y * s, c.y + x * s + y * k};
}

// Distance from p to segment ab.
float SegmentDistance(Vec p, Vec a, Vec b) {
    const float bx = b.x - a.x, by = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
    const float len2 = bx * bx + by * by;
    // Clamping makes points beyond an end measure to that end. A zero-length segment takes t = 0
    // and measures to a, so a Capsule with equal ends is a circle.
    const float t = len2 > 0 ? Clamp01((px * bx + py * by) / len2) : 0;
    return Len(px - bx * t, py - by * t);
}

// 5 x 7 block letters, rows from the top.
const std::map<char, const char*>& Glyphs() {
    // Each string holds 7 rows of 5 cells end to end, so row r, column k sits at r * 5 + k. A
    // character without an entry leaves a gap in Title.
    static const std::map<char, const char*> g = {
        {'A', ".###.#...##...#######...##...##...#"},
        {'B', "####.#...##...#####.#...##...#####."},
        {'C', ".#####....#....#....#....#.....####"},
        {'D', "####.#...##...##...##...##...#####."},
        {'E', "######....#....####.#....#....#####"},
        {'F', "######....#....####.#....#....#...."},
        {'G', ".#####....#....#.####...##...#.###."},
        {'H', "#...##...##...#######...##...##...#"},
        {'I', ".###...#....#....#....#....#...###."},
        {'J', "..###...#....#....#.#..#.#..#..##.."},
        {'K', "#...##..#.#.#..##...#.#..#..#.#...#"},
        {'L', "#....#....#....#....#....#....#####"},
        {'M', "#...###.###.#.##...##...##...##...#"},
        {'N', "#...###..##.#.##..###...##...##...#"},
        {'O', ".###.#...##...##...##...##...#.###."},
        {'P', "####.#...##...#####.#....#....#...."},
        {'Q', ".###.#...##...##...##.#.##..#..##.#"},
        {'R', "####.#...##...#####.#.#..#..#.#...#"},
        {'S', ".#####....#.....###.....#....#####."},
        {'T', "#####..#....#....#....#....#....#.."},
        {'U', "#...##...##...##...##...##...#.###."},
        {'V', "#...##...##...##...##...#.#.#...#.."},
        {'W', "#...##...##...##.#.##.#.###.###...#"},
        {'X', "#...##...#.#.#...#...#.#.#...##...#"},
        {'Y', "#...##...#.#.#...#....#....#....#.."},
        {'Z', "#####....#...#...#...#...#....#####"},
        {'0', ".###.#...##..###.#.###..##...#.###."},
        {'1', "..#...##....#....#....#....#...###."},
        {'2', ".###.#...#....#...#...#...#...#####"},
        {'3', "####.....#....#.###.....#....#####."},
        {'/', "....#....#...#...#...#...#....#...."},
        {'!', "..#....#....#....#....#.........#.."},
        {'-', "................###................"},
        {'\'', "..#....#...#......................."},
        {'&', ".##..#..#.#.#...#...#.#.##..#..##.#"},
        {' ', "..................................."},
    };
    return g;
}

}  // namespace

// Parts that cannot be read keep their defaults: "#FF" gives opaque red, and text without the
// leading # gives opaque black.
Rgba Hex(const char* hex) {
    unsigned r = 0, g = 0, b = 0, a = 255;
    const int n = std::sscanf(hex, "#%02x%02x%02x%02x", &r, &g, &b, &a);
    if (n < 4) a = 255;
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// t is not clamped; alpha is mixed along with the colour.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Above 1, k - 1 is the share of the way to white: k = 1.25 lifts a channel of 0.4 to 0.55, and k
// = 2 gives white. Alpha is kept.
Rgba Shade(Rgba c, float k) {
    if (k < 1) return {c.r * k, c.g * k, c.b * k, c.a};
    const float t = k - 1;
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

// Pixels start white with alpha 0, so whatever is never painted stays transparent.
Canvas::Canvas(int w, int h) : mW(w), mH(h), mPx(static_cast<std::size_t>(w) * h, Rgba{1, 1, 1, 0}) {}

// Overwrites every pixel instead of blending, so it has to come before the shapes.
void Canvas::VerticalGradient(Rgba top, Rgba bottom) {
    for (int y = 0; y < mH; ++y) {
        // Dividing by mH - 1 makes the last row exactly the bottom colour; the max keeps a one-row
        // canvas from dividing by zero.
        const float t = static_cast<float>(y) / std::max(1, mH - 1);
        const Rgba c = Mix(top, bottom, t);
        for (int x = 0; x < mW; ++x) mPx[static_cast<std::size_t>(y) * mW + x] = c;
    }
}

// Does not check x and y; Fill's clipping keeps them inside the canvas.
void Canvas::Plot(int x, int y, float d, Rgba color) {
    // The edge is one pixel wide: d = -0.5 gives full coverage, 0 gives half and 0.5 gives none.
    const float cover = Clamp01(0.5f - d) * color.a;
    if (cover <= 0) return;
    Rgba& p = mPx[static_cast<std::size_t>(y) * mW + x];
    // "Over" onto what is there, which may be transparent (the round entry icons).
    const float a = cover + p.a * (1 - cover);
    if (a <= 0) return;
    // Dividing by the new alpha keeps colour unpremultiplied. Half coverage on a transparent pixel
    // gives keep = 0 and add = 1, so the hidden white does not tint the edge.
    const float keep = p.a * (1 - cover) / a, add = cover / a;
    p = {p.r * keep + color.r * add, p.g * keep + color.g * add, p.b * keep + color.b * add, a};
}

// distance maps a pixel centre to a signed distance in pixels. The box only limits the work, so it
// must enclose the whole shape or the shape is cut off.
template <class F>
void Canvas::Fill(float x0, float y0, float x1, float y1, Rgba color, F distance) {
    // The 2 extra pixels leave room for the soft edge. A box wholly off the canvas ends up with
    // its start past its end, and the loops do nothing.
    const int ax = std::max(0, static_cast<int>(std::floor(x0)) - 2), ay = std::max(0, static_cast<int>(std::floor(y0)) - 2);
    const int bx = std::min(mW - 1, static_cast<int>(std::ceil(x1)) + 2), by = std::min(mH - 1, static_cast<int>(std::ceil(y1)) + 2);
    for (int y = ay; y <= by; ++y)
        for (int x = ax; x <= bx; ++x) Plot(x, y, distance(Vec{x + 0.5f, y + 0.5f}), color);
}

// The value returned is no distance: it is built so that Plot's 0.5 - d yields (1 - t) squared,
// which is 1 at the centre and 0.25 at half the radius.
void Canvas::Glow(Vec c, float radius, Rgba color) {
    Fill(c.x - radius, c.y - radius, c.x + radius, c.y + radius, color, [&](Vec p) {
        const float t = Clamp01(Len(p.x - c.x, p.y - c.y) / radius);
        // Coverage falls smoothly to 0 at the edge.
        return 0.5f - (1 - t) * (1 - t);
    });
}

void Canvas::Circle(Vec c, float r, Rgba color) {
    Fill(c.x - r, c.y - r, c.x + r, c.y + r, color, [&](Vec p) { return Len(p.x - c.x, p.y - c.y) - r; });
}

void Canvas::Ring(Vec c, float r, float width, Rgba color) {
    // r is the middle of the band: r = 10 with width = 4 paints from 8 to 12.
    Fill(c.x - r - width, c.y - r - width, c.x + r + width, c.y + r + width, color,
         [&](Vec p) { return std::fabs(Len(p.x - c.x, p.y - c.y) - r) - width / 2; });
}

void Canvas::Ellipse(Vec c, float rx, float ry, Rgba color, float rotationDeg) {
    // The larger radius on both axes keeps the box big enough at any rotation.
    const float m = std::max(rx, ry);
    Fill(c.x - m, c.y - m, c.x + m, c.y + m, color, [&](Vec p) {
        const Vec q = Rotate(p, c, rotationDeg);
        const float nx = (q.x - c.x) / rx, ny = (q.y - c.y) / ry;
        // k is 1 on the outline. With radii 40 and 10, a point 4 pixels past the long end has k =
        // 1.1 and d = 1, so the edge is softer there than on the flat sides.
        const float k = Len(nx, ny);
        // Distance scaled by the local radius: good enough for smooth edges.
        return (k - 1) * std::min(rx, ry);
    });
}

void Canvas::Egg(Vec c, float rx, float ry, Rgba color) {
    Fill(c.x - rx, c.y - ry, c.x + rx, c.y + ry, color, [&](Vec p) {
        const float ny = (p.y - c.y) / ry;
        // The width factor falls from 1 at the middle to 0.82 at the top, and meets the lower half
        // without a step at ny = 0.
        const float w = rx * (ny < 0 ? 0.82f + 0.18f * (1 + ny) : 1.0f);
        const float nx = (p.x - c.x) / w;
        return (Len(nx, ny) - 1) * std::min(w, ry);
    });
}

void Canvas::RoundRect(Vec c, Vec h, float radius, Rgba color, float rotationDeg) {
    // Half the diagonal reaches the corners at any rotation.
    const float m = Len(h.x, h.y);
    Fill(c.x - m, c.y - m, c.x + m, c.y + m, color, [&](Vec p) {
        const Vec q = Rotate(p, c, rotationDeg);
        // The radius is taken out of the half size here and given back in the return, so rounding
        // never enlarges the rectangle. A radius equal to the smaller half size gives semicircular
        // ends.
        const float dx = std::fabs(q.x - c.x) - h.x + radius, dy = std::fabs(q.y - c.y) - h.y + radius;
        return Len(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - radius;
    });
}

void Canvas::Capsule(Vec a, Vec b, float r, Rgba color) {
    Fill(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, color,
         [&](Vec p) { return SegmentDistance(p, a, b) - r; });
}

void Canvas::Polygon(const std::vector<Vec>& pts, Rgba color) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const Vec& v : pts) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    Fill(x0, y0, x1, y1, color, [&](Vec p) {
        float d = 1e9f;
        bool inside = false;
        // j trails i and starts at the last point, which closes the outline without repeating the
        // first one.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec a = pts[i], b = pts[j];
            d = std::min(d, SegmentDistance(p, a, b));
            // Each edge crossed to the right of p flips inside. The two y tests differ only when
            // a.y and b.y differ, so the division is never by zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside ? -d : d;
    });
}

void Canvas::Star(Vec c, float outer, float inner, int points, Rgba color, float rotationDeg) {
    std::vector<Vec> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate every 180 / points degrees, 36 for five points. With
        // rotationDeg at -90 the first tip points up.
        const float a = (rotationDeg + 180.0f * i / points) * 3.14159265f / 180.0f;
        const float r = i % 2 ? inner : outer;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    Polygon(pts, color);
}

void Canvas::Heart(Vec c, float s, Rgba color) {
    // The three parts are blended one by one, so a translucent colour comes out stronger where
    // they overlap.
    Circle({c.x - s * 0.5f, c.y - s * 0.25f}, s * 0.55f, color);
    Circle({c.x + s * 0.5f, c.y - s * 0.25f}, s * 0.55f, color);
    Polygon({{c.x - s * 1.02f, c.y - s * 0.05f}, {c.x + s * 1.02f, c.y - s * 0.05f}, {c.x, c.y + s * 1.15f}}, color);
}

void Canvas::Wave(float baseY, float amplitude, float wavelength, float phase, Rgba color) {
    Fill(0, baseY - amplitude, static_cast<float>(mW), static_cast<float>(mH), color, [&](Vec p) {
        // The distance is measured straight down, not square to the curve; pixels below the line
        // are negative and get filled.
        const float top = baseY + amplitude * std::sin(p.x / wavelength * 6.2831853f + phase);
        return top - p.y;
    });
}

// A letter takes 5 cells plus 1 of gap, and the last gap is dropped: 6 letters at scale 9 are 35
// cells, or 315 pixels.
float Canvas::TitleWidth(const std::string& text, float scale) { return text.size() * 6 * scale - scale; }

void Canvas::Title(const std::string& text, Vec c, float scale, Rgba color, Rgba shadow) {
    const float w = TitleWidth(text, scale), h = 7 * scale;
    const auto& glyphs = Glyphs();
    // The whole shadow goes first, so no letter is covered by its neighbour's shadow.
    for (int pass = 0; pass < 2; ++pass) {
        const float off = pass == 0 ? scale * 0.35f : 0;
        const Rgba col = pass == 0 ? shadow : color;
        for (std::size_t i = 0; i < text.size(); ++i) {
            auto it = glyphs.find(text[i]);
            if (it == glyphs.end()) continue;
            const std::string rows = it->second;
            for (int r = 0; r < 7; ++r)
                for (int k = 0; k < 5; ++k) {
                    const std::size_t at = static_cast<std::size_t>(r) * 5 + k;
                    if (at >= rows.size() || rows[at] != '#') continue;
                    const float x = c.x - w / 2 + (i * 6 + k + 0.5f) * scale + off;
                    const float y = c.y - h / 2 + (r + 0.5f) * scale + off;
                    // A half size of 0.52 makes neighbouring cells overlap a little, which hides
                    // the seams their soft edges would leave.
                    RoundRect({x, y}, {scale * 0.52f, scale * 0.52f}, scale * 0.22f, col);
                }
        }
    }
}

// Replaces pixels, alpha included, without blending; whatever falls outside this canvas is
// dropped.
void Canvas::Blit(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.mH; ++sy)
        for (int sx = 0; sx < src.mW; ++sx) {
            const int dx = x + sx, dy = y + sy;
            if (dx < 0 || dy < 0 || dx >= mW || dy >= mH) continue;
            mPx[static_cast<std::size_t>(dy) * mW + dx] = src.mPx[static_cast<std::size_t>(sy) * src.mW + sx];
        }
}

Canvas Canvas::Scaled(int w, int h) const {
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer bounds tile the source without gaps: 890 to 356 takes columns 0-1, then 2-4,
            // then 5-6. The max keeps at least one pixel per box when enlarging, so n is never 0.
            const int sx0 = x * mW / w, sx1 = std::max(sx0 + 1, (x + 1) * mW / w);
            const int sy0 = y * mH / h, sy1 = std::max(sy0 + 1, (y + 1) * mH / h);
            Rgba sum{0, 0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const Rgba& p = mPx[static_cast<std::size_t>(sy) * mW + sx];
                    sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
                }
            const float n = static_cast<float>((sx1 - sx0) * (sy1 - sy0));
            out.mPx[static_cast<std::size_t>(y) * w + x] = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
        }
    return out;
}

namespace {

// PNG stores its integers with the high byte first.
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

void Chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is noted after
    // the length is written.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool Canvas::WritePng(const std::string& path) const {
    // RGBA rows with the "sub" filter: gradients and flat areas shrink to runs of zeros.
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<std::size_t>(mH) * (mW * 4 + 1));
    for (int y = 0; y < mH; ++y) {
        // Each row begins with its filter number, 1 for "sub", and left restarts at zero with it.
        raw.push_back(1);
        unsigned char left[4] = {0, 0, 0, 0};
        for (int x = 0; x < mW; ++x) {
            const Rgba& p = mPx[static_cast<std::size_t>(y) * mW + x];
            const float v[4] = {p.r, p.g, p.b, p.a};
            for (int k = 0; k < 4; ++k) {
                const auto b = static_cast<unsigned char>(std::lround(Clamp01(v[k]) * 255));
                // The difference wraps modulo 256, as the filter expects: 198 after 200 is stored
                // as 254.
                raw.push_back(static_cast<unsigned char>(b - left[k]));
                left[k] = b;
            }
        }
    }
    // packedSize goes in as the worst-case capacity and comes back as the real length, hence the
    // resize.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> ihdr;
    Put32(ihdr, static_cast<std::uint32_t>(mW));
    Put32(ihdr, static_cast<std::uint32_t>(mH));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose runs first so the file is closed even after a short write, and its result counts
    // because buffered bytes may fail only then. A failed write can leave a partial file behind.
    return std::fclose(f) == 0 && ok;
}

}  // namespace cardgen
