/*
 * Helpers that the UI code shares: click streams with a sound, fades over a tree of graphics, a
 * weighted draw, number parsing, sprite and layer changes, rectangle overlap and screen capture.
 * Most of them stand alone and keep no state between calls. The click overloads all go through
 * ClickStream, which sends the sound as a facade notification, and both fades go through FadeAll,
 * which builds one sequence from the graphics that FadeMembers collects. Streams and tweens hold
 * the controls weakly where they read them later, since a control can be destroyed first.
 */
#include "QuendraAPIExtension.h"

#include "platform/engine/FrameCapture.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "GameFacade.h"
#include "LogManager.h"
#include "NotiName.h"
#include "ParlowConst.h"
#include "frame/assets/AssetLoader.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/tween/TweenRx.h"

namespace Quendra {

namespace {

using engine::PointerEventData;

// The click stream of a control; `allowed` filters clicks before the sound and the caller see them.
rx::Observable<PointerEventData> ClickStream(engine::Component* c, std::function<bool()> allowed) {
    // A missing or dying control gives a stream that never fires, so callers can subscribe without
    // a check of their own.
    if (engine::IsNull(c) || !c->gameObject() || c->gameObject()->IsDestroying())
        return rx::Observable<PointerEventData>::Never();
    auto* trigger = c->gameObject()->GetOrAddComponent<engine::EventTrigger>();
    rx::Observable<PointerEventData> stream = rx::FromSignal(trigger->onPointerClick, trigger);
    // The filter has to be in place before the sound subscribes, or a refused click would still be
    // heard.
    if (allowed) stream = stream.Where([allowed](const PointerEventData&) { return allowed(); });
    // Subscribed first, so the sound goes out before the caller's action; the trigger ends it.
    stream.Subscribe([](const PointerEventData&) {
        // The facade is looked up at each click; without one the click goes on silently. Each call
        // of ClickStream adds its own sound subscription, even if the caller never subscribes.
        if (auto* facade = GameFacade::Instance())
            facade->SendNotification(NotiName::PLAY_SOUND, std::string(ParlowConst::Res::SND_UI_CLICK));
    });
    return stream;
}

// Every text and image on and under the object, active objects only.
std::vector<engine::Graphic*> FadeMembers(engine::GameObject* rootGo, bool withTagged) {
    // The ignore tag is tested on images only; texts are always members. With withTagged set,
    // tagged images are included too.
    std::vector<engine::Graphic*> out;
    if (engine::IsNull(rootGo)) return out;
    for (auto* t : rootGo->GetComponentsInChildren<engine::Text>(false)) out.push_back(t);
    for (auto* i : rootGo->GetComponentsInChildren<engine::Image>(false))
        if (withTagged || !i->gameObject()->CompareTag(QuendraAPIExtension::IGNORE_FADE_TAG)) out.push_back(i);
    return out;
}

tween::Tween FadeOne(engine::Graphic* g, float alpha, float duration) {
    // The tween may outlast the graphic. Once it is gone, the getter gives 0 and the setter does
    // nothing.
    engine::Weak<engine::Graphic> weak(g);
    return tween::To([weak] { return weak ? weak->color().a : 0.0f; },
                     [weak](float a) {
                         if (weak) weak->SetAlpha(a);
                     },
                     alpha, duration)
        .SetTarget(g);
}

template <class EaseFn>
tween::Sequence FadeAll(engine::GameObject* rootGo, float alpha, float duration, EaseFn&& ease,
                        std::function<void()> completedCallback) {
    tween::Sequence seq = tween::Sequence::Create();
    for (engine::Graphic* g : FadeMembers(rootGo, false)) {
        tween::Tween t = FadeOne(g, alpha, duration);
        ease(t);
        // Each fade is inserted at time 0, so they all run side by side and the sequence lasts one
        // duration, however many graphics there are.
        seq.Insert(0, t);
    }
    if (completedCallback) seq.OnComplete(std::move(completedCallback));
    return seq;
}

}  // namespace

rx::Observable<PointerEventData> QuendraAPIExtension::OnPointerWithSoundClickAsObservable(engine::Button* button,
                                                                                         const std::string&) {
    engine::Weak<engine::Button> weak(button);
    // Tested at the moment of the click, so a button that is disabled after subscribing gives
    // neither sound nor event.
    return ClickStream(button, [weak] { return weak && weak->IsActive() && weak->IsInteractable(); });
}

rx::Observable<PointerEventData> QuendraAPIExtension::OnPointerWithSoundClickAsObservable(engine::Image* image,
                                                                                         const std::string&) {
    // The empty function means no filter: every click on the image passes.
    return ClickStream(image, {});
}

rx::Observable<PointerEventData> QuendraAPIExtension::OnPointerWithSoundClickAsObservable(engine::Text* text,
                                                                                         const std::string&) {
    return ClickStream(text, {});
}

rx::Observable<bool> QuendraAPIExtension::OnValueChangedAsObservable(engine::Toggle* toggle) {
    if (engine::IsNull(toggle) || !toggle->gameObject() || toggle->gameObject()->IsDestroying())
        return rx::Observable<bool>::Never();
    engine::Weak<engine::Toggle> weak(toggle);
    rx::Observable<bool> changes = rx::FromSignal(toggle->onValueChanged, toggle);
    return rx::Observable<bool>([weak, changes](const rx::ObserverPtr<bool>& down) {
        // Each subscriber first gets the toggle's state as it is at that moment, then the later
        // changes. It can therefore set up its view without reading the toggle itself.
        if (weak) down->Next(weak->isOn());
        return changes.Subscribe(down);
    });
}

void QuendraAPIExtension::TransparentChildren(engine::GameObject* rootGo) {
    // Tagged images keep their alpha here, whereas OpaqueChildren sets them to 1 along with the
    // rest, so the two calls don't mirror each other.
    for (engine::Graphic* g : FadeMembers(rootGo, false)) g->SetAlpha(0);
}

void QuendraAPIExtension::OpaqueChildren(engine::GameObject* rootGo) {
    for (engine::Graphic* g : FadeMembers(rootGo, true)) g->SetAlpha(1);
}

tween::Sequence QuendraAPIExtension::FadeToChildren(engine::GameObject* rootGo, float alpha,
                                                    const AnimationParam& animParam,
                                                    std::function<void()> completedCallback) {
    tween::AnimationCurve curve = animParam.AnimationCurve;
    return FadeAll(rootGo, alpha, animParam.Duration,
                   [&curve](tween::Tween& t) {
                       // An empty curve leaves the tween with its default ease. Capturing the
                       // local curve by reference works because FadeAll applies the ease before it
                       // returns.
                       if (!curve.empty()) t.SetEase(curve);
                   },
                   std::move(completedCallback));
}

tween::Sequence QuendraAPIExtension::FadeToChildren(engine::GameObject* rootGo, float alpha, float interval,
                                                    tween::Ease ease, std::function<void()> completedCallback) {
    return FadeAll(rootGo, alpha, interval, [ease](tween::Tween& t) { t.SetEase(ease); },
                   std::move(completedCallback));
}

// Gives each index a stretch of numbers as long as its weight and returns the one that r falls in.
// With weights 2, 0, 3, r 0 and 1 give index 0, and r 2 to 4 give index 2; the weight of 0 has an
// empty stretch and is never picked. An r outside all stretches gives -1.
int QuendraAPIExtension::WeightedIndexFor(const std::vector<int>& weights, std::int64_t r) {
    std::int64_t t = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (t <= r && r < t + weights[i]) return static_cast<int>(i);
        t += weights[i];
    }
    return -1;
}

