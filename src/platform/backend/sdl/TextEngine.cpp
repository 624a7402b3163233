/*
 * Lays out and draws UTF-8 text, with optional style tags, through SDL_ttf and caches the results.
 * Text is decoded, split into styled characters, matched to font faces and broken into lines of
 * runs; Measure stops at the resulting size, while Render also draws the runs into one surface.
 * Font data has to be loaded first through Init or InitWithFiles, as layout is empty without a
 * face. Open fonts, measures and rendered blocks are kept between calls, and Trim drops old fonts
 * and blocks. A generation number, raised when blocks are thrown away, tells keys kept by callers
 * that their block pointer is out of date.
 */
#include "TextEngine.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Blend.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Text.h"

namespace backend {

// ---- UTF-8 ----

std::u32string DecodeUtf8(const std::string& s) {
    // Bytes C3 A9 start a two-byte sequence: 3 from the lead, then 3 << 6 | 0x29 gives U+00E9. A
    // malformed byte becomes U+FFFD and only that byte is skipped, so decoding picks up again at
    // the next valid lead.
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        // A sequence cut off by the end of the string fails here, before its missing bytes could
        // be read.
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Does not check the code point; text from DecodeUtf8 has already had surrogates and values
    // above 0x10FFFF replaced. U+20AC comes out as E2 82 AC.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

namespace {

// ---- rich text ----

struct SpanStyle {
    int size;
    std::uint32_t color;
    bool bold, italic;
};

// The face is an index into mFaces that Layout fills in after parsing.
struct StyledChar {
    char32_t cp;
    int style;  // index into the span styles
    int face = 0;
};

bool ParseColorValue(std::string v, std::uint32_t& out) {
    // Only a matching pair of quotes is removed, and the names below match in lower case only. On
    // failure the output is left untouched, so the caller must check the result.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    static const std::pair<const char*, std::uint32_t> kNames[] = {
        {"red", 0xffff0000}, {"green", 0xff008000}, {"blue", 0xff0000ff}, {"white", 0xffffffff},
        {"black", 0xff000000}, {"yellow", 0xffffff00}, {"orange", 0xffffa500}, {"grey", 0xff808080},
        {"gray", 0xff808080}, {"cyan", 0xff00ffff}, {"magenta", 0xffff00ff}};
    for (auto& [name, argb] : kNames)
        if (v == name) {
            out = argb;
            return true;
        }
    engine::Color c;
    if (!engine::Color::FromHex(v.c_str(), c)) return false;
    out = PackArgb(c.r, c.g, c.b, c.a);
    return true;
}

// Splits rich text into characters carrying their style. A tag that is not understood stays as text.
std::vector<StyledChar> ParseRich(const std::u32string& text, const TextStyle& base, std::vector<SpanStyle>& styles) {
    std::vector<StyledChar> out;
    out.reserve(text.size());
    // Style 0 is the base style, with its alpha forced to opaque. FieldsOf leaves alpha out of the
    // cache key for the same reason, so the two must change together.
    styles.push_back({base.pixelSize, base.color | 0xff000000u, base.bold, base.italic});
    // Each stack holds the style index that was current before a tag of its kind opened. Separate
    // stacks let tags overlap: opening b, then i, then closing b leaves italic on.
    std::vector<int> sizeStack, colorStack, boldStack, italicStack;
    int current = 0;
    // A change appends a new style and leaves old ones alone, since characters already output
    // refer to them by index.
    auto push = [&](SpanStyle s) {
        styles.push_back(s);
        current = static_cast<int>(styles.size()) - 1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (base.richText && c == U'<') {
            std::size_t close = text.find(U'>', i + 1);
            // Without a closing bracket fewer than 64 characters on, the '<' is ordinary text.
            if (close != std::u32string::npos && close - i < 64) {
                std::string tag;
                for (std::size_t k = i + 1; k < close; ++k) AppendUtf8(tag, text[k]);
                SpanStyle s = styles[current];
                bool handled = true;
                if (tag == "b") {
                    boldStack.push_back(current);
                    s.bold = true;
                    push(s);
                } else if (tag == "i") {
                    italicStack.push_back(current);
                    s.italic = true;
                    push(s);
                } else if (tag.rfind("color=", 0) == 0) {
                    std::uint32_t argb;
                    // A colour that cannot be read leaves handled false, and the whole tag is
                    // shown as text.
                    if ((handled = ParseColorValue(tag.substr(6), argb))) {
                        colorStack.push_back(current);
                        s.color = argb;
                        push(s);
                    }
                } else if (tag.rfind("size=", 0) == 0) {
                    char* end = nullptr;
                    std::string num = tag.substr(5);
                    double v = std::strtod(num.c_str(), &end);
                    // The whole value must be a number above 0 and below 10000; trailing letters
                    // make the tag plain text.
                    if ((handled = end && *end == 0 && !num.empty() && v > 0 && v < 10000)) {
                        sizeStack.push_back(current);
                        // Tag sizes are in the caller's units: size 20 with a tagScale of 1.5
                        // becomes 30 pixels.
                        s.size = std::max(1, static_cast<int>(v * base.tagScale + 0.5));
                        push(s);
                    }
                } else {
                    // Closing a tag returns to the style before it opened; unmatched closers stay visible.
                    std::vector<int>* stack = tag == "/b"       ? &boldStack
                                              : tag == "/i"     ? &italicStack
                                              : tag == "/color" ? &colorStack
                                              : tag == "/size"  ? &sizeStack
                                                                : nullptr;
                    if (stack && !stack->empty()) {
                        // Only the attribute of the closed tag is taken from the saved style; the
                        // others keep their current values.
                        SpanStyle back = styles[stack->back()];
                        stack->pop_back();
                        if (tag == "/b") s.bold = back.bold;
                        if (tag == "/i") s.italic = back.italic;
                        if (tag == "/color") s.color = back.color;
                        if (tag == "/size") s.size = back.size;
                        push(s);
                    } else {
                        handled = false;
                    }
                }
                if (handled) {
                    // Lands on the '>', which the loop's increment then passes.
                    i = close;
                    continue;
                }
            }
        }
        // Drops carriage returns, so CR LF text breaks once per line.
        if (c == U'\r') continue;
        out.push_back({c, current});
    }
    return out;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0; }

// Scripts written without spaces: a line may break between any two of their characters.
bool IsBreakAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters that must not start a line (closing punctuation, small kana marks).
bool NoBreakBefore(char32_t c) {
    static const char32_t kList[] = U"。，、．・：；？！）」』】〕〉》”’ー～.,!?;:)]}%";
    for (const char32_t* p = kList; *p; ++p)
        if (*p == c) return true;
    return false;
}

}  // namespace

// ---- layout results ----

struct TextEngine::Run {
    // A stretch of text in one face, size, style and colour, drawn with a single SDL_ttf call.
    // Here style holds TTF_STYLE bits, not an index into the span styles, and x counts from the
    // start of the line before alignment.
    std::string utf8;
    int face, size, style;
    std::uint32_t color;
    int x = 0, width = 0;
};

struct TextEngine::Line {
    std::vector<Run> runs;
    // Descent is stored as a positive distance below the baseline, the opposite of SDL_ttf's sign.
    int width = 0, ascent = 0, descent = 0, skip = 0;
};

// ---- fonts ----

namespace {
// Serials start at 1 and differ between engines, so a kept key can tell its engine from a later
// one, even one at the same address.
std::uint64_t NextEngineSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}
}  // namespace

