#pragma once
// Texts through SDL_ttf: a chain of fonts chosen per character, rich-text tags, wrapping, and a cache of
// rendered blocks so an unchanged label is never rendered twice.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "SdlHandles.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {
struct TextRenderKey;
}

namespace backend {

enum class HAlign { Left, Center, Right };

struct TextStyle {
    int pixelSize = 32;
    std::uint32_t color = 0xffffffff;  // straight ARGB; the alpha is applied when drawing, not baked
    HAlign align = HAlign::Left;       // of each line within the block
    int wrapWidth = 0;                 // pixels; 0 keeps each line whole
    bool richText = true;
    bool bold = false, italic = false;
    float lineSpacing = 1.0f;
    float tagScale = 1.0f;  // pixels per unit of a <size=N> tag
    int maxHeight = 0;      // pixels; lines below it are left out (the first line always shows); 0 = all
};

// One rendered text: straight-alpha pixels, tight around the lines (no surface when nothing shows).
struct TextBlock {
    SurfacePtr surface;
    int width = 0, height = 0;
    TexturePtr texture;  // made on demand by the frame for rotated draws
    std::uint64_t lastUsed = 0;
    std::size_t bytes = 0;
};

struct TextSize {
    int width = 0, height = 0, lines = 0;
};

class TextEngine {
public:
    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // Finds and loads the fonts: $QUENDRA_FONTS (files separated by ':') when set, else the Debian paths of
    // DejaVu Sans and WenQuanYi Micro Hei, else what fc-match names. False (and a stderr line) when none loads;
    // texts then draw nothing.
    bool Init();
    // Loads exactly these font files, in order of preference.
    bool InitWithFiles(const std::vector<std::string>& files);
    bool ready() const { return !mFaces.empty(); }
    std::vector<std::string> fontFiles() const;

    // The rendered block (cached); null when the text shows nothing. Valid until the next Trim. With
    // `kept` (the label's own), the key is built only when the text or style differ from last time, and
    // an unchanged label gets its block without a lookup.
    TextBlock* Render(const std::string& text, const TextStyle& style, engine::TextRenderKey* kept = nullptr);
    TextSize Measure(const std::string& text, const TextStyle& style);
    // The largest pixel size in [minSize, maxSize] whose block fits the box (minSize when none does).
    int FitPixelSize(const std::string& text, TextStyle style, int boxWidth, int boxHeight, int minSize, int maxSize);
    // Which font of the chain draws this character (-1 when none has it).
    int FaceFor(char32_t ch, int pixelSize);

    // Drops blocks not used since the given frame while the cache is over its budget.
    void Trim(std::uint64_t frame, std::size_t budgetBytes);
    void SetFrame(std::uint64_t frame) { mFrame = frame; }
    // Frees the textures made for rotated draws (their renderer is going away).
    void DropTextures() {
        for (auto& [k, b] : mBlocks) b->texture.reset();
    }
    std::size_t cachedBlocks() const { return mBlocks.size(); }

    // Counters for tests and benchmarks.
    std::uint64_t renders = 0, hits = 0, keyBuilds = 0;

    struct Run;
    struct Line;

private:
    struct Face {
        std::string path;
        std::vector<std::uint8_t> bytes;
        int index = 0;
        int boldFace = -1;  // another face drawing this one's bold, if the chain has it
        bool auxiliary = false;  // a bold companion, not chosen for plain text
    };
    struct FontKey {
        int face, size, style;
        bool operator==(const FontKey&) const = default;
    };
    struct FontKeyHash {
        std::size_t operator()(const FontKey& k) const { return (k.face * 131u + k.size) * 7u + k.style; }
    };
    struct OpenFont {
        TTF_Font* font;
        std::uint64_t lastUsed;
    };

    bool AddFace(const std::string& path, bool auxiliary);
    TTF_Font* Font(int face, int size, int style);
    std::vector<Line> Layout(const std::string& text, const TextStyle& style);
    std::string Key(const std::string& text, const TextStyle& style) const;
    void AppendKey(std::string& key, const std::string& text, const TextStyle& style) const;
    bool KeyIs(const std::string& key, const std::string& text, const TextStyle& style) const;

    std::vector<Face> mFaces;
    std::unordered_map<FontKey, OpenFont, FontKeyHash> mFonts;
    std::unordered_map<std::string, std::unique_ptr<TextBlock>> mBlocks;
    std::unordered_map<std::string, TextSize> mMeasures;
    std::size_t mBytes = 0;
    std::uint64_t mFrame = 0, mFontClock = 0;
    // Which cache this is (never reused), and a count of its blocks let go: kept keys check both.
    std::uint64_t mSerial;
    std::uint64_t mGeneration = 0;
    bool mTtfStarted = false;
    bool mWarnedNoFont = false;
};

// Decodes UTF-8 (bad bytes become U+FFFD).
std::u32string DecodeUtf8(const std::string& s);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace backend
