/*
 * Turns image, shape and text draws into a list of commands and plays that list into a software
 * frame. A frame runs from BeginFrame through the draws to EndFrame; PixelAt and SavePng play
 * whatever is still waiting first. Upright draws become fills and blits for the Blend loops, while
 * turned or partly radial ones become triangles for SDL's software renderer, which shares the same
 * surface. Execute works band by band and can skip bands whose commands have not changed. Commands
 * hold bare pointers into the picture caches, so replaced entries wait in mRetired and eviction
 * comes after Execute. Incoming coordinates have y up, frame rows count down.
 */
#include "FrameRenderer.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Blend.h"
#include "platform/engine/Log.h"

namespace backend {

// One picture in the shape, decoded or scaled cache. An entry stays even when its picture could
// not be made, so the failing work is not repeated on each draw.
struct FrameRenderer::Cached {
    SurfacePtr surface;
    TexturePtr texture;  // for SDL's geometry path, made on first need
    bool opaque = false;
    bool failed = false;  // decoding failed: draw nothing, report once
    // Weak, so the cache does not keep a texture alive, and a new texture at a freed one's address
    // is not taken for the old one. Shapes leave it empty.
    std::weak_ptr<engine::Texture> source;
    std::uint64_t version = 0;
    // Frame number of the last lookup; EndFrame evicts the lowest first and spares entries used in
    // the current frame.
    std::uint64_t lastUsed = 0;
    // What this entry added to mCacheBytes. Whoever removes or replaces the entry must subtract
    // the same amount, or the budget drifts.
    std::size_t bytes = 0;
};

namespace {

// 160 MiB for shapes, decoded and scaled pictures together; text has a budget of its own.
constexpr std::size_t kPictureBudget = 160u << 20;
constexpr std::size_t kTextBudget = 64u << 20;
// Matrix terms below this count as no rotation or skew: across 1080 units, 1e-4 shifts a point by
// about a tenth of a pixel.
constexpr float kEps = 1e-4f;

float Len(float x, float y) { return std::sqrt(x * x + y * y); }

// Pictures are made at most this many pixels a side; a bigger one is not drawn (it is a layout bug).
constexpr int kMaxSide = 16384;

// NaN needs the isfinite test, as it would pass the size comparison. The draws convert these
// numbers to integers, which has no meaning for NaN or infinity.
bool Finite(const engine::Affine2& m, const engine::Rect& r) {
    for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty, r.x, r.y, r.width, r.height})
        if (!std::isfinite(v) || std::fabs(v) > 1e8f) return false;
    return true;
}

std::uint32_t ToArgb(const engine::Color& c) { return PackArgb(c.r, c.g, c.b, c.a); }

// Multiplies in floating point and rounds, so 200 at 0.5 gives 100; factors above 1 stop at 255
// instead of spilling into the next channel.
std::uint32_t MulArgb(std::uint32_t argb, const engine::Color& c) {
    auto ch = [&](int shift, float m) {
        return static_cast<std::uint32_t>(std::clamp(((argb >> shift) & 0xff) * m + 0.5f, 0.0f, 255.0f)) << shift;
    };
    return ch(24, c.a) | ch(16, c.r) | ch(8, c.g) | ch(0, c.b);
}

// Scanned once per decode; the answer lets unmodulated blits copy rows instead of blending them.
bool AllOpaque(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = Row(s, y);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 255) return false;
    }
    return true;
}