TextEngine::TextEngine() : mSerial(NextEngineSerial()) {}

TextEngine::~TextEngine() {
    // Fonts must close before TTF_Quit, and before mFaces goes, because they read from the bytes
    // held there.
    for (auto& [k, f] : mFonts) TTF_CloseFont(f.font);
    mFonts.clear();
    if (mTtfStarted) TTF_Quit();
}

std::vector<std::string> TextEngine::fontFiles() const {
    std::vector<std::string> out;
    for (auto& f : mFaces) out.push_back(f.path);
    return out;
}

bool TextEngine::AddFace(const std::string& path, bool auxiliary) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    Face f;
    f.path = path;
    f.auxiliary = auxiliary;
    f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (f.bytes.empty()) return false;
    // Probe once so a file that is not a font is reported now, not at every text.
    SDL_RWops* rw = SDL_RWFromConstMem(f.bytes.data(), static_cast<int>(f.bytes.size()));
    // The 1 hands the stream to SDL_ttf, which frees it.
    TTF_Font* probe = rw ? TTF_OpenFontIndexRW(rw, 1, 16, 0) : nullptr;
    if (!probe) {
        engine::LogError("text: cannot load font ", path, ": ", TTF_GetError());
        return false;
    }
    // Closed before the move below, so no open font points into bytes that change owner.
    TTF_CloseFont(probe);
    mFaces.push_back(std::move(f));
    return true;
}

