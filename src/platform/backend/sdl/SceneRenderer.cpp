/*
 * Turns the engine's queue of draw items into draw calls on a FrameRenderer, one frame at a time.
 * Draw starts the frame, rebuilds the queue, then takes the items in queue order: it maps each to
 * screen pixels, skips what cannot show, sets the clip and hands over an ImageDraw or TextDraw.
 * The helpers above it supply the view mapping, fill kinds, picture aspects and a default particle
 * sprite. The text measurer fills its style by the same rules as the text drawing here, so a
 * change to one usually needs the same change in the other.
 */
#include "SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ParticleSystem.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"

namespace backend {

namespace {

// World -> screen pixels for a view on a screen of w x h pixels (the inverse of the engine's ScreenToWorld).
engine::Affine2 ViewToScreen(const engine::View& v, float w, float h) {
    // A zero size would divide by zero below, so it counts as 1. The size is half the visible
    // height: 5 on a frame 1000 pixels high gives 100 pixels per unit.
    float size = v.orthographicSize != 0 ? v.orthographicSize : 1;
    float ppu = h / (2 * size);
    // The translation puts the view's centre in the middle of the frame. With w = 1080, ppu = 100
    // and center.x = 2 it is 540 - 200 = 340, so world x = 2 lands on 340 + 200 = 540.
    return {ppu, 0, 0, ppu, w / 2 - v.center.x * ppu, h / 2 - v.center.y * ppu};
}

FillKind KindOf(engine::FillMethod m) {
    switch (m) {
        case engine::FillMethod::Horizontal: return FillKind::Horizontal;
        case engine::FillMethod::Vertical: return FillKind::Vertical;
        case engine::FillMethod::Radial90: return FillKind::Radial90;
        case engine::FillMethod::Radial180: return FillKind::Radial180;
        case engine::FillMethod::Radial360: return FillKind::Radial360;
    }
    return FillKind::None;
}

// Shrinks a rect around its centre to the picture's aspect.
engine::Rect KeepAspect(const engine::Rect& r, float aspect) {
    // Written as a negation so that a NaN aspect is caught too. SpriteAspect returns 0 when it
    // finds no usable size, and the rect then stays as it was.
    if (!(aspect > 0) || r.width <= 0 || r.height <= 0) return r;
    // A rect too wide for the picture loses width, otherwise it loses height. A 200 x 100 rect
    // with aspect 1 becomes 100 x 100, moved right by 50.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

// Width over height. A picture uses its region, then its whole texture when the region is empty;
// other shapes, and pictures with neither, use the sprite's size. 0 means unknown.
float SpriteAspect(const engine::Sprite& s) {
    if (s.shape == engine::SpriteShape::Picture) {
        if (s.region.width > 0 && s.region.height > 0) return s.region.width / s.region.height;
        if (s.texture && s.texture->height > 0) return static_cast<float>(s.texture->width) / s.texture->height;
    }
    return s.size.y > 0 ? s.size.x / s.size.y : 0;
}

// Built on the first call and shared by the particle systems that bring no sprite of their own.
engine::SpritePtr Dot() {
    static engine::SpritePtr dot = [] {
        auto s = std::make_shared<engine::Sprite>();
        s->name = "particle-dot";
        s->shape = engine::SpriteShape::Circle;
        return engine::SpritePtr(s);
    }();
    return dot;
}

}  // namespace

void SceneRenderer::Draw(engine::Engine& eng, FrameRenderer& frame) {
    engine::Camera* cam = engine::Camera::main();
    frame.BeginFrame(cam ? cam->backgroundColor : engine::Color::Black());
    mQueue.Build(eng);
    mDrawn = 0;
    const float w = static_cast<float>(frame.width()), h = static_cast<float>(frame.height());
    const engine::Rect whole = engine::Rect::MinMax(0, 0, w, h);
    for (const engine::DrawItem& item : mQueue.items()) {
        if (!item.visible || item.alpha <= 0) continue;
        engine::Affine2 view = ViewToScreen(item.view, w, h);
        engine::Rect area = whole;
        if (item.clipped) {
            // The clip goes through the view alone, not the item's own transform, because it is
            // already in world units. The corners are sorted again below in case the mapping flips
            // an axis.
            engine::Vector2 a = view.Apply(item.clip.min()), b = view.Apply(item.clip.max());
            area = engine::Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        }
        engine::Affine2 toScreen = view * item.world;
        // Particles are placed by their own positions rather than by the item's rect, so that rect
        // cannot tell whether they are visible.
        if (mCull && item.kind != engine::DrawKind::Particles) {
            engine::Rect r = item.rect;
            // A text may run past its box unless it wraps and truncates inside it.
            if (item.kind == engine::DrawKind::Text) {
                const engine::Text* t = item.textGraphic();
                const bool confined = t->horizontalOverflow == engine::HorizontalWrapMode::Wrap &&
                                      t->verticalOverflow == engine::VerticalWrapMode::Truncate;
                if (!confined) {
                    // The margin is the largest of width, height and four font sizes, added on
                    // each side. A 200 x 50 box with font size 20 grows by 200 each way, to 600 x
                    // 450.
                    const float m = std::max({r.width, r.height, static_cast<float>(t->fontSize) * 4});
                    r = engine::Rect::MinMax(r.xMin() - m, r.yMin() - m, r.xMax() + m, r.yMax() + m);
                }
            }
            // All four corners are needed because a rotated item's extremes can lie at any of
            // them. The upright box around them may keep an item that is really outside.
            const engine::Vector2 c[4] = {toScreen.Apply({r.xMin(), r.yMin()}), toScreen.Apply({r.xMax(), r.yMin()}),
                                          toScreen.Apply({r.xMin(), r.yMax()}), toScreen.Apply({r.xMax(), r.yMax()})};
            float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
            for (const auto& p : c) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            // Only finite bounds can be judged; anything else is left to the drawing, which skips it.
            const bool finite = std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1);
            // Merely touching an edge counts as outside, since no area is shared.
            if (finite && (x1 <= area.xMin() || x0 >= area.xMax() || y1 <= area.yMin() || y0 >= area.yMax())) continue;
        }
        // Set for each drawn item, so an earlier item's clip cannot carry over to an unclipped
        // one.
        if (item.clipped) frame.SetClip(area);
        else frame.SetClip(std::nullopt);
        switch (item.kind) {
            case engine::DrawKind::Image: {
                const engine::Image* img = item.image();
                ImageDraw d;
                d.toScreen = toScreen;
                d.rect = item.rect;
                d.sprite = img->sprite();
                d.color = img->color().WithAlpha(item.alpha);
                d.greyscale = img->material() && img->material()->greyscale;
                // Other image types keep the default Fill, which has kind None and the full
                // amount.
                if (img->type == engine::ImageType::Filled)
                    d.fill = {KindOf(img->fillMethod), img->fillOrigin, img->fillClockwise, img->fillAmount()};
                // Culling used the full rect; this one lies inside it, so the earlier test still
                // holds.
                if (img->preserveAspect && d.sprite) d.rect = KeepAspect(d.rect, SpriteAspect(*d.sprite));
                frame.DrawImage(d);
                break;
            }
            case engine::DrawKind::RawImage: {
                const engine::RawImage* raw = item.rawImage();
                ImageDraw d;
                d.toScreen = toScreen;
                d.rect = item.rect;
                d.texture = raw->texture;
                d.uvRect = raw->uvRect;
                d.color = raw->color().WithAlpha(item.alpha);
                frame.DrawImage(d);
                break;
            }
            case engine::DrawKind::Text: {
                const engine::Text* t = item.textGraphic();
                TextDraw d;
                d.toScreen = toScreen;
                d.rect = item.rect;
                d.text = t->text;
                d.fontSize = static_cast<float>(t->fontSize);
                d.color = t->color().WithAlpha(item.alpha);
                // The cast relies on the alignment values following TextDraw's anchor order, 0
                // upper-left to 8 lower-right.
                d.anchor = static_cast<int>(t->alignment);
                d.wrap = t->horizontalOverflow == engine::HorizontalWrapMode::Wrap;
                d.truncate = t->verticalOverflow == engine::VerticalWrapMode::Truncate;
                d.richText = t->richText;
                d.bold = t->bold();
                d.italic = t->fontStyle == engine::FontStyle::Italic || t->fontStyle == engine::FontStyle::BoldAndItalic;
                // Zero or negative spacing falls back to 1, as it does in the measurer below.
                d.lineSpacing = t->lineSpacing > 0 ? t->lineSpacing : 1;
                d.bestFit = t->resizeTextForBestFit;
                d.bestFitMin = t->resizeTextMinSize;
                d.bestFitMax = t->resizeTextMaxSize;
                d.key = &t->renderKey;
                frame.DrawText(d);
                break;
            }
            case engine::DrawKind::Particles: {
                const engine::ParticleSystem* ps = item.particles;
                engine::SpritePtr sprite = ps->burst.sprite ? ps->burst.sprite : Dot();
                for (const engine::Particle& p : ps->Particles()) {
                    if (p.size <= 0) continue;
                    ImageDraw d;
                    d.toScreen = toScreen;
                    // The position is the particle's centre: size 4 at (10, 10) gives a rect from
                    // (8, 8) to (12, 12) in local units.
                    d.rect = {p.position.x - p.size / 2, p.position.y - p.size / 2, p.size, p.size};
                    d.sprite = sprite;
                    // The particle's own alpha is multiplied in here, so 0.5 in an item at 0.5
                    // draws at 0.25.
                    d.color = p.color.WithAlpha(p.color.a * item.alpha);
                    frame.DrawImage(d);
                }
                break;
            }
        }
        // Counts items, so a particle system adds one however many particles it has; skipped items
        // never get here.
        ++mDrawn;
    }
    frame.SetClip(std::nullopt);
    frame.EndFrame();
}

void SceneRenderer::InstallTextMeasurer(TextEngine& text) {
    if (!text.ready()) return;
    // The engine is captured by reference, so it must outlive the measurer: call
    // RemoveTextMeasurer before destroying it.
    engine::Text::SetMeasurer([&text](const engine::Text& t, float maxWidth) {
        // Layout works in the text's own units, which are pixels at scale 1.
        TextStyle s;
        s.pixelSize = std::max(1, t.fontSize);
        // Rounded up so that the whole-pixel width is never narrower than the one asked for: 100.2
        // becomes 101. A width of zero or less is passed as 0.
        s.wrapWidth = maxWidth > 0 ? static_cast<int>(std::ceil(maxWidth)) : 0;
        s.richText = t.richText;
        s.bold = t.bold();
        s.italic = t.fontStyle == engine::FontStyle::Italic || t.fontStyle == engine::FontStyle::BoldAndItalic;
        s.lineSpacing = t.lineSpacing > 0 ? t.lineSpacing : 1;
        TextSize size = text.Measure(t.text, s);
        return engine::Vector2{static_cast<float>(size.width), static_cast<float>(size.height)};
    });
}

void SceneRenderer::RemoveTextMeasurer() { engine::Text::SetMeasurer(nullptr); }

}  // namespace backend