// Appends the value's raw bytes. T must be plain data without padding, or equal values could
// produce different keys.
template <class T>
void Put(std::string& key, const T& v) {
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Points of the filled part of the unit square (origin bottom-left, y up) for a radial fill, as a fan
// around the first point.
std::vector<engine::Vector2> RadialPolygon(const Fill& f) {
    using engine::Vector2;
    constexpr float kPi = 3.14159265358979f;
    Vector2 c;
    float start;  // direction of the first edge, radians counter-clockwise from +x
    float sweep;
    // Keeps the index into the four-entry tables below within 0..3.
    int o = f.origin & 3;
    if (f.kind == FillKind::Radial360) {
        c = {0.5f, 0.5f};
        static const float kStart[] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
        start = kStart[o];
        sweep = 2 * kPi;
    } else if (f.kind == FillKind::Radial180) {
        static const Vector2 kCentre[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
        c = kCentre[o];
        // Clockwise from the edge: bottom starts pointing left, left starts up, top right, right down.
        static const float kCw[] = {kPi, kPi / 2, 0, -kPi / 2};
        // Going the other way, the fill starts at the opposite end of the same half circle, hence
        // the half turn.
        start = f.clockwise ? kCw[o] : kCw[o] + kPi;
        sweep = kPi;
    } else {
        static const Vector2 kCorner[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // bl, tl, tr, br
        c = kCorner[o];
        static const float kCw[] = {kPi / 2, 0, -kPi / 2, kPi};
        // For the bottom-left corner, clockwise starts pointing up and turns to the right, while
        // counter-clockwise starts pointing right and turns up, a quarter turn apart.
        start = f.clockwise ? kCw[o] : kCw[o] - kPi / 2;
        sweep = kPi / 2;
    }
    float dir = f.clockwise ? -1.0f : 1.0f;  // clockwise turns towards smaller angles with y up
    float amount = std::clamp(f.amount, 0.0f, 1.0f);
    float total = sweep * amount;
    // Where a ray from the centre leaves the square.
    auto exit = [&](float ang) {
        // Finds the nearest side in the direction of travel. From the middle at angle 0, t is 0.5
        // and the ray leaves at (1, 0.5). The 1e-6 limits matter for rays along an edge: the sine
        // of a float pi is not quite zero, and without them a ray along the bottom would seem to
        // leave the square at once.
        float dx = std::cos(ang), dy = std::sin(ang);
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
        if (dx < -1e-6f) t = std::min(t, -c.x / dx);
        if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
        if (dy < -1e-6f) t = std::min(t, -c.y / dy);
        if (t > 1e8f) t = 0;
        // Clamped: SDL refuses texture coordinates even a rounding error outside the picture.
        return Vector2{std::clamp(c.x + dx * t, 0.0f, 1.0f), std::clamp(c.y + dy * t, 0.0f, 1.0f)};
    };
    std::vector<std::pair<float, Vector2>> pts;  // progress along the sweep, point
    pts.emplace_back(0.0f, exit(start));
    for (Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
        Vector2 v = corner - c;
        // In a quarter fill one corner is the centre itself and has no direction.
        if (Len(v.x, v.y) < 1e-6f) continue;
        float ang = std::atan2(v.y, v.x);
        float prog = (ang - start) * dir;
        // Brings the angle into one turn of progress from the start. Clockwise from the top, the
        // top-right corner lies at pi/4; at amount 0.25 the total is pi/2, so that corner is kept
        // and the polygon is the centre, (0.5, 1), (1, 1) and (1, 0.5).
        prog = std::fmod(prog, 2 * kPi);
        if (prog < 0) prog += 2 * kPi;
        // Corners on the first or last ray are left out, since exit already supplies those points.
        if (prog > 1e-5f && prog < total - 1e-5f) pts.emplace_back(prog, corner);
    }
    pts.emplace_back(total, exit(start + dir * total));
    // The corners were visited in a fixed order; the fan needs them in the order of the sweep.
    std::sort(pts.begin(), pts.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Vector2> out{c};
    for (auto& p : pts) out.push_back(p.second);
    return out;
}

}  // namespace

FrameRenderer::FrameRenderer() = default;

// The renderer draws into mFrame, so it is released here while the frame still exists, whatever
// order the members are declared in.
FrameRenderer::~FrameRenderer() {
    DropTextures();
    mSoft.reset();
}

// Textures belong to the software renderer: they go before it does.
void FrameRenderer::DropTextures() {
    // Only the textures go. The surfaces stay cached, and TextureFor makes new textures from them
    // when they are needed.
    for (auto* m : {&mShapes, &mScaled})
        for (auto& [k, c] : *m) c->texture.reset();
    for (auto& [k, c] : mDecoded) c->texture.reset();
    // This frees surfaces that queued commands may point to, so the list must be empty or never
    // run again; Resize clears it first.
    mRetired.clear();
    mText.DropTextures();
}

bool FrameRenderer::Init(int width, int height) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (!Resize(width, height)) return false;
    mText.Init();  // without fonts, pictures still draw
    return true;
}

bool FrameRenderer::Resize(int width, int height) {
    // The same size keeps the frame, the queued commands and the textures.
    if (mFrame && mFrame->w == width && mFrame->h == height) return true;
    // Made before anything is torn down, so a failure leaves the old frame in use. Sizes below 1
    // become 1.
    SurfacePtr frame = MakeSurface(std::max(width, 1), std::max(height, 1));
    if (!frame) {
        engine::LogError("render: cannot make a ", width, "x", height, " frame: ", SDL_GetError());
        return false;
    }
    // Queued commands were clipped to the old frame and may point to textures of the old renderer,
    // so they are discarded, not played. With the band keys gone too, the next Execute draws each
    // band anew.
    mCmds.clear();
    mVerts.clear();
    mIndices.clear();
    mBandKeys.clear();
    DropTextures();
    // The old renderer must go before the move below frees the surface it draws into.
    mSoft.reset();
    mFrame = std::move(frame);
    mSoft.reset(SDL_CreateSoftwareRenderer(mFrame.get()));
    if (!mSoft) {
        engine::LogError("render: SDL software renderer unavailable: ", SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(mSoft.get(), SDL_BLENDMODE_BLEND);
    mClip.reset();
    return true;
}

// The counter is shared by all kinds of failure: the first three are logged, later ones are
// silent.
void FrameRenderer::ReportSdlOnce(const char* what) {
    if (mSdlErrors++ < 3) engine::LogError("render: SDL ", what, " failed: ", SDL_GetError());
}

void FrameRenderer::BeginFrame(engine::Color clear) {
    if (!mFrame) return;
    // Plays what a frame without EndFrame left behind, before the frame number moves on.
    Execute();
    ++mFrameIndex;
    mText.SetFrame(mFrameIndex);
    SetClip(std::nullopt);
    Cmd c;
    c.kind = Cmd::Kind::Fill;
    c.dst = {0, 0, mFrame->w, mFrame->h};
    c.argb = ToArgb(clear.WithAlpha(1));
    // The clear is an ordinary first command. Its alpha is forced to 1, which gives the blend
    // loops the opaque frame they build on.
    mCmds.push_back(c);
}

// The frame is drawn in bands of rows, each small enough to stay in the processor's cache while every
// command that touches it runs; commands keep their order within a band, so the result is the same.
namespace {

// A number that names one surface or texture for as long as it lives: a new one at a freed one's address
// gets a new number, so a band that reads it is drawn again.
std::uint64_t NextSerial() {
    // Counts from 1, as 0 stands for no surface or texture, and an empty userdata field means that
    // no number was given yet.
    static std::uint64_t serial = 0;
    return ++serial;
}
// The number is kept in the surface's userdata, so nothing else may use that field. It names the
// surface and not its pixels: a surface changed in place after it was drawn would keep its number,
// and its bands could be skipped.
std::uint64_t SerialOf(const SDL_Surface* s) {
    if (!s) return 0;
    auto* mut = const_cast<SDL_Surface*>(s);
    if (!mut->userdata) mut->userdata = reinterpret_cast<void*>(static_cast<std::uintptr_t>(NextSerial()));
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(mut->userdata));
}
std::uint64_t SerialOf(SDL_Texture* t) {
    if (!t) return 0;
    void* u = SDL_GetTextureUserData(t);
    if (!u) {
        u = reinterpret_cast<void*>(static_cast<std::uintptr_t>(NextSerial()));
        SDL_SetTextureUserData(t, u);
    }
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(u));
}
// Raw bytes again; padding in T could make equal commands look different and cost a needless
// redraw.
template <class T>
void Append(std::string& key, const T& v) {
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

void FrameRenderer::BandKeys(std::vector<std::string>& keys, std::vector<std::vector<std::uint32_t>>& cmds) const {
    for (auto& k : keys) k.clear();
    for (auto& v : cmds) v.clear();
    // One pass over the commands, each appended to the bands it touches (not every band over every command).
    for (std::size_t i = 0; i < mCmds.size(); ++i) {
        const Cmd& c = mCmds[i];
        if (c.dst.h <= 0) continue;
        // With bands of 64 rows, for example, a command at y 60 and 10 rows high covers rows 60 to
        // 69, so it lands in bands 0 and 1.
        const int first = std::max(0, c.dst.y / kBandRows);
        const int last = std::min(static_cast<int>(keys.size()) - 1, (c.dst.y + c.dst.h - 1) / kBandRows);
        for (int b = first; b <= last; ++b) {
            cmds[static_cast<std::size_t>(b)].push_back(static_cast<std::uint32_t>(i));
            std::string& key = keys[static_cast<std::size_t>(b)];
            // The clip needs no place in the key, because dst has already been cut to it.
            Append(key, c.kind);
            Append(key, c.dst);
            switch (c.kind) {
                case Cmd::Kind::Fill: Append(key, c.argb); break;
                case Cmd::Kind::Blit:
                    Append(key, SerialOf(c.source));
                    Append(key, c.srcX);
                    Append(key, c.srcY);
                    Append(key, c.opaque);
                    Append(key, c.mod);
                    break;
                case Cmd::Kind::Geometry:
                    Append(key, SerialOf(c.texture));
                    // The vertices themselves go in, not their position in mVerts, which shifts
                    // whenever an earlier draw adds or drops triangles.
                    key.append(reinterpret_cast<const char*>(&mVerts[c.firstVert]), sizeof(SDL_Vertex) * c.vertCount);
                    key.append(reinterpret_cast<const char*>(&mIndices[c.firstIndex]), sizeof(int) * c.indexCount);
                    break;
            }
        }
    }
}

// Plays the commands band by band, then empties the lists. With nothing queued it returns before
// mChanged is reset, so the last range stands.
void FrameRenderer::Execute() {
    if (mCmds.empty() || !mFrame) {
        mCmds.clear();
        return;
    }
    SDL_Surface* frame = mFrame.get();
    const int pitch = PitchPixels(frame);
    // Rounded up, so a last band of fewer rows is counted too.
    const int bands = (frame->h + kBandRows - 1) / kBandRows;
    // A new number of bands starts with empty keys, and an empty key never counts as a match.
    if (static_cast<int>(mBandKeys.size()) != bands) mBandKeys.assign(static_cast<std::size_t>(bands), std::string());
    mChanged.reset();
    mNewBandKeys.resize(static_cast<std::size_t>(bands));
    mBandCmds.resize(static_cast<std::size_t>(bands));
    BandKeys(mNewBandKeys, mBandCmds);
    for (int by = 0; by < frame->h; by += kBandRows) {
        const int y0 = by, y1 = std::min(frame->h, by + kBandRows);
        std::string& last = mBandKeys[static_cast<std::size_t>(by / kBandRows)];
        std::string& key = mNewBandKeys[static_cast<std::size_t>(by / kBandRows)];
        // The frame still holds this band as it was drawn from the same commands.
        if (mTrackChanges && !last.empty() && key == last) continue;
        // The swap stores the new key and hands the old string's memory back for the next frame.
        last.swap(key);
        // Without tracking no key is kept, so turning tracking on later begins with a full redraw.
        if (!mTrackChanges) last.clear();
        ++mBandsDrawn;
        // One range from the top of the first redrawn band to the end of the last; unchanged bands
        // between them are included.
        mChanged = mChanged ? std::make_pair(mChanged->first, y1) : std::make_pair(y0, y1);
        bool sdlQueued = false;
        for (std::uint32_t index : mBandCmds[static_cast<std::size_t>(by / kBandRows)]) {
            const Cmd& c = mCmds[index];
            int cy0 = std::max(c.dst.y, y0), cy1 = std::min(c.dst.y + c.dst.h, y1);
            if (cy0 >= cy1) continue;
            if (c.kind == Cmd::Kind::Geometry) {
                // The same triangles are submitted for each band they touch, and this rectangle
                // limits each pass to the band's rows and the command's clipped box.
                SDL_Rect clip{c.dst.x, cy0, c.dst.w, cy1 - cy0};
                SDL_RenderSetClipRect(mSoft.get(), &clip);
                if (SDL_RenderGeometry(mSoft.get(), c.texture, &mVerts[c.firstVert], c.vertCount, &mIndices[c.firstIndex],
                                       c.indexCount) != 0)
                    ReportSdlOnce("geometry");
                sdlQueued = true;
                continue;
            }
            // SDL's queued triangles must land before our own loops write over them.
            if (sdlQueued) {
                SDL_RenderFlush(mSoft.get());
                sdlQueued = false;
            }
            Uint32* out = Row(frame, cy0) + c.dst.x;
            if (c.kind == Cmd::Kind::Fill) {
                FillBlock(out, pitch, c.dst.w, cy1 - cy0, c.argb);
                continue;
            }
            // Skips the source rows that belong to bands above. A blit at y 60, in a band that
            // starts at row 64, begins four rows into its picture.
            const Uint32* in = Row(c.source, c.srcY + (cy0 - c.dst.y)) + c.srcX;
            // Opaque pixels alone are not enough for a copy: a tint or fade still has to be worked
            // in.
            if (c.opaque && c.mod.Identity())
                CopyBlock(in, PitchPixels(c.source), out, pitch, c.dst.w, cy1 - cy0);
            else
                BlendBlock(in, PitchPixels(c.source), out, pitch, c.dst.w, cy1 - cy0, c.mod);
        }
        // Triangles still queued must be drawn before the next band, whose sdlQueued starts out
        // false.
        if (sdlQueued) SDL_RenderFlush(mSoft.get());
    }
    SDL_RenderSetClipRect(mSoft.get(), nullptr);
    mCmds.clear();
    mVerts.clear();
    mIndices.clear();
    // Only now does no command point to the replaced pictures any more.
    mRetired.clear();
}

// Replaces the clip and does not intersect it with the previous one; an empty optional opens the
// whole frame. With a frame of 1920 rows, y from 100 to 300 becomes rows 1620 to 1820. A rectangle
// outside the frame becomes a clip of zero size, which draws nothing.
void FrameRenderer::SetClip(std::optional<engine::Rect> r) {
    if (!mFrame) return;
    std::optional<IRect> next;
    if (r) {
        int x0 = static_cast<int>(std::lround(r->xMin())), x1 = static_cast<int>(std::lround(r->xMax()));
        int y0 = mFrame->h - static_cast<int>(std::lround(r->yMax())), y1 = mFrame->h - static_cast<int>(std::lround(r->yMin()));
        x0 = std::clamp(x0, 0, mFrame->w);
        x1 = std::clamp(x1, 0, mFrame->w);
        y0 = std::clamp(y0, 0, mFrame->h);
        y1 = std::clamp(y1, 0, mFrame->h);
        next = IRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    mClip = next;
}

// The result has zero width or height when nothing is visible, and callers test for that before
// queueing.
FrameRenderer::IRect FrameRenderer::Clipped(IRect r) const {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.w, mFrame->w), y1 = std::min(r.y + r.h, mFrame->h);
    if (mClip) {
        x0 = std::max(x0, mClip->x);
        y0 = std::max(y0, mClip->y);
        x1 = std::min(x1, mClip->x + mClip->w);
        y1 = std::min(y1, mClip->y + mClip->h);
    }
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// ---- caches ----

FrameRenderer::Cached* FrameRenderer::ShapeEntry(const engine::Sprite& s, int w, int h, float pxScale, Modulate tint) {
    // Returns the cached picture for this look and size, or builds it. The key uses the final
    // pixel values, so sprites that look the same share one entry.
    ShapeDef def;
    def.shape = s.shape;
    def.fill = ToArgb(s.fill);
    def.outline = ToArgb(s.outlineColor);
    // Rounded to quarter pixels so that tiny changes of scale reuse a picture: 10.1 becomes 10,
    // 10.2 becomes 10.25.
    def.radius = std::round(s.cornerRadius * pxScale * 4) / 4;
    def.outlineWidth = std::round(s.outlineWidth * pxScale * 4) / 4;
    def.width = w;
    def.height = h;
    std::uint32_t glyphColor = ToArgb(s.glyphColor);
    std::string key;
    key.reserve(40 + s.glyph.size());
    Put(key, static_cast<int>(def.shape));
    Put(key, def.fill);
    Put(key, def.outline);
    Put(key, def.radius);
    Put(key, def.outlineWidth);
    Put(key, w);
    Put(key, h);
    if (!s.glyph.empty()) {
        Put(key, glyphColor);
        key += s.glyph;
    }
    // Alpha is left out on purpose: it is applied when the picture is drawn, so a fading shape
    // keeps one entry.
    const bool tinted = tint.r != 256 || tint.g != 256 || tint.b != 256;
    if (tinted) {
        key += '*';  // after the glyph: no plain key ends in a tint
        Put(key, tint.r);
        Put(key, tint.g);
        Put(key, tint.b);
    }
    auto it = mShapes.find(key);
    if (it != mShapes.end()) {
        it->second->lastUsed = mFrameIndex;
        return it->second.get();
    }
    if (tinted) {
        // The plain shape's pixels with the colour multiplied in as the blend would multiply it, so the
        // frame gets the very same pixels.
        Cached* plain = ShapeEntry(s, w, h, pxScale);
        // The call above may have added to mShapes, so the tinted entry is inserted afresh below
        // and the earlier lookup is not reused.
        auto c = std::make_unique<Cached>();
        c->opaque = plain->opaque;
        c->lastUsed = mFrameIndex;
        if (plain->surface) {
            SDL_Surface* from = plain->surface.get();
            c->surface = MakeSurface(from->w, from->h);
            if (!c->surface) return nullptr;
            const Modulate rgb{tint.r, tint.g, tint.b, 256};
            for (int y = 0; y < from->h; ++y) TintRow(Row(from, y), Row(c->surface.get(), y), from->w, rgb);
            c->bytes = static_cast<std::size_t>(from->w) * from->h * 4 + key.size();
        }
        mCacheBytes += c->bytes;
        Cached* out = c.get();
        mShapes.emplace(std::move(key), std::move(c));
        return out;
    }
    ++mStats.shapeBuilds;
    auto c = std::make_unique<Cached>();
    c->surface = RasterShape(def);
    // With a glyph the entry counts as not opaque and is always blended.
    c->opaque = ShapeIsOpaque(def) && s.glyph.empty();
    if (c->surface && !s.glyph.empty() && (glyphColor >> 24) != 0) {
        // The glyph sits centred, about two thirds of the shape's height, narrowed to fit.
        TextStyle ts;
        ts.richText = false;
        ts.color = glyphColor;
        ts.align = HAlign::Center;
        // A shape of 100 by 60 gets 60 * 0.62, so 37 pixels. If the glyph then measures 120 wide
        // against the 90 allowed, the size drops to 37 * 90 / 120, cut to 27.
        ts.pixelSize = std::max(1, static_cast<int>(std::min(w, h) * 0.62f));
        TextSize sz = mText.Measure(s.glyph, ts);
        if (sz.width > w * 0.9f && sz.width > 0)
            ts.pixelSize = std::max(1, static_cast<int>(ts.pixelSize * (w * 0.9f) / sz.width));
        if (TextBlock* b = mText.Render(s.glyph, ts)) {
            SDL_Surface* g = b->surface.get();
            SurfacePtr tinted;
            if ((glyphColor >> 24) != 255) {
                // The faded glyph goes into a copy, so the text block's own pixels stay as they
                // were rendered.
                tinted = MakeSurface(g->w, g->h);
                Modulate m = Modulate::FromFloats(1, 1, 1, s.glyphColor.a);
                for (int y = 0; tinted && y < g->h; ++y)
                    for (int x = 0; x < g->w; ++x) {
                        Uint32 p = Row(g, y)[x];
                        Row(tinted.get(), y)[x] = (p & 0xffffff) | ((((p >> 24) * m.a) >> 8) << 24);
                    }
                if (tinted) g = tinted.get();
            }
            int gx = (w - g->w) / 2, gy = (h - g->h) / 2;
            // A glyph larger than the shape starts at a negative position, so its overhang is cut.
            // At 26 pixels over 20, gx is -3, three columns are skipped and 20 are drawn.
            int sx = std::max(0, -gx), sy = std::max(0, -gy);
            int cw = std::min(g->w - sx, w - (gx + sx)), ch = std::min(g->h - sy, h - (gy + sy));
            if (cw > 0 && ch > 0)
                ComposeBlock(Row(g, sy) + sx, PitchPixels(g), Row(c->surface.get(), gy + sy) + gx + sx,
                             PitchPixels(c->surface.get()), cw, ch);
        }
    }
    c->lastUsed = mFrameIndex;
    c->bytes = static_cast<std::size_t>(w) * h * 4 + key.size();
    mCacheBytes += c->bytes;
    Cached* out = c.get();
    mShapes.emplace(std::move(key), std::move(c));
    return out;
}

// Never returns null: a failed decode is kept as an entry marked failed and is neither retried nor
// logged again until the texture or its version changes.
FrameRenderer::Cached* FrameRenderer::DecodedEntry(const std::shared_ptr<engine::Texture>& t) {
    auto& slot = mDecoded[t.get()];
    // The same address may now hold another texture; the version tells changed pixels.
    if (slot && (slot->source.lock() != t || slot->version != t->version)) {
        mCacheBytes -= slot->bytes;
        mRetired.push_back(std::move(slot));  // commands of this frame may still read it
    }
    // A slot that was just retired is null after the move, so it falls through and is filled
    // again.
    if (slot) {
        slot->lastUsed = mFrameIndex;
        return slot.get();
    }
    ++mStats.pictureDecodes;
    slot = std::make_unique<Cached>();
    slot->source = t;
    slot->version = t->version;
    slot->lastUsed = mFrameIndex;
    SurfacePtr raw;
    std::string why;
    if (!t->encoded.empty()) {
        // Encoded bytes take precedence over raw pixels. The stream only refers to the texture's
        // memory, and the 1 passed to IMG_Load_RW makes the loader close it.
        SDL_RWops* rw = SDL_RWFromConstMem(t->encoded.data(), static_cast<int>(t->encoded.size()));
        raw.reset(rw ? IMG_Load_RW(rw, 1) : nullptr);
        if (!raw) why = IMG_GetError();
    } else if (t->width > 0 && t->height > 0 &&
               t->rgba.size() >= static_cast<std::size_t>(t->width) * t->height * 4) {
        // The view borrows the texture's bytes; the conversion below copies them, so the cached
        // surface does not depend on the texture staying alive.
        SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(t->rgba.data()), t->width,
                                                           t->height, 32, t->width * 4, SDL_PIXELFORMAT_RGBA32));
        if (view) raw.reset(SDL_ConvertSurfaceFormat(view.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!raw) why = SDL_GetError();
    } else {
        why = "no pixels";
    }
    // Loaded files come in various formats, while the pixel loops read each row as ARGB8888.
    if (raw && raw->format->format != SDL_PIXELFORMAT_ARGB8888) {
        raw.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!raw) why = SDL_GetError();
    }
    if (!raw) {
        engine::LogError("render: cannot decode picture '", t->name, "': ", why);
        slot->failed = true;
        return slot.get();
    }
    slot->opaque = AllOpaque(raw.get());
    slot->bytes = static_cast<std::size_t>(raw->w) * raw->h * 4;
    mCacheBytes += slot->bytes;
    slot->surface = std::move(raw);
    return slot.get();
}

FrameRenderer::Cached* FrameRenderer::ScaledEntry(const std::shared_ptr<engine::Texture>& t, Cached* decoded,
                                                  SDL_Rect region, int w, int h) {
    // The version is part of the key, so changed pixels get a new entry and the old one ages out
    // through EndFrame.
    std::string key;
    Put(key, t.get());
    Put(key, t->version);
    Put(key, region);
    Put(key, w);
    Put(key, h);
    auto it = mScaled.find(key);
    if (it != mScaled.end() && it->second->source.lock() == t) {
        it->second->lastUsed = mFrameIndex;
        return it->second.get();
    }
    ++mStats.scaledBuilds;
    auto c = std::make_unique<Cached>();
    c->source = t;
    c->lastUsed = mFrameIndex;
    // Taken from the whole picture, so an opaque region of a partly transparent picture is still
    // blended.
    c->opaque = decoded->opaque;
    c->surface = MakeSurface(w, h);
    if (c->surface) {
        SDL_Rect dst{0, 0, w, h};
        // The -1 sends textures without smoothing straight to the nearest-pixel scaler.
        int rc = t->bilinear ? SDL_SoftStretchLinear(decoded->surface.get(), &region, c->surface.get(), &dst) : -1;
        // Nearest sampling when asked for, or when SDL's smooth scaler refuses the sizes.
        if (rc != 0) rc = SDL_SoftStretch(decoded->surface.get(), &region, c->surface.get(), &dst);
        if (rc != 0) {
            engine::LogError("render: cannot scale picture '", t->name, "': ", SDL_GetError());
            c->failed = true;
        }
        c->bytes = static_cast<std::size_t>(w) * h * 4 + key.size();
        mCacheBytes += c->bytes;
    }
    Cached* out = c.get();
    // The key matched but its texture is gone and the address was reused. The old picture is
    // retired, as commands of this frame may still read it.
    if (it != mScaled.end()) {
        mCacheBytes -= it->second->bytes;
        mRetired.push_back(std::move(it->second));
        it->second = std::move(c);
    } else {
        mScaled.emplace(std::move(key), std::move(c));
    }
    return out;
}

// Made from the surface on first use and owned by the current renderer, which is why DropTextures
// has to clear it. Null means that there is nothing to draw.
SDL_Texture* FrameRenderer::TextureFor(Cached* c) {
    if (!c || !c->surface || c->failed) return nullptr;
    if (!c->texture) {
        c->texture.reset(SDL_CreateTextureFromSurface(mSoft.get(), c->surface.get()));
        if (c->texture) SDL_SetTextureBlendMode(c->texture.get(), SDL_BLENDMODE_BLEND);
    }
    return c->texture.get();
}

SDL_Texture* FrameRenderer::TextureFor(TextBlock* b) {
    if (!b || !b->surface) return nullptr;
    if (!b->texture) {
        b->texture.reset(SDL_CreateTextureFromSurface(mSoft.get(), b->surface.get()));
        if (b->texture) SDL_SetTextureBlendMode(b->texture.get(), SDL_BLENDMODE_BLEND);
    }
    return b->texture.get();
}

// ---- drawing ----

FrameRenderer::Src FrameRenderer::Resolve(const ImageDraw& d, int w, int h, bool tintShapes) {
    // The answer is either an entry with a region to read or, without an entry, one solid colour;
    // a solid of 0 means draw nothing.
    Src src;
    // A plain rectangle is only a colour and may be of any size; the side limit applies to draws
    // that need a surface.
    bool needsPixels = d.texture || (d.sprite && !(d.sprite->shape == engine::SpriteShape::Rect && d.sprite->glyph.empty() &&
                                                   (d.sprite->outlineWidth <= 0 || d.sprite->outlineColor.a <= 0)));
    if (needsPixels && (w > kMaxSide || h > kMaxSide)) {
        if (!mWarnedHuge) {
            engine::LogWarning("render: a ", w, "x", h, " picture is too big to draw (", d.sprite ? d.sprite->name : "texture",
                               "); skipped");
            mWarnedHuge = true;
        }
        src.solid = 0;
        return src;
    }
    const engine::Sprite* s = d.sprite.get();
    if (!s && !d.texture) {
        // With neither sprite nor texture the base is white, so the draw's own colour shows as it
        // is.
        src.solid = 0xffffffff;
        return src;
    }
    std::shared_ptr<engine::Texture> tex;
    engine::Rect uv{0, 0, 1, 1};
    bool pixelRegion = false;
    if (s) {
        if (s->shape != engine::SpriteShape::Picture) {
            bool plain = s->shape == engine::SpriteShape::Rect && s->glyph.empty() &&
                         (s->outlineWidth <= 0 || s->outlineColor.a <= 0);
            if (plain) {
                src.solid = ToArgb(s->fill);
                return src;
            }
            const engine::Affine2& m = d.toScreen;
            // The square root of the area scale gives one factor for radii and outlines: 2 across
            // and 0.5 down gives 1.
            float pxScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
            if (tintShapes) {
                const Modulate m = Modulate::FromFloats(d.color.r, d.color.g, d.color.b, 1);
                src.entry = ShapeEntry(*s, w, h, pxScale, m);
                // Tells DrawImage that the colour is already in the pixels and must not be
                // multiplied in again.
                src.tinted = src.entry && (m.r != 256 || m.g != 256 || m.b != 256);
                if (!src.entry) src.entry = ShapeEntry(*s, w, h, pxScale);
            } else {
                src.entry = ShapeEntry(*s, w, h, pxScale);
            }
            if (src.entry->surface) src.region = {0, 0, w, h};
            return src;
        }
        tex = s->texture;
        // A sprite's region is in pixels, a plain texture's uvRect in fractions. A region without
        // size means the whole picture.
        if (s->region.width > 0 && s->region.height > 0) {
            uv = s->region;
            pixelRegion = true;
        }
    } else {
        tex = d.texture;
        uv = d.uvRect;
    }
    if (!tex) {
        src.solid = 0;
        return src;
    }
    Cached* dec = DecodedEntry(tex);
    if (dec->failed || !dec->surface) {
        src.solid = 0;
        return src;
    }
    int tw = dec->surface->w, th = dec->surface->h;
    // Regions and uv rects count from the bottom of the picture.
    float rx = pixelRegion ? uv.x : uv.x * tw, rw = pixelRegion ? uv.width : uv.width * tw;
    float ry = pixelRegion ? uv.y : uv.y * th, rh = pixelRegion ? uv.height : uv.height * th;
    int x0 = std::clamp(static_cast<int>(std::lround(rx)), 0, tw), x1 = std::clamp(static_cast<int>(std::lround(rx + rw)), 0, tw);
    // Flips to rows from the top: in a picture 100 high, a region at 10 with height 30 covers rows
    // 60 to 90.
    int y1 = std::clamp(th - static_cast<int>(std::lround(ry)), 0, th), y0 = std::clamp(th - static_cast<int>(std::lround(ry + rh)), 0, th);
    SDL_Rect region{x0, y0, x1 - x0, y1 - y0};
    if (region.w <= 0 || region.h <= 0) {
        src.solid = 0;
        return src;
    }
    // At its natural size the decoded picture is read directly, with no scaled copy.
    if (region.w == w && region.h == h) {
        src.entry = dec;
        src.region = region;
        return src;
    }
    src.entry = ScaledEntry(tex, dec, region, w, h);
    if (src.entry->failed || !src.entry->surface) {
        src.entry = nullptr;
        src.solid = 0;
        return src;
    }
    src.region = {0, 0, w, h};
    return src;
}

// Copies without scaling, so region and dst must have the same size. What clipping cuts off the
// left or top is skipped in the source as well: a dst starting at x -5 reads from five columns in.
// The surface must live until Execute.
void FrameRenderer::Blit(SDL_Surface* s, SDL_Rect region, bool opaque, IRect dst, engine::Color color) {
    IRect c = Clipped(dst);
    if (c.w <= 0 || c.h <= 0 || !s) return;
    Cmd cmd;
    cmd.kind = Cmd::Kind::Blit;
    cmd.dst = c;
    cmd.source = s;
    cmd.srcX = region.x + (c.x - dst.x);
    cmd.srcY = region.y + (c.y - dst.y);
    cmd.opaque = opaque;
    cmd.mod = Modulate::FromFloats(color.r, color.g, color.b, color.a);
    if (cmd.mod.Invisible()) return;
    mCmds.push_back(cmd);
}

void FrameRenderer::FillSolid(std::uint32_t argb, IRect dst) {
    IRect c = Clipped(dst);
    if (c.w <= 0 || c.h <= 0 || (argb >> 24) == 0) return;
    // An opaque background over the whole frame takes the place of the clear.
    if (mCmds.size() == 1 && (argb >> 24) == 255 && c.x == 0 && c.y == 0 && c.w == mFrame->w && c.h == mFrame->h) {
        mCmds[0].argb = argb;
        return;
    }
    Cmd cmd;
    cmd.kind = Cmd::Kind::Fill;
    cmd.dst = c;
    cmd.argb = argb;
    mCmds.push_back(cmd);
}

// Copies vertices and indices, so the caller's arrays may be temporary. Indices stay relative to
// this draw's first vertex, as Execute passes a pointer to it.
void FrameRenderer::QueueGeometry(SDL_Texture* tex, const SDL_Vertex* verts, int nVerts, const int* idx, int nIdx) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < nVerts; ++i) {
        x0 = std::min(x0, verts[i].position.x);
        y0 = std::min(y0, verts[i].position.y);
        x1 = std::max(x1, verts[i].position.x);
        y1 = std::max(y1, verts[i].position.y);
    }
    IRect box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    // Rounded outwards with a pixel to spare: x from 10.2 to 20.5 gives a box at 10 that is 12
    // wide. Too small a box would cut the triangles, since it also serves as their clip.
    box.w = static_cast<int>(std::ceil(x1)) - box.x + 1;
    box.h = static_cast<int>(std::ceil(y1)) - box.y + 1;
    IRect c = Clipped(box);
    if (c.w <= 0 || c.h <= 0) return;
    ++mStats.geometry;
    Cmd cmd;
    cmd.kind = Cmd::Kind::Geometry;
    cmd.dst = c;
    cmd.texture = tex;
    cmd.firstVert = static_cast<int>(mVerts.size());
    cmd.vertCount = nVerts;
    cmd.firstIndex = static_cast<int>(mIndices.size());
    cmd.indexCount = nIdx;
    mVerts.insert(mVerts.end(), verts, verts + nVerts);
    mIndices.insert(mIndices.end(), idx, idx + nIdx);
    mCmds.push_back(cmd);
}

namespace {
// The weights add up to 1, so white stays white and greys keep their brightness.
engine::Color Grey(const engine::Color& c) {
    const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {y, y, y, c.a};
}
}  // namespace

// Rejects draws that cannot show, then chooses between triangles and the pixel-exact path of fills
// and blits.
void FrameRenderer::DrawImage(const ImageDraw& d) {
    if (!mFrame || d.color.a <= 0 || d.rect.width <= 0 || d.rect.height <= 0) return;
    if (d.greyscale) {
        ImageDraw g = d;
        g.greyscale = false;
        const bool shaded = d.sprite && d.sprite->shape != engine::SpriteShape::Picture;
        if (shaded) {
            // A copy, because the sprite is shared and must keep its colours. For picture sprites
            // only the draw's colour turns grey.
            auto s = std::make_shared<engine::Sprite>(*d.sprite);
            s->fill = Grey(s->fill);
            s->outlineColor = Grey(s->outlineColor);
            s->glyphColor = Grey(s->glyphColor);
            g.sprite = std::move(s);
        }
        g.color = Grey(d.color);
        DrawImage(g);
        return;
    }
    if (!Finite(d.toScreen, d.rect)) return;
    const Fill& f = d.fill;
    if (f.kind != FillKind::None && f.amount <= 0) return;
    ++mStats.images;
    const engine::Affine2& m = d.toScreen;
    bool radial = f.kind == FillKind::Radial90 || f.kind == FillKind::Radial180 || f.kind == FillKind::Radial360;
    // Mirrored images have a negative a or d, so they take the triangle path as well.
    bool upright = std::fabs(m.b) < kEps && std::fabs(m.c) < kEps && m.a > 0 && m.d > 0;
    if (!upright || (radial && f.amount < 1)) {
        // The lengths of the transformed axes give the size in pixels even when turned: a quarter
        // turn at scale 2 has a = 0 and b = 2, and the length is still 2.
        float lx = Len(m.a, m.b), ly = Len(m.c, m.d);
        int w = static_cast<int>(std::lround(d.rect.width * lx)), h = static_cast<int>(std::lround(d.rect.height * ly));
        if (w <= 0 || h <= 0) return;
        Src src = Resolve(d, w, h);
        DrawGeometry(d, src);
        return;
    }
    // Upright: the picture is made at the exact pixel size and copied.
    const int H = mFrame->h;
    // Each edge is rounded by itself, not the width, so neighbours meet without gaps: 0 to 10.4
    // and 10.4 to 20.8 become 0 to 10 and 10 to 21.
    int x0 = static_cast<int>(std::lround(m.a * d.rect.xMin() + m.tx));
    int x1 = static_cast<int>(std::lround(m.a * d.rect.xMax() + m.tx));
    int y0 = H - static_cast<int>(std::lround(m.d * d.rect.yMax() + m.ty));
    int y1 = H - static_cast<int>(std::lround(m.d * d.rect.yMin() + m.ty));
    IRect dst{x0, y0, x1 - x0, y1 - y0};
    if (dst.w <= 0 || dst.h <= 0) return;
    // Tested before Resolve, so an image out of view costs no decoding or scaling.
    IRect vis = Clipped(dst);
    if (vis.w <= 0 || vis.h <= 0) return;
    Src src = Resolve(d, dst.w, dst.h, true);
    if (!src.entry && (src.solid >> 24) == 0) return;
    if (f.kind == FillKind::Horizontal && f.amount < 1) {
        // The picture was made at full size and is now cropped, so a partial fill does not squeeze
        // it. At 200 wide and 0.25, 50 columns stay; from the right, source and target both move
        // by 150.
        int keep = static_cast<int>(std::lround(dst.w * std::clamp(f.amount, 0.0f, 1.0f)));
        if (keep <= 0) return;
        if ((f.origin & 1) == 1) {  // from the right
            src.region.x += dst.w - keep;
            dst.x += dst.w - keep;
        }
        src.region.w = keep;
        dst.w = keep;
    } else if (f.kind == FillKind::Vertical && f.amount < 1) {
        int keep = static_cast<int>(std::lround(dst.h * std::clamp(f.amount, 0.0f, 1.0f)));
        if (keep <= 0) return;
        if ((f.origin & 1) == 0) {  // from the bottom: rows at the end of the surface
            src.region.y += dst.h - keep;
            dst.y += dst.h - keep;
        }
        src.region.h = keep;
        dst.h = keep;
    }
    // A tinted shape already holds its colour, so only the alpha is passed on.
    if (src.entry)
        Blit(src.entry->surface.get(), src.region, src.entry->opaque, dst, src.tinted ? engine::Color(1, 1, 1, d.color.a) : d.color);
    else
        FillSolid(MulArgb(src.solid, d.color), dst);
}

// Draws the filled part as textured or plain triangles. The draw's colour sits on the vertices,
// multiplied into the solid colour or applied by SDL to the texture.
void FrameRenderer::DrawGeometry(const ImageDraw& d, const Src& src) {
    SDL_Texture* tex = src.entry ? TextureFor(src.entry) : nullptr;
    if (src.entry && !tex) return;
    if (!src.entry && (src.solid >> 24) == 0) return;
    std::uint32_t solid = src.entry ? 0 : MulArgb(src.solid, d.color);
    SDL_Color col;
    if (src.entry) {
        auto q = [](float v) { return static_cast<Uint8>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); };
        col = {q(d.color.r), q(d.color.g), q(d.color.b), q(d.color.a)};
    } else {
        col = {static_cast<Uint8>(solid >> 16), static_cast<Uint8>(solid >> 8), static_cast<Uint8>(solid),
               static_cast<Uint8>(solid >> 24)};
    }
    float tw = 1, th = 1, u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (src.entry) {
        tw = static_cast<float>(src.entry->surface->w);
        th = static_cast<float>(src.entry->surface->h);
        u0 = src.region.x / tw;
        u1 = (src.region.x + src.region.w) / tw;
        v0 = src.region.y / th;  // top of the region
        v1 = (src.region.y + src.region.h) / th;
    }
    // The filled part of the unit square (y up), or the whole square.
    std::vector<engine::Vector2> poly;
    const Fill& f = d.fill;
    float amount = std::clamp(f.amount, 0.0f, 1.0f);
    switch (f.kind) {
        case FillKind::Radial90:
        case FillKind::Radial180:
        case FillKind::Radial360:
            // A full radial fill is the whole square, so it falls through to the plain quad.
            if (amount < 1) {
                poly = RadialPolygon(f);
                break;
            }
            [[fallthrough]];
        case FillKind::None:
            poly = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            break;
        case FillKind::Horizontal: {
            float a = (f.origin & 1) ? 1 - amount : 0, b = (f.origin & 1) ? 1 : amount;
            poly = {{a, 0}, {b, 0}, {b, 1}, {a, 1}};
            break;
        }
        case FillKind::Vertical: {
            float a = (f.origin & 1) ? 1 - amount : 0, b = (f.origin & 1) ? 1 : amount;
            poly = {{0, a}, {1, a}, {1, b}, {0, b}};
            break;
        }
    }
    if (poly.size() < 3) return;
    const float H = static_cast<float>(mFrame->h);
    std::vector<SDL_Vertex> verts;
    verts.reserve(poly.size());
    for (auto p : poly) {
        engine::Vector2 local{d.rect.x + p.x * d.rect.width, d.rect.y + p.y * d.rect.height};
        engine::Vector2 s = d.toScreen.Apply(local);
        SDL_Vertex v;
        v.position = {s.x, H - s.y};
        v.color = col;
        // Texture rows count down while p.y counts up, so p.y = 1 maps to v0, the top of the
        // region.
        v.tex_coord = {std::clamp(u0 + p.x * (u1 - u0), 0.0f, 1.0f), std::clamp(v1 - p.y * (v1 - v0), 0.0f, 1.0f)};
        verts.push_back(v);
    }
    // A fan from the first point: a quad's corner, or a radial fill's centre. (A fan around a quad's
    // centre would lose that centre pixel to SDL's edge rule.)
    std::vector<int> idx;
    // Four points give the triangles 0 1 2 and 0 2 3. A radial fill of more than half is not
    // convex, but each of its points is visible from the centre, so the fan still covers it
    // exactly.
    for (std::size_t i = 1; i + 1 < verts.size(); ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<int>(i));
        idx.push_back(static_cast<int>(i + 1));
    }
    QueueGeometry(tex, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

// Lays the text out in pixels at the final scale, then places the block by its anchor and blits
// it, or draws it as a quad when the matrix turns it.
void FrameRenderer::DrawText(const TextDraw& d) {
    if (!mFrame || d.color.a <= 0 || d.text.empty()) return;
    if (!Finite(d.toScreen, d.rect) || !std::isfinite(d.fontSize)) return;
    const engine::Affine2& m = d.toScreen;
    float lx = Len(m.a, m.b), ly = Len(m.c, m.d);
    // A collapsed axis shows nothing, and DrawTextQuad divides by these lengths.
    if (lx <= kEps || ly <= kEps) return;
    float pxScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    int boxW = static_cast<int>(std::lround(d.rect.width * lx)), boxH = static_cast<int>(std::lround(d.rect.height * ly));
    TextStyle ts;
    ts.pixelSize = std::max(1, static_cast<int>(std::lround(d.fontSize * pxScale)));
    // Rendered at full alpha; the fade is applied when the block is drawn, so it does not change
    // the rendered pixels.
    ts.color = ToArgb(d.color.WithAlpha(1));
    // Anchors run in rows of three from the top left: 5 gives column 2 and row 1, the middle of
    // the right side.
    int col = d.anchor % 3, row = d.anchor / 3;
    ts.align = col == 0 ? HAlign::Left : col == 1 ? HAlign::Center : HAlign::Right;
    ts.wrapWidth = d.wrap ? std::max(1, boxW) : 0;
    ts.richText = d.richText;
    ts.bold = d.bold;
    ts.italic = d.italic;
    ts.lineSpacing = d.lineSpacing;
    ts.tagScale = pxScale;
    if (d.truncate) ts.maxHeight = std::max(1, boxH);
    if (d.bestFit) {
        std::string key = d.text;
        Put(key, ts.pixelSize);
        Put(key, boxW);
        Put(key, boxH);
        Put(key, d.bestFitMin);
        Put(key, d.bestFitMax);
        Put(key, ts.wrapWidth);
        auto it = mFitSizes.find(key);
        if (it == mFitSizes.end()) {
            int lo = std::max(1, static_cast<int>(std::lround(d.bestFitMin * pxScale)));
            int hi = std::max(lo, static_cast<int>(std::lround(d.bestFitMax * pxScale)));
            // Emptied as a whole past 4096 entries, so constantly changing texts cannot make it
            // grow without end.
            if (mFitSizes.size() > 4096) mFitSizes.clear();
            it = mFitSizes.emplace(key, mText.FitPixelSize(d.text, ts, std::max(boxW, 1), std::max(boxH, 1), lo, hi)).first;
        }
        // Shrinks the scale for tags along with the text: fitted from 40 to 30 pixels, a scale of
        // 2 becomes 1.5. It must be computed before pixelSize is overwritten.
        ts.tagScale = pxScale * it->second / std::max(1, ts.pixelSize);
        ts.pixelSize = it->second;
    }
    TextBlock* block = mText.Render(d.text, ts, d.key);
    if (!block) return;
    ++mStats.texts;
    // Place the block in the rect by the anchor, in pixels of the rect.
    float offX = col == 0 ? 0 : col == 1 ? (boxW - block->width) * 0.5f : static_cast<float>(boxW - block->width);
    float offY = row == 0 ? 0 : row == 1 ? (boxH - block->height) * 0.5f : static_cast<float>(boxH - block->height);
    bool upright = std::fabs(m.b) < kEps && std::fabs(m.c) < kEps && m.a > 0 && m.d > 0;
    if (!upright) {
        DrawTextQuad(d, block, offX, offY, lx, ly);
        return;
    }
    const int H = mFrame->h;
    int left = static_cast<int>(std::lround(m.a * d.rect.xMin() + m.tx));
    int top = H - static_cast<int>(std::lround(m.d * d.rect.yMax() + m.ty));
    // Offsets go down to whole pixels: a block 50 wide centred in 101 sits at 25, not 25.5. A
    // block wider than its box gets a negative offset and spills over both sides.
    IRect dst{left + static_cast<int>(std::floor(offX)), top + static_cast<int>(std::floor(offY)), block->width, block->height};
    Blit(block->surface.get(), {0, 0, block->width, block->height}, false, dst, engine::Color(1, 1, 1, d.color.a));
}

void FrameRenderer::DrawTextQuad(const TextDraw& d, TextBlock* block, float offX, float offY, float lx, float ly) {
    SDL_Texture* tex = TextureFor(block);
    if (!tex) return;
    // Corners of the block in local units: x grows right from the rect's left, y down from its top.
    float x0 = d.rect.xMin() + offX / lx, x1 = x0 + block->width / lx;
    float y1 = d.rect.yMax() - offY / ly, y0 = y1 - block->height / ly;
    const float H = static_cast<float>(mFrame->h);
    Uint8 alpha = static_cast<Uint8>(std::clamp(d.color.a * 255.0f + 0.5f, 0.0f, 255.0f));
    SDL_Vertex v[4];
    // Top left, top right, bottom right, bottom left, the same order as the texture corners below,
    // whose v runs down.
    engine::Vector2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        engine::Vector2 s = d.toScreen.Apply(corners[i]);
        v[i].position = {s.x, H - s.y};
        v[i].color = {255, 255, 255, alpha};
        v[i].tex_coord = uv[i];
    }
    int idx[6] = {0, 1, 2, 0, 2, 3};
    QueueGeometry(tex, v, 4, idx, 6);
}