int QuendraAPIExtension::GetRandomWithWeight(const std::vector<int>& weights) {
    // Summed in 64 bits, as several large int weights can exceed the int range.
    std::int64_t sum = 0;
    for (int w : weights) sum += w;
    int index = -1;
    if (sum > 0) {
        auto& eng = engine::Engine::Current();
        // The distribution includes both of its bounds, hence sum - 1: r has to stay below sum to
        // fall in a stretch.
        std::int64_t r = sum <= INT_MAX ? eng.RandomRange(0, static_cast<int>(sum))
                                        : std::uniform_int_distribution<std::int64_t>(0, sum - 1)(eng.random());
        index = WeightedIndexFor(weights, r);
    }
    // An empty list or a sum of 0 or less ends here. The line is printed only while the log switch
    // is on, so callers have to test for -1.
    if (index < 0) LogManager::LogError("权值计算有误...");
    return index;
}

rx::Observable<tween::Tween> QuendraAPIExtension::OnCompleteAsObservable(const tween::Tween& t) {
    return tween::OnCompleteAsObservable(t);
}

void QuendraAPIExtension::Hide(engine::Component* thisComponent) {
    // Switches off the whole object, with its other components and children, not just this
    // component.
    if (!engine::IsNull(thisComponent) && thisComponent->gameObject()) thisComponent->gameObject()->SetActive(false);
}

void QuendraAPIExtension::Show(engine::Component* thisComponent) {
    if (!engine::IsNull(thisComponent) && thisComponent->gameObject()) thisComponent->gameObject()->SetActive(true);
}

void QuendraAPIExtension::SetLayer(engine::Canvas* self, const std::string& layerName, int sortingOrder) {
    if (engine::IsNull(self)) return;
    self->SetEnabled(true);
    // A canvas nested in another one follows its parent's sorting until this is set; the layer and
    // order below would have no effect without it.
    self->overrideSorting = true;
    self->sortingLayerName = layerName;
    self->sortingOrder = sortingOrder;
}

bool QuendraAPIExtension::SetSprite(engine::Image* self, const std::string& spriteName, const std::string& atlasName) {
    if (engine::IsNull(self)) return false;
    engine::SpritePtr sprite = AssetLoader::LoadSprite(spriteName, atlasName);
    // If the sprite can't be loaded, the image keeps its present picture and size.
    if (!sprite) return false;
    self->SetSprite(sprite);
    self->SetNativeSize();
    return true;
}