namespace {
std::string FcMatch(const char* pattern) {
    // The pattern goes into a shell command between single quotes, so it must not contain one; the
    // callers pass fixed names. If the command cannot run or prints nothing, the result is empty.
    std::string cmd = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    char buf[1024];
    std::string out;
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

bool FileExists(const std::string& p) {
    // The error code form reports a bad path as false instead of throwing.
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}
}  // namespace

bool TextEngine::Init() {
    // A set variable replaces the default search completely: its colon-separated files are tried
    // in order, with no fallback to the list below.
    if (const char* env = std::getenv("QUENDRA_FONTS"); env && *env) {
        std::vector<std::string> files;
        std::stringstream ss(env);
        for (std::string part; std::getline(ss, part, ':');)
            if (!part.empty()) files.push_back(part);
        return InitWithFiles(files);
    }
    // Latin, Greek and Cyrillic first; then Chinese, Japanese and Korean.
    struct Want {
        const char* path;
        const char* fcPattern;
    };
    // Order is priority, because FaceFor takes the first face that has a character.
    static const Want kWant[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans"},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "WenQuanYi Micro Hei"},
    };
    std::vector<std::string> files;
    for (const Want& w : kWant) {
        std::string p = w.path;
        if (!FileExists(p)) {
            p = FcMatch(w.fcPattern);
            // fc-match always answers with something; take it only when it is the family asked for.
            std::string lower = p;
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            // Both names are compared in lower case without separators: "DejaVu Sans" becomes
            // "dejavusans", which is found in a path ending in DejaVuSans.ttf or DejaVu-Sans.ttf.
            std::string family = w.fcPattern;
            family.erase(std::remove(family.begin(), family.end(), ' '), family.end());
            std::transform(family.begin(), family.end(), family.begin(), ::tolower);
            std::string flat = lower;
            flat.erase(std::remove_if(flat.begin(), flat.end(), [](char c) { return c == ' ' || c == '-' || c == '_'; }),
                       flat.end());
            // The Chinese font's file name may carry only the short form wqy, so that is accepted
            // as well.
            bool sameFamily = flat.find(family) != std::string::npos ||
                              (family == "wenquanyimicrohei" && flat.find("wqy") != std::string::npos);
            if (!sameFamily) p.clear();
        }
        if (FileExists(p)) files.push_back(p);
    }
    if (files.empty()) {
        // Any sans font is better than none.
        std::string any = FcMatch("sans");
        if (FileExists(any)) files.push_back(any);
    }
    return InitWithFiles(files);
}

bool TextEngine::InitWithFiles(const std::vector<std::string>& files) {
    if (!mTtfStarted) {
        if (TTF_Init() != 0) {
            engine::LogError("text: SDL_ttf cannot start: ", TTF_GetError());
            return false;
        }
        mTtfStarted = true;
    }
    // May run again to change fonts. Open fonts close first because they read the bytes in mFaces,
    // and blocks and measures go because they came from the old faces.
    for (auto& [k, f] : mFonts) TTF_CloseFont(f.font);
    mFonts.clear();
    mBlocks.clear();
    // Marks block pointers in kept keys as stale, now that their blocks are gone.
    ++mGeneration;
    mMeasures.clear();
    mBytes = 0;
    mFaces.clear();
    for (const auto& p : files) {
        if (!AddFace(p, false)) {
            // AddFace logs a file that is not a font, so only a missing one is reported here.
            // Either way the remaining files are still tried.
            if (!FileExists(p)) engine::LogError("text: font file not found: ", p);
            continue;
        }
        // A bold companion beside the file ("DejaVuSans.ttf" -> "DejaVuSans-Bold.ttf") draws <b> better than
        // a synthetic bold.
        std::filesystem::path fp(p);
        std::string bold = (fp.parent_path() / (fp.stem().string() + "-Bold" + fp.extension().string())).string();
        // An index and not a reference, since adding the bold face can reallocate mFaces. The bold
        // face is auxiliary, which keeps FaceFor from picking it for ordinary text.
        int self = static_cast<int>(mFaces.size()) - 1;
        if (FileExists(bold) && AddFace(bold, true)) mFaces[self].boldFace = static_cast<int>(mFaces.size()) - 1;
    }
    if (mFaces.empty()) {
        engine::LogError("text: no usable font found (install fonts-dejavu-core and fonts-wqy-microhei, or set "
                         "QUENDRA_FONTS); texts will not be drawn");
        return false;
    }
    return true;
}

TTF_Font* TextEngine::Font(int face, int size, int style) {
    if (face < 0 || face >= static_cast<int>(mFaces.size())) return nullptr;
    // Clamped before the key is built, so sizes out of range share one cached font.
    size = std::clamp(size, 1, 2048);
    FontKey key{face, size, style};
    auto it = mFonts.find(key);
    if (it != mFonts.end()) {
        // This counter orders fonts by last use for Trim. The cache owns the returned font, so
        // callers must not close it.
        it->second.lastUsed = ++mFontClock;
        return it->second.font;
    }
    const Face& f = mFaces[face];
    SDL_RWops* rw = SDL_RWFromConstMem(f.bytes.data(), static_cast<int>(f.bytes.size()));
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, size, f.index) : nullptr;
    if (!font) {
        engine::LogError("text: cannot open ", f.path, " at size ", size, ": ", TTF_GetError());
        return nullptr;
    }
    // The style is part of the key, so a cached font keeps the style it was opened with.
    TTF_SetFontStyle(font, style);
    mFonts.emplace(key, OpenFont{font, ++mFontClock});
    return font;
}

