#pragma once
// Draws one frame into a straight-alpha ARGB8888 surface. Upright pictures go through our own blend loops
// (the common case, and the fast one on a software renderer); rotated pictures and radial fills go through
// SDL's software renderer on the same surface. Generated pictures (shapes at a size, decoded and scaled
// textures, texts) are cached between frames.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Blend.h"
#include "SdlHandles.h"
#include "ShapeRaster.h"
#include "TextEngine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

namespace backend {

enum class FillKind { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: 0 bottom-left,
// 1 top-left, 2 top-right, 3 bottom-right. Radial180: 0 bottom, 1 left, 2 top, 3 right. Radial360: 0 bottom,
// 1 right, 2 top, 3 left.
struct Fill {
    FillKind kind = FillKind::None;
    int origin = 0;
    bool clockwise = true;
    float amount = 1;
};

// Screen space here is the engine's: pixels, origin at the bottom-left, y up.
struct ImageDraw {
    engine::Affine2 toScreen;  // the graphic's local space -> screen pixels
    engine::Rect rect;         // in local space
    engine::SpritePtr sprite;  // null: a plain colour, or the texture below
    std::shared_ptr<engine::Texture> texture;  // a raw image (used when there is no sprite)
    engine::Rect uvRect{0, 0, 1, 1};           // of the texture, origin bottom-left
    engine::Color color = engine::Color::White();  // own colour with the group alpha folded in
    Fill fill;
    // Drawn in shades of grey: the colour and a drawn sprite's colours become their luminance
    // (pictures keep their pixels, only tinted grey).
    bool greyscale = false;
};

// Nine anchors in reading order: 0 upper-left ... 8 lower-right.
struct TextDraw {
    engine::Affine2 toScreen;
    engine::Rect rect;
    std::string text;
    float fontSize = 14;  // local units
    engine::Color color = engine::Color::Black();
    int anchor = 0;
    bool wrap = true;
    bool truncate = false;  // lines that do not fit the rect's height are left out
    bool richText = true;
    bool bold = false, italic = false;
    float lineSpacing = 1;
    bool bestFit = false;
    int bestFitMin = 10, bestFitMax = 40;  // local units
    // The label's own render key, kept between frames (null: the text is keyed afresh).
    engine::TextRenderKey* key = nullptr;
};

struct RenderStats {
    std::uint64_t images = 0, texts = 0, geometry = 0;
    std::uint64_t shapeBuilds = 0, pictureDecodes = 0, scaledBuilds = 0;
};

class FrameRenderer {
public:
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Makes the frame surface and loads the fonts; false with a stderr line when SDL cannot.
    bool Init(int width, int height);
    bool Resize(int width, int height);
    int width() const { return mFrame ? mFrame->w : 0; }
    int height() const { return mFrame ? mFrame->h : 0; }

    void BeginFrame(engine::Color clear);
    // Clip in screen pixels (y up); nullopt draws everywhere.
    void SetClip(std::optional<engine::Rect> screenRect);
    void DrawImage(const ImageDraw& d);
    void DrawText(const TextDraw& d);
    // Finishes pending drawing and lets go of cache entries that were not used for a while.
    void EndFrame();

    // The finished frame (pending drawing runs first).
    SDL_Surface* surface() {
        Execute();
        return mFrame.get();
    }
    // The frame's pixel at (x, y) of the surface (top-left origin), 0xAARRGGBB.
    std::uint32_t PixelAt(int x, int y);
    bool SavePng(const std::string& path);

    // Bands of rows whose drawing is the same as in the frame before keep their pixels instead of being
    // drawn again (on by default). Off, every band is drawn every frame.
    void SetChangeTracking(bool on) {
        mTrackChanges = on;
        mBandKeys.clear();
    }
    // The rows (top-left origin, [first, end)) that the last finished frame changed; none when it
    // changed nothing, so there is nothing to upload or present.
    std::optional<std::pair<int, int>> ChangedRows() const { return mChanged; }
    std::uint64_t bandsDrawn() const { return mBandsDrawn; }

    TextEngine& text() { return mText; }
    const RenderStats& stats() const { return mStats; }
    std::uint64_t frameIndex() const { return mFrameIndex; }

