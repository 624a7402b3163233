#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/ui/Graphic.h"

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text;

// What the renderer found a label's picture by when it last drew it, kept on the label so an unchanged
// label is not keyed again every frame: the key (its text and style) is rebuilt only when they change,
// and the picture is taken as it is while the renderer's text cache (`owner`) is still at `generation`.
struct TextRenderKey {
    std::string key;
    const void* block = nullptr;
    std::uint64_t owner = 0, generation = 0;
};

// Measures text as the renderer would draw it: the extent of the whole string, wrapped at maxWidth
// (maxWidth <= 0: no wrapping). The drawing backend installs one; the built-in guess is used otherwise.
using TextMeasureFn = std::function<Vector2(const Text& text, float maxWidth)>;

// A label. With rich text on, tags such as <color=#fff>, <b>, <i> and <size=40> are markup, not letters.
class Text : public Graphic {
public:
    ENGINE_COMPONENT(Text)

    std::string text;
    std::string font;  // font name; empty = the default font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The renderer's own, kept between frames.
    mutable TextRenderKey renderKey;

    void SetText(std::string s) { text = std::move(s); }
    bool bold() const { return fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic; }
    void SetBold(bool on);

    // The string without rich-text tags (the string itself when rich text is off).
    std::string PlainText() const;
    static std::string StripRichText(const std::string& s);

    float PreferredWidth() const override;
    float PreferredHeight() const override;

    static void SetMeasurer(TextMeasureFn fn);
    // The measure through the installed measurer or the built-in guess.
    Vector2 Measure(float maxWidth) const;
};

}  // namespace engine