int TextEngine::FaceFor(char32_t ch, int pixelSize) {
    // Returns -1 when no main face has the character; Layout then uses face 0.
    for (int i = 0; i < static_cast<int>(mFaces.size()); ++i) {
        if (mFaces[i].auxiliary) continue;
        TTF_Font* f = Font(i, pixelSize, TTF_STYLE_NORMAL);
        if (f && TTF_GlyphIsProvided32(f, ch)) return i;
    }
    return -1;
}

// ---- layout ----

std::vector<TextEngine::Line> TextEngine::Layout(const std::string& text, const TextStyle& style) {
    // Works in four steps: parse into styled characters, give each a face, find the line ranges,
    // then build the runs of each range.
    std::vector<Line> lines;
    if (mFaces.empty()) return lines;
    std::vector<SpanStyle> styles;
    std::vector<StyledChar> chars = ParseRich(DecodeUtf8(text), style, styles);

    // Each character takes the first font that has it; spaces follow their neighbour so runs stay long.
    std::unordered_map<char32_t, int> faceOf;
    int prevFace = 0;
    for (auto& c : chars) {
        if (IsSpace(c.cp) || c.cp == U'\n') {
            c.face = prevFace;
            continue;
        }
        auto it = faceOf.find(c.cp);
        int f;
        if (it != faceOf.end()) {
            f = it->second;
        } else {
            // Probing at a fixed size keeps the choice independent of the text size and opens just
            // one font per face for lookups.
            f = FaceFor(c.cp, 16);
            faceOf.emplace(c.cp, f);
        }
        c.face = f < 0 ? 0 : f;
        prevFace = c.face;
    }

    // Finds the font a character is drawn with. Bold switches to the companion face if there is
    // one, and only otherwise asks SDL_ttf for a synthetic bold; doing both would thicken the
    // glyphs twice.
    auto runKey = [&](const StyledChar& c, int& face, int& ttfStyle) {
        const SpanStyle& s = styles[c.style];
        face = c.face;
        ttfStyle = s.italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL;
        if (s.bold) {
            if (mFaces[face].boldFace >= 0)
                face = mFaces[face].boldFace;
            else
                ttfStyle |= TTF_STYLE_BOLD;
        }
    };
    // Width of chars [b, e) drawn as runs of one font each.
    auto measure = [&](std::size_t b, std::size_t e) {
        // Colour is not compared, since it does not affect width, although the final runs do split
        // on it. A font that cannot be opened adds nothing.
        int total = 0;
        std::size_t i = b;
        while (i < e) {
            int face, ts;
            runKey(chars[i], face, ts);
            int size = styles[chars[i].style].size;
            std::string s;
            std::size_t j = i;
            for (; j < e; ++j) {
                int f2, ts2;
                runKey(chars[j], f2, ts2);
                if (f2 != face || ts2 != ts || styles[chars[j].style].size != size) break;
                AppendUtf8(s, chars[j].cp);
            }
            int w = 0, h = 0;
            if (TTF_Font* font = Font(face, size, ts)) TTF_SizeUTF8(font, s.c_str(), &w, &h);
            total += w;
            i = j;
        }
        return total;
    };

    // Break the characters into lines [begin, end).
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    const int wrap = style.wrapWidth;
    std::size_t lineStart = 0, i = 0;
    int lineWidth = 0;
    // The loop includes the end position so the last range is always recorded: empty text gives
    // one empty line, and text ending in a newline gives an empty last line.
    while (i <= chars.size()) {
        if (i == chars.size()) {
            ranges.emplace_back(lineStart, i);
            break;
        }
        if (chars[i].cp == U'\n') {
            ranges.emplace_back(lineStart, i);
            // The newline itself belongs to neither range.
            lineStart = ++i;
            lineWidth = 0;
            continue;
        }
        // The next unit that may not be split: a word with its trailing spaces, or one CJK character.
        std::size_t wordEnd = i;
        if (IsBreakAnywhere(chars[i].cp)) {
            wordEnd = i + 1;
        } else {
            while (wordEnd < chars.size() && chars[wordEnd].cp != U'\n' && !IsSpace(chars[wordEnd].cp) &&
                   !IsBreakAnywhere(chars[wordEnd].cp)) {
                // A hyphen ends the unit but stays with it, so "well-known" can break after
                // "well-".
                bool hyphen = chars[wordEnd].cp == U'-';
                ++wordEnd;
                if (hyphen) break;
            }
        }
        while (wordEnd < chars.size() && NoBreakBefore(chars[wordEnd].cp) && !IsSpace(chars[wordEnd].cp)) ++wordEnd;
        // Closing punctuation was pulled into the unit above. The unit always covers at least one
        // character, a space if nothing else, so the loop moves forward.
        std::size_t unitEnd = wordEnd;
        while (unitEnd < chars.size() && IsSpace(chars[unitEnd].cp)) ++unitEnd;
        if (wrap <= 0) {
            i = unitEnd;
            continue;
        }
        // Trailing spaces are left out of the fit test but added to the line width afterwards.
        // With a wrap of 100 and 60 used, a word of 40 still fits; its space of 5 then makes 105,
        // and the next word wraps.
        int wordW = measure(i, wordEnd);
        if (lineWidth > 0 && lineWidth + wordW > wrap) {
            ranges.emplace_back(lineStart, i);
            lineStart = i;
            lineWidth = 0;
        }
        // At least one character is taken, even in a box narrower than it, so the loop cannot
        // stall. Five characters of 20 in a box of 50 become lines of two, two and one.
        if (lineWidth == 0 && wordW > wrap && wordEnd - i > 1) {
            // A word wider than the box breaks between characters.
            std::size_t k = i + 1;
            while (k < wordEnd && measure(i, k + 1) <= wrap) ++k;
            ranges.emplace_back(lineStart, k);
            lineStart = i = k;
            continue;
        }
        lineWidth += measure(i, unitEnd);
        i = unitEnd;
    }

    // Builds the final runs; unlike in measure, a change of colour also starts a new one.
    for (auto [b, e] : ranges) {
        std::size_t end = e;
        while (end > b && IsSpace(chars[end - 1].cp)) --end;  // trailing spaces do not count for alignment
        Line line;
        std::size_t k = b;
        int x = 0;
        while (k < end) {
            Run run;
            runKey(chars[k], run.face, run.style);
            run.size = styles[chars[k].style].size;
            run.color = styles[chars[k].style].color;
            std::size_t j = k;
            for (; j < end; ++j) {
                int f2, ts2;
                runKey(chars[j], f2, ts2);
                if (f2 != run.face || ts2 != run.style || styles[chars[j].style].size != run.size ||
                    styles[chars[j].style].color != run.color)
                    break;
                AppendUtf8(run.utf8, chars[j].cp);
            }
            // Mixed fonts on one line give it the largest ascent, descent and skip among them.
            if (TTF_Font* font = Font(run.face, run.size, run.style)) {
                int h = 0;
                TTF_SizeUTF8(font, run.utf8.c_str(), &run.width, &h);
                line.ascent = std::max(line.ascent, TTF_FontAscent(font));
                line.descent = std::max(line.descent, -TTF_FontDescent(font));
                line.skip = std::max(line.skip, TTF_FontLineSkip(font));
            }
            run.x = x;
            x += run.width;
            line.runs.push_back(std::move(run));
            k = j;
        }
        line.width = x;
        // Also reached by a line of spaces only. The style comes from the character at the line's
        // start, or from the base style when the text ends there.
        if (line.runs.empty()) {
            // An empty line still takes the height of the text's size.
            int sz = b < chars.size() ? styles[chars[b].style].size : style.pixelSize;
            if (TTF_Font* font = Font(0, sz, TTF_STYLE_NORMAL)) {
                line.ascent = TTF_FontAscent(font);
                line.descent = -TTF_FontDescent(font);
                line.skip = TTF_FontLineSkip(font);
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

namespace {
// Baselines hold one y per line, measured down from the top of the block.
struct BlockMetrics {
    int width = 0, height = 0;
    std::vector<int> baselines;
};
template <class Lines>
BlockMetrics Metrics(const Lines& lines, float spacing) {
    BlockMetrics m;
    int y = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        // At this point y is the bottom of the previous line, so its descent and this ascent come
        // off the baseline step. With ascent 15, descent 4, skip 20 and spacing 1.5 the step is
        // 30: y goes from 19 to 30, and the baselines fall at 15 and 45.
        if (i > 0) y += std::max(1, static_cast<int>(l.skip * spacing + 0.5f)) - l.ascent - lines[i - 1].descent;
        y += l.ascent;
        m.baselines.push_back(y);
        y += l.descent;
        m.width = std::max(m.width, l.width);
    }
    m.height = std::max(y, 0);
    return m;
}
}  // namespace

TextSize TextEngine::Measure(const std::string& text, const TextStyle& style) {
    // Layout asks again and again for the same texts; a measure is cheap to keep.
    std::string key = Key(text, style);
    auto it = mMeasures.find(key);
    if (it != mMeasures.end()) return it->second;
    auto lines = Layout(text, style);
    // Gives the full height even if the style has a maxHeight; only Render drops lines to meet it.
    BlockMetrics m = Metrics(lines, style.lineSpacing);
    TextSize out{m.width, m.height, static_cast<int>(lines.size())};
    // The whole table is emptied when it grows too large, which costs only new layouts.
    if (mMeasures.size() > 8192) mMeasures.clear();
    mMeasures.emplace(std::move(key), out);
    return out;
}

int TextEngine::FitPixelSize(const std::string& text, TextStyle style, int boxWidth, int boxHeight, int minSize,
                             int maxSize) {
    // Binary search for the largest size that fits, on the assumption that a size above one that
    // fails fails too. The minimum is returned even if it does not fit, so the caller may still
    // get an overflow.
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    int lo = minSize, hi = maxSize, best = minSize;
    // Keeps tag sizes in proportion to the text: pixel size 20 with tagScale 2 gives 0.1, so a
    // trial at 30 uses tagScale 3.
    float tagRatio = style.tagScale / std::max(1, style.pixelSize);
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        style.pixelSize = mid;
        style.tagScale = tagRatio * mid;
        TextSize s = Measure(text, style);
        if (s.width <= boxWidth && s.height <= boxHeight) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

namespace {
// The style's fields as raw bytes after the text (a suffix of one length, so no text can pass for another),
// no number formatting.
struct KeyFields {
    // A style field that changes the picture must be listed here and set in FieldsOf, or two
    // different styles would share one cached block.
    int pixelSize, wrapWidth, maxHeight;
    std::uint32_t color;
    float lineSpacing, tagScale;
    std::uint8_t align, richText, bold, italic;
};
KeyFields FieldsOf(const TextStyle& s) {
    KeyFields f;
    std::memset(&f, 0, sizeof f);  // padding bytes are part of the key
    f.pixelSize = s.pixelSize;
    f.wrapWidth = s.wrapWidth;
    f.maxHeight = s.maxHeight;
    // Alpha is masked out because ParseRich makes the base colour opaque anyway; styles that
    // differ only there share a block.
    f.color = s.color & 0xffffffu;
    f.lineSpacing = s.lineSpacing;
    f.tagScale = s.tagScale;
    f.align = static_cast<std::uint8_t>(s.align);
    f.richText = s.richText;
    f.bold = s.bold;
    f.italic = s.italic;
    return f;
}
}  // namespace

// Adds to the string without clearing it, so a caller that reuses one must empty it first, as
// Render does.
void TextEngine::AppendKey(std::string& key, const std::string& text, const TextStyle& s) const {
    const KeyFields f = FieldsOf(s);
    key.reserve(key.size() + text.size() + sizeof f);
    key.append(text);
    key.append(reinterpret_cast<const char*>(&f), sizeof f);
}

// Compares in place without building a string, so an unchanged label costs no allocation. It has
// to mirror the layout written by AppendKey.
bool TextEngine::KeyIs(const std::string& key, const std::string& text, const TextStyle& s) const {
    const KeyFields f = FieldsOf(s);
    return key.size() == text.size() + sizeof f && std::memcmp(key.data(), text.data(), text.size()) == 0 &&
           std::memcmp(key.data() + text.size(), &f, sizeof f) == 0;
}

std::string TextEngine::Key(const std::string& text, const TextStyle& s) const {
    std::string key;
    AppendKey(key, text, s);
    return key;
}

TextBlock* TextEngine::Render(const std::string& text, const TextStyle& style, engine::TextRenderKey* kept) {
    if (mFaces.empty()) {
        // The warning appears once per engine, as Render may be asked for the same text over and
        // over.
        if (!mWarnedNoFont && !text.empty()) {
            engine::LogError("text: no font loaded; \"", text.substr(0, 40), "\" is not drawn");
            mWarnedNoFont = true;
        }
        return nullptr;
    }
    std::string fresh;
    const std::string* keyOf = &fresh;
    if (kept) {
        // The text or style has changed, so the key is rebuilt in the caller's string and the old
        // block pointer is forgotten.
        if (!KeyIs(kept->key, text, style)) {
            ++keyBuilds;
            kept->key.clear();
            AppendKey(kept->key, text, style);
            kept->block = nullptr;
        } else if (kept->block && kept->owner == mSerial && kept->generation == mGeneration) {
            // The same label as last time, and its block still held.
            ++hits;
            // The pointer is followed only after serial and generation have matched; if either
            // differs, the block is looked up by key below.
            auto* b = static_cast<TextBlock*>(const_cast<void*>(kept->block));
            b->lastUsed = mFrame;
            // A block without a surface stands for text with nothing to draw. It is cached too, so
            // blank text is not laid out each time, but callers get null for it.
            return b->surface ? b : nullptr;
        }
        keyOf = &kept->key;
    } else {
        ++keyBuilds;
        fresh = Key(text, style);
    }
    const std::string& key = *keyOf;
    auto remember = [&](TextBlock* b) {
        if (!kept) return;
        kept->block = b;
        kept->owner = mSerial;
        kept->generation = mGeneration;
    };
    auto it = mBlocks.find(key);
    if (it != mBlocks.end()) {
        ++hits;
        it->second->lastUsed = mFrame;
        remember(it->second.get());
        return it->second->surface ? it->second.get() : nullptr;
    }
    ++renders;
    auto block = std::make_unique<TextBlock>();
    block->lastUsed = mFrame;
    auto lines = Layout(text, style);
    BlockMetrics m = Metrics(lines, style.lineSpacing);
    // A text that must not spill out of its box loses its last lines until it fits.
    while (style.maxHeight > 0 && lines.size() > 1 && m.height > style.maxHeight) {
        // The first line is kept even when it alone is too tall. The metrics are redone each time,
        // so the block also narrows if the widest line goes.
        lines.pop_back();
        m = Metrics(lines, style.lineSpacing);
    }
    bool visible = false;
    for (auto& l : lines) visible = visible || !l.runs.empty();
    if (visible && m.width > 0 && m.height > 0) block->surface = MakeSurface(m.width, m.height);
    if (block->surface) {
        block->width = m.width;
        block->height = m.height;
        SDL_Surface* dst = block->surface.get();
        for (std::size_t li = 0; li < lines.size(); ++li) {
            const Line& line = lines[li];
            // In a block 100 wide, a line of 60 starts at 20 when centred and at 40 when aligned
            // right.
            int off = style.align == HAlign::Left     ? 0
                      : style.align == HAlign::Center ? (m.width - line.width) / 2
                                                      : m.width - line.width;
            for (const Run& run : line.runs) {
                TTF_Font* font = Font(run.face, run.size, run.style);
                if (!font || run.utf8.empty()) continue;
                SDL_Color fg{static_cast<Uint8>(run.color >> 16), static_cast<Uint8>(run.color >> 8),
                             static_cast<Uint8>(run.color), static_cast<Uint8>(run.color >> 24)};
                SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, run.utf8.c_str(), fg));
                if (!glyphs) continue;
                // The rows are read as 32-bit ARGB pixels below, so any other format has to be
                // converted first.
                if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888)
                    glyphs.reset(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
                if (!glyphs) continue;
                // A run's surface begins one font ascent above its baseline. Subtracting it puts
                // differently sized runs on a common baseline: with the baseline at 30 and an
                // ascent of 12, the run starts at y = 18.
                int gx = off + run.x, gy = m.baselines[li] - TTF_FontAscent(font);
                // Clip the run to the block; italics may lean past it.
                int sx = std::max(0, -gx), sy = std::max(0, -gy);
                int w = std::min(glyphs->w - sx, dst->w - (gx + sx));
                int h = std::min(glyphs->h - sy, dst->h - (gy + sy));
                if (w <= 0 || h <= 0) continue;
                ComposeBlock(Row(glyphs.get(), sy) + sx, PitchPixels(glyphs.get()), Row(dst, gy + sy) + gx + sx,
                             PitchPixels(dst), w, h);
            }
        }
        block->bytes = static_cast<std::size_t>(m.width) * m.height * 4;
    }
    // Key and block object count as well, so blocks without a surface also weigh on the budget.
    block->bytes += key.size() + sizeof(TextBlock);
    mBytes += block->bytes;
    TextBlock* out = block->surface ? block.get() : nullptr;
    // The pointer stays valid after the move below, because the block lives on the heap and only
    // its owner changes.
    remember(block.get());
    mBlocks.emplace(key, std::move(block));
    return out;
}

void TextEngine::Trim(std::uint64_t frame, std::size_t budgetBytes) {
    if (mBytes > budgetBytes) {
        std::vector<std::pair<std::uint64_t, const std::string*>> old;
        // Blocks used in the given frame are not candidates, so pointers handed out during it
        // survive, even if that leaves the cache over budget.
        for (auto& [k, b] : mBlocks)
            if (b->lastUsed < frame) old.emplace_back(b->lastUsed, &k);
        std::sort(old.begin(), old.end());
        std::vector<std::string> drop;
        std::size_t bytes = mBytes;
        for (auto& [used, k] : old) {
            // Going down to three quarters leaves room to grow before the next trim: with a budget
            // of 100 and 110 in use, the oldest blocks go until 75 or less remains.
            if (bytes <= budgetBytes * 3 / 4) break;
            bytes -= mBlocks[*k]->bytes;
            // Copied because the original string lives in the map entry about to be erased.
            drop.push_back(*k);
        }
        for (auto& k : drop) mBlocks.erase(k);
        // Kept keys must not follow pointers to erased blocks; those still cached are found again
        // by key.
        if (!drop.empty()) ++mGeneration;
        mBytes = bytes;
    }
    // Keep a bounded set of open fonts (each size of each face is one).
    constexpr std::size_t kMaxFonts = 48;
    if (mFonts.size() > kMaxFonts) {
        std::vector<std::pair<std::uint64_t, FontKey>> byAge;
        for (auto& [k, f] : mFonts) byAge.emplace_back(f.lastUsed, k);
        std::sort(byAge.begin(), byAge.end(), [](auto& a, auto& b) { return a.first < b.first; });
        // Closes the least recently used fonts until 24 remain: of 49 open fonts, 25 go. A closed
        // font is opened again by Font when next needed.
        for (std::size_t n = 0; n < byAge.size() - kMaxFonts / 2; ++n) {
            auto it = mFonts.find(byAge[n].second);
            TTF_CloseFont(it->second.font);
            mFonts.erase(it);
        }
    }
}

}  // namespace backend
