/*
 * Works out what others ask of a graphic: its alpha through the canvas groups above it, whether a
 * point hits it, and the size it would like in a layout. The three canvas group queries share one
 * walk up the parents and differ only in what they take from each group. Text gets both preferred
 * sizes from Measure, which strips markup and then estimates the extent, unless a measurer shared
 * by all texts has been set.
 */
#include "platform/engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Roles.h"
#include "platform/engine/ui/Text.h"

namespace engine {

// ---- graphic

float Graphic::EffectiveAlpha() const { return mColor.a * mRendererAlpha * GroupAlphaOf(gameObject()); }

Canvas* Graphic::canvas() const { return FindCanvasInParents(gameObject()); }

bool Graphic::ContainsWorldPoint(Vector2 world) const {
    RectTransform* rt = transform();
    if (!rt) return false;
    Affine2 m = rt->LocalToWorld();
    // A zero determinant means the rect is squashed flat, so there is no inverse to bring the
    // point into local space and nothing to hit.
    if (m.a * m.d - m.b * m.c == 0) return false;
    return rt->rect().Contains(m.Inverse().Apply(world));
}

// ---- canvas group

void CanvasGroup::SetAlpha(float a) { mAlpha = std::isnan(a) ? 0 : std::clamp(a, 0.0f, 1.0f); }

namespace {
// Visits enabled canvas groups from the object itself upwards, nearest first. The walk ends when
// fn returns false, or after a group with ignoreParentGroups, which still counts itself.
template <class F>
void ForEachGroupUp(const GameObject* go, F&& fn) {
    for (const GameObject* o = go; o; o = o->parent()) {
        for (auto& c : o->components()) {
            if (!(roles::Of(c.get()) & roles::kCanvasGroup) || !c->enabled()) continue;
            auto* g = static_cast<CanvasGroup*>(c.get());
            if (!fn(*g) || g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

// Alphas multiply: two nested groups at 0.5 give 0.25. With no group the result is 1.
float GroupAlphaOf(const GameObject* go) {
    float a = 1;
    ForEachGroupUp(go, [&](const CanvasGroup& g) { a *= g.alpha(); return true; });
    return a;
}

// One group that refuses settles the answer, so the walk stops there; with no group the answer is
// yes.
bool GroupsAllowInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroupUp(go, [&](const CanvasGroup& g) { ok = g.interactable; return ok; });
    return ok;
}

bool GroupsBlockRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroupUp(go, [&](const CanvasGroup& g) { ok = g.blocksRaycasts; return ok; });
    return ok;
}

// ---- image

void Image::SetFillAmount(float v) { mFillAmount = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    if (!mSprite || !transform()) return;
    RectTransform* rt = transform();
    // With both anchors on one point, the size delta is the full size and no longer an addition to
    // a stretched span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(mSprite->size);
}

float Image::PreferredWidth() const { return mSprite ? mSprite->size.x : 0; }
float Image::PreferredHeight() const { return mSprite ? mSprite->size.y : 0; }

// ---- raw image

void RawImage::SetNativeSize() {
    if (!texture || !transform()) return;
    RectTransform* rt = transform();
    rt->SetAnchorMax(rt->anchorMin());
    // Just the part of the texture that uvRect shows counts: 256 pixels at a uv width of 0.5 give
    // 128.
    rt->SetSizeDelta({texture->width * uvRect.width, texture->height * uvRect.height});
}

float RawImage::PreferredWidth() const { return texture ? texture->width * uvRect.width : 0; }
float RawImage::PreferredHeight() const { return texture ? texture->height * uvRect.height : 0; }

// ---- text

namespace {
TextMeasureFn& Measurer() {
    static TextMeasureFn fn;
    return fn;
}

// Takes the text between the angle brackets. A leading slash and everything from the first '=' or
// space are ignored, so "/color" and "color=red" both count as color.
bool IsMarkupTag(std::string_view inside) {
    if (!inside.empty() && inside.front() == '/') inside.remove_prefix(1);
    auto end = inside.find_first_of("= ");
    std::string_view name = inside.substr(0, end);
    return name == "b" || name == "i" || name == "color" || name == "size" || name == "material" || name == "quad";
}

// Next code point of UTF-8 text; malformed bytes count as one character each.
std::uint32_t NextCodePoint(const std::string& s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // ASCII, a byte that cannot start a sequence, and a sequence cut off by the end of the string
    // each consume one byte. This also keeps the reads below inside the string.
    if (extra <= 0 || i + extra >= s.size()) {
        ++i;
        return b;
    }
    // The lead byte carries 5, 4 or 3 bits of the code point for 1, 2 or 3 following bytes, and
    // each of those adds 6 more.
    std::uint32_t cp = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += extra + 1;
    return cp;
}

// A rough advance: wide scripts take a full em, latin letters about half of one.
float Advance(std::uint32_t cp, float size, bool bold) {
    if (cp >= 0x2E80) return size;
    if (cp == ' ') return size * 0.28f;
    return size * (bold ? 0.6f : 0.55f);
}
}  // namespace

std::string Text::StripRichText(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            auto close = s.find('>', i + 1);
            if (close != std::string::npos && IsMarkupTag(std::string_view(s).substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        // A '<' that opens no known tag is kept as text and the scan resumes right after it, so
        // "a<x<b>c" becomes "a<xc".
        out.push_back(s[i++]);
    }
    return out;
}

std::string Text::PlainText() const { return richText ? StripRichText(text) : text; }

void Text::SetBold(bool on) {
    bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    fontStyle = on ? (italic ? FontStyle::BoldAndItalic : FontStyle::Bold) : (italic ? FontStyle::Italic : FontStyle::Normal);
}

void Text::SetMeasurer(TextMeasureFn fn) { Measurer() = std::move(fn); }

// Tracks the finished words of a line in `line` and the unfinished one in `word`. For "ab cd" at
// size 20, not bold, with maxWidth 40: "ab " takes 27.6, "c" brings it to 38.6, and "d" would make
// 49.6, so "cd" moves down. The result is 27.6 wide and, at line spacing 1, 2 * 23 = 46 high. A
// maxWidth of 0 means no wrapping.
Vector2 Text::Measure(float maxWidth) const {
    if (auto& fn = Measurer()) return fn(*this, maxWidth);
    std::string plain = PlainText();
    float size = static_cast<float>(std::max(fontSize, 1));
    float lineHeight = size * 1.15f * (lineSpacing > 0 ? lineSpacing : 1);
    if (plain.empty()) return {0, 0};
    float widest = 0, line = 0, word = 0;
    int lines = 1;
    bool b = bold();
    for (std::size_t i = 0; i < plain.size();) {
        std::uint32_t cp = NextCodePoint(plain, i);
        if (cp == '\n') {
            widest = std::max(widest, line + word);
            line = word = 0;
            ++lines;
            continue;
        }
        float adv = Advance(cp, size, b);
        bool breakable = cp == ' ' || cp >= 0x2E80;
        // The last condition lets a character wider than maxWidth stand alone on a line instead of
        // leaving an empty line before it.
        if (maxWidth > 0 && line + word + adv > maxWidth && line + word > 0) {
            // Wrap before the current word when it fits on a line of its own, else inside it.
            if (line > 0 && !breakable) {
                widest = std::max(widest, line);
                line = 0;
            } else {
                widest = std::max(widest, line + word);
                line = word = 0;
            }
            ++lines;
            // The space that caused the wrap is dropped, so the next line does not start indented.
            if (cp == ' ') continue;
        }
        if (breakable) {
            line += word + adv;
            word = 0;
        } else {
            word += adv;
        }
    }
    widest = std::max(widest, line + word);
    return {widest, lines * lineHeight};
}

float Text::PreferredWidth() const { return Measure(0).x; }

float Text::PreferredHeight() const {
    // Wrapped height depends on the current rect width, so the width has to be settled before this
    // is asked.
    float w = horizontalOverflow == HorizontalWrapMode::Wrap && transform() ? transform()->rect().width : 0;
    return Measure(w).y;
}

}  // namespace engine
