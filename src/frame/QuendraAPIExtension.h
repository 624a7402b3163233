#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "AnimationParam.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/SpriteRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/rx/Observable.h"
#include "platform/tween/Tween.h"

namespace Quendra {

// Small operations the whole game calls on its objects.
class QuendraAPIExtension {
public:
    // ---- clicks
    // The object's click stream. Each click first sends "play.sound" with the click sound, then reaches
    // the caller's subscribers; sfxPath has no effect. A missing control gives a stream that never emits;
    // a button that is not interactable gives no click and no sound.
    static rx::Observable<engine::PointerEventData> OnPointerWithSoundClickAsObservable(engine::Button* button,
                                                                                       const std::string& sfxPath = "");
    static rx::Observable<engine::PointerEventData> OnPointerWithSoundClickAsObservable(engine::Image* image,
                                                                                       const std::string& sfxPath = "");
    static rx::Observable<engine::PointerEventData> OnPointerWithSoundClickAsObservable(engine::Text* text,
                                                                                       const std::string& sfxPath = "");

    // The toggle's value stream: its current state once when subscribed, then every change. A missing
    // toggle gives a stream that never emits.
    static rx::Observable<bool> OnValueChangedAsObservable(engine::Toggle* toggle);

    // ---- fades over every text and image on and under an object (active ones only)
    static constexpr const char* IGNORE_FADE_TAG = "IgnoreFadeAnim";
    static void TransparentChildren(engine::GameObject* rootGo);
    // Tagged images are included here.
    static void OpaqueChildren(engine::GameObject* rootGo);
    // All members fade together; completedCallback runs when the sequence completes (on a later frame
    // even with nothing to fade).
    static tween::Sequence FadeToChildren(engine::GameObject* rootGo, float alpha, const AnimationParam& animParam,
                                          std::function<void()> completedCallback = {});
    static tween::Sequence FadeToChildren(engine::GameObject* rootGo, float alpha, float interval, tween::Ease ease,
                                          std::function<void()> completedCallback = {});

    // ---- random draws from the engine's shared generator
    // A uniform element; an empty list throws std::out_of_range.
    template <class T>
    static const T& GetRandom(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("GetRandom: the list is empty");
        return list.at(static_cast<std::size_t>(engine::Engine::Current().RandomRange(0, static_cast<int>(list.size()))));
    }
    // An index drawn by weight; -1 (and "权值计算有误...") when no index can answer.
    static int GetRandomWithWeight(const std::vector<int>& weights);
    // The index that a draw r in [0, sum) picks; -1 when none.
    static int WeightedIndexFor(const std::vector<int>& weights, std::int64_t r);
    // A key drawn by weight, the entries taken in list order; no possible key throws std::out_of_range.
    template <class K>
    static K GetRandomWithWeight(const std::vector<std::pair<K, int>>& weightDict) {
        std::vector<int> weights;
        weights.reserve(weightDict.size());
        for (auto& kv : weightDict) weights.push_back(kv.second);
        int i = GetRandomWithWeight(weights);
        if (i < 0) throw std::out_of_range("GetRandomWithWeight: no key can be drawn");
        return weightDict[static_cast<std::size_t>(i)].first;
    }
    template <class K>
    static K GetRandomWithWeight(const std::map<K, int>& weightDict) {
        return GetRandomWithWeight(std::vector<std::pair<K, int>>(weightDict.begin(), weightDict.end()));
    }
    // Every ordering equally likely; one element draws no number.
    template <class T>
    static void Shuffle(std::vector<T>& thisList) {
        int n = static_cast<int>(thisList.size());
        auto& eng = engine::Engine::Current();
        while (n > 1) {
            int k = eng.RandomRange(0, n);
            --n;
            std::swap(thisList[static_cast<std::size_t>(k)], thisList[static_cast<std::size_t>(n)]);
        }
    }

    // ---- tweens
    static rx::Observable<tween::Tween> OnCompleteAsObservable(const tween::Tween& t);

    // ---- objects
    template <class T>
    static T* GetComponentExt(engine::GameObject* go) {
        return go ? go->GetOrAddComponent<T>() : nullptr;
    }
    static void Hide(engine::Component* thisComponent);
    static void Show(engine::Component* thisComponent);
    static void SetLayer(engine::Canvas* self, const std::string& layerName, int sortingOrder);

    // ---- images
    // The sprite from the atlases; when found it is set with its native size. False when not found.
    static bool SetSprite(engine::Image* self, const std::string& spriteName, const std::string& atlasName = "");
    static void Alpha(engine::Graphic* self, float alpha = 1.0f);

    // ---- values
    static bool IsNull(const void* obj) { return obj == nullptr; }
    static bool IsNotNull(const void* obj) { return obj != nullptr; }
    // A whole decimal integer (optional sign, surrounding blanks allowed); the default otherwise.
    static int ToInt(const std::string& selfStr, int defaulValue = 0);
    static bool Do(bool curCondition, const std::function<void()>& action) {
        if (curCondition && action) action();
        return curCondition;
    }
    template <class Seq, class F>
    static const Seq& ForEach(const Seq& source, F&& action) {
        for (const auto& e : source) action(e);
        return source;
    }
    template <class T, class F>
    static void ForEachIndexed(std::vector<T>& thisList, F&& action) {
        for (std::size_t i = 0; i < thisList.size(); ++i) action(static_cast<int>(i), thisList[i]);
    }

    // ---- geometry
    static double D2R(double degrees) { return degrees * 0.017453292519943295; }
    static double R2D(double radians) { return radians * 57.29577951308232; }
    static float GetOverlapsRectArea(const engine::Rect& self, const engine::Rect& otherRect);
    // Two world sprites as rectangles centred on their objects, sized the sprite's pixels / 200: true and the
    // overlap area when they overlap, else false and 0 (also when either has no sprite).
    static bool GetOverlapsRectArea(const engine::SpriteRenderer* self, const engine::SpriteRenderer* other, float& overlapsArea);
    // The camera's frame drawn at screen size, `areaRect` (screen pixels, origin bottom-left, clipped to the
    // frame) copied into a new opaque 24-bit picture, top row first. Without a renderer (headless runs)
    // an empty picture and one error line.
    static std::shared_ptr<engine::Texture> ScreenShot(engine::Camera* camera, const engine::Rect& areaRect);
    // The object and every object under it, inactive ones included.
    static void SetChildrenLayer(engine::GameObject* self, int layer);
};

}  // namespace Quendra