void QuendraAPIExtension::Alpha(engine::Graphic* self, float alpha) {
    if (!engine::IsNull(self)) self->SetAlpha(alpha);
}

// Accepts blanks around an optional sign and decimal digits: " +42 " gives 42, while "4x", "-",
// "1.5" and an empty text give the default.
int QuendraAPIExtension::ToInt(const std::string& selfStr, int defaulValue) {
    auto b = selfStr.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return defaulValue;
    auto e = selfStr.find_last_not_of(" \t\r\n");
    std::string s = selfStr.substr(b, e - b + 1);
    std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (i >= s.size()) return defaulValue;
    for (std::size_t k = i; k < s.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return defaulValue;
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise make a
    // good number fail.
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (errno != 0 || v < INT_MIN || v > INT_MAX) return defaulValue;
    return static_cast<int>(v);
}

bool QuendraAPIExtension::GetOverlapsRectArea(const engine::SpriteRenderer* self, const engine::SpriteRenderer* other,
                                              float& overlapsArea) {
    overlapsArea = 0;
    auto rectOf = [](const engine::SpriteRenderer* r, engine::Rect& out) {
        if (engine::IsNull(r) || !r->sprite || !r->gameObject()) return false;
        const engine::Vector3 p = r->gameObject()->transform()->position();
        // The object's position is the centre of the rectangle. A 400 by 200 sprite at (1, 1)
        // gives w = 2 and h = 1, so it spans x 0 to 2 and y 0.5 to 1.5. The object's scale and
        // rotation play no part.
        const float w = r->sprite->size.x / 200.0f, h = r->sprite->size.y / 200.0f;
        out = {p.x - w / 2, p.y - h / 2, w, h};
        return true;
    };
    engine::Rect a, b;
    if (!rectOf(self, a) || !rectOf(other, b)) return false;
    overlapsArea = GetOverlapsRectArea(a, b);
    // Rectangles that merely touch have area 0 and count as not overlapping.
    return overlapsArea > 0;
}

// Copies the part of the camera's frame under areaRect, measured from the bottom left, into a new
// texture. The result is never null; when the capture fails or the area lies outside the frame, it
// comes back without pixels.
std::shared_ptr<engine::Texture> QuendraAPIExtension::ScreenShot(engine::Camera* camera, const engine::Rect& areaRect) {
    auto tex = std::make_shared<engine::Texture>();
    tex->name = "ScreenShot";
    int fw = 0, fh = 0;
    std::vector<std::uint8_t> rgb;
    if (!engine::FrameCapture::Capture(camera, fw, fh, rgb)) {
        engine::LogError("ScreenShot: nothing draws frames in this run; the picture is empty");
        return tex;
    }
    // The edges are floored to whole pixels and cut to the frame, so the copy below can't read
    // outside rgb.
    const int x0 = std::max(0, static_cast<int>(std::floor(areaRect.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(areaRect.y)));
    const int x1 = std::min(fw, static_cast<int>(std::floor(areaRect.x + areaRect.width)));
    const int y1 = std::min(fh, static_cast<int>(std::floor(areaRect.y + areaRect.height)));
    if (x1 <= x0 || y1 <= y0) return tex;
    tex->width = x1 - x0;
    tex->height = y1 - y0;
    tex->rgba.resize(static_cast<std::size_t>(tex->width) * static_cast<std::size_t>(tex->height) * 4);
    std::size_t o = 0;
    for (int row = 0; row < tex->height; ++row) {
        // With a frame 100 high and an area from y 10 to 30, the rows read are 70 to 89.
        const int frameRow = fh - y1 + row;  // the area's top row first; the frame's rows run top down
        for (int x = x0; x < x1; ++x) {
            // The frame has 3 bytes per pixel and the texture 4; the fourth is filled with 255,
            // fully opaque.
            const std::size_t i = (static_cast<std::size_t>(frameRow) * static_cast<std::size_t>(fw) + static_cast<std::size_t>(x)) * 3;
            tex->rgba[o++] = rgb[i];
            tex->rgba[o++] = rgb[i + 1];
            tex->rgba[o++] = rgb[i + 2];
            tex->rgba[o++] = 255;
        }
    }
    tex->version = 1;
    return tex;
}

void QuendraAPIExtension::SetChildrenLayer(engine::GameObject* self, int layer) {
    if (engine::IsNull(self)) return;
    self->SetLayer(layer);
    // Goes down through every level, and doesn't test whether a child is active.
    for (engine::GameObject* child : self->children()) SetChildrenLayer(child, layer);
}

float QuendraAPIExtension::GetOverlapsRectArea(const engine::Rect& self, const engine::Rect& otherRect) {
    float w = std::min(self.xMax(), otherRect.xMax()) - std::max(self.xMin(), otherRect.xMin());
    float h = std::min(self.yMax(), otherRect.yMax()) - std::max(self.yMin(), otherRect.yMin());
    // Both sides are tested because rectangles apart in x and in y give two negative numbers, say
    // -1 and -2, whose product 2 would pass for an overlap.
    return (w > 0 && h > 0) ? w * h : 0.0f;
}

}  // namespace Quendra