void FrameRenderer::EndFrame() {
    // Must come before any trimming, because the queued commands still read the cached surfaces.
    Execute();
    mText.Trim(mFrameIndex, kTextBudget);
    if (mCacheBytes <= kPictureBudget) return;
    // Drop what this frame did not use, oldest first, until well under budget.
    std::vector<std::pair<std::uint64_t, std::pair<int, const void*>>> old;
    // The list points at the map's own keys, so nothing may be inserted or erased until the choice
    // is complete. Pictures used in this frame stay, even over budget.
    for (auto& [k, c] : mShapes)
        if (c->lastUsed < mFrameIndex) old.push_back({c->lastUsed, {0, &k}});
    for (auto& [k, c] : mScaled)
        if (c->lastUsed < mFrameIndex) old.push_back({c->lastUsed, {1, &k}});
    for (auto& [k, c] : mDecoded)
        if (c->lastUsed < mFrameIndex) old.push_back({c->lastUsed, {2, k}});
    std::sort(old.begin(), old.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<std::string> dropShapes, dropScaled;
    std::vector<const engine::Texture*> dropDecoded;
    for (auto& [used, which] : old) {
        // Stops at three quarters, 120 MiB, so that eviction does not start again with the next
        // new picture.
        if (mCacheBytes <= kPictureBudget * 3 / 4) break;
        if (which.first == 0) {
            auto& k = *static_cast<const std::string*>(which.second);
            mCacheBytes -= mShapes[k]->bytes;
            // The key is copied, as erasing the entry destroys the original it would otherwise
            // refer to.
            dropShapes.push_back(k);
        } else if (which.first == 1) {
            auto& k = *static_cast<const std::string*>(which.second);
            mCacheBytes -= mScaled[k]->bytes;
            dropScaled.push_back(k);
        } else {
            auto* k = static_cast<const engine::Texture*>(which.second);
            mCacheBytes -= mDecoded[k]->bytes;
            dropDecoded.push_back(k);
        }
    }
    for (auto& k : dropShapes) mShapes.erase(k);
    for (auto& k : dropScaled) mScaled.erase(k);
    // Scaled copies own their pixels, so dropping a decoded picture leaves them usable.
    for (auto* k : dropDecoded) mDecoded.erase(k);
}

// Counts y from the top row and gives 0 outside the frame. Waiting commands are played first, so
// the answer includes the draws made so far; further reads without new draws return from Execute
// at once.
std::uint32_t FrameRenderer::PixelAt(int x, int y) {
    Execute();
    if (!mFrame || x < 0 || y < 0 || x >= mFrame->w || y >= mFrame->h) return 0;
    return Row(mFrame.get(), y)[x];
}

// Also plays the waiting commands, so it may be called in the middle of a frame. Failure is logged
// and returned as false.
bool FrameRenderer::SavePng(const std::string& path) {
    Execute();
    if (!mFrame) {
        engine::LogError("screenshot: no frame has been drawn");
        return false;
    }
    if (IMG_SavePNG(mFrame.get(), path.c_str()) != 0) {
        engine::LogError("screenshot: cannot write ", path, ": ", IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace backend