    struct Cached;

private:
    struct IRect {
        int x, y, w, h;
    };
    struct Src {
        Cached* entry = nullptr;           // pixels (null: a plain colour)
        SDL_Rect region{0, 0, 0, 0};       // of entry's surface
        std::uint32_t solid = 0xffffffff;  // straight ARGB, used when there are no pixels
        bool tinted = false;               // entry holds the draw's colour (all but its alpha)
    };

    // One recorded drawing operation, already clipped to the frame and the clip rect.
    struct Cmd {
        enum class Kind : std::uint8_t { Fill, Blit, Geometry } kind = Kind::Fill;
        IRect dst{0, 0, 0, 0};
        std::uint32_t argb = 0;                // Fill
        const SDL_Surface* source = nullptr;   // Blit
        int srcX = 0, srcY = 0;
        bool opaque = false;
        Modulate mod;
        SDL_Texture* texture = nullptr;  // Geometry (null: coloured triangles)
        int firstVert = 0, vertCount = 0, firstIndex = 0, indexCount = 0;
    };
    static constexpr int kBandRows = 32;

    void Execute();
    void QueueGeometry(SDL_Texture* tex, const SDL_Vertex* verts, int nVerts, const int* idx, int nIdx);
    void DropTextures();
    void ReportSdlOnce(const char* what);
    // Turns the sprite or texture into pixels at the given size. With `tintShapes`, a generated shape comes
    // with the draw's colour already in its pixels (all but the alpha), so drawing it multiplies nothing.
    Src Resolve(const ImageDraw& d, int w, int h, bool tintShapes = false);
    // With a tint: the shape with the tint in its pixels, kept like any shape (a colour tween makes one a
    // frame, as a size tween does); null when no copy can be made (the caller then draws the plain shape).
    Cached* ShapeEntry(const engine::Sprite& s, int w, int h, float pxScale, Modulate tint = {});
    Cached* DecodedEntry(const std::shared_ptr<engine::Texture>& t);
    Cached* ScaledEntry(const std::shared_ptr<engine::Texture>& t, Cached* decoded, SDL_Rect region, int w, int h);
    SDL_Texture* TextureFor(Cached* c);
    SDL_Texture* TextureFor(TextBlock* b);
    void Blit(SDL_Surface* s, SDL_Rect region, bool opaque, IRect dst, engine::Color mod);
    void FillSolid(std::uint32_t argb, IRect dst);
    void DrawGeometry(const ImageDraw& d, const Src& src);
    void DrawTextQuad(const TextDraw& d, TextBlock* block, float offX, float offY, float lenX, float lenY);
    IRect Clipped(IRect r) const;

    // What decides each band's pixels, command by command: equal keys draw equal pixels. `cmds` gets the
    // commands that touch each band, in order, so drawing a band walks only those.
    void BandKeys(std::vector<std::string>& keys, std::vector<std::vector<std::uint32_t>>& cmds) const;

    bool mTrackChanges = true;
    std::vector<std::string> mBandKeys, mNewBandKeys;
    std::vector<std::vector<std::uint32_t>> mBandCmds;
    std::optional<std::pair<int, int>> mChanged;
    std::uint64_t mBandsDrawn = 0;
    SurfacePtr mFrame;
    RendererPtr mSoft;
    std::vector<Cmd> mCmds;
    std::vector<SDL_Vertex> mVerts;
    std::vector<int> mIndices;
    std::vector<std::unique_ptr<Cached>> mRetired;  // replaced cache entries the pending commands still read
    int mSdlErrors = 0;
    bool mWarnedHuge = false;
    std::optional<IRect> mClip;
    TextEngine mText;
    RenderStats mStats;
    std::uint64_t mFrameIndex = 0;

    std::unordered_map<std::string, std::unique_ptr<Cached>> mShapes, mScaled;
    std::unordered_map<const engine::Texture*, std::unique_ptr<Cached>> mDecoded;
    std::unordered_map<std::string, int> mFitSizes;
    std::size_t mCacheBytes = 0;
};

}  // namespace backend
