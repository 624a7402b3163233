#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Tween.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"

namespace tween {

// A value of a clip: a number (x), a 2- or 3-vector, or a colour (x, y, z, w = r, g, b, a).
struct ClipValue {
    float x = 0, y = 0, z = 0, w = 0;
};
enum class ClipValueKind {
    Float,    // 0.5
    Vector2,  // [x, y]
    Vector3,  // [x, y] or [x, y, z]
    Scale,    // 1.2 (uniform), [x, y] (z = 1) or [x, y, z]
    Color,    // "#RRGGBB(AA)" or [r, g, b(, a)] in 0..1
};
// Reads a clip value of that kind; false when the JSON does not fit.
bool ReadClipValue(const nlohmann::json& v, ClipValueKind kind, ClipValue& out);

// Something a clip track can animate on the object at the track's path.
struct AnimatedProperty {
    ClipValueKind kind = ClipValueKind::Float;
    // A tween from the current value to `to`; an empty handle when the object lacks what it needs.
    std::function<Tween(engine::GameObject*, ClipValue to, float duration)> tweenTo;
    // Sets the value at once; false when the object lacks what it needs.
    std::function<bool(engine::GameObject*, ClipValue value)> set;
};
void RegisterAnimatedProperty(const std::string& name, AnimatedProperty property);
const AnimatedProperty* FindAnimatedProperty(std::string_view name);

// A named animation authored in a template:
//   {"name": "pop", "loop": "none|restart|yoyo|incremental", "loops": -1,
//    "tracks": [{"path": "Icon", "property": "scale", "from": 0, "to": 1, "duration": 0.3,
//                "delay": 0, "ease": "OutBack"},
//               {"property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.2, "v": 1, "ease": "OutQuad"}]},
//               {"property": "rotationZ", "to": 360, "duration": 2, "curve": [{"t":0,"v":0}, {"t":1,"v":1}]}]}
// A track's path is relative to the animator's object ("" or absent: the object itself). With keys,
// each segment eases by the ease of the key it arrives at, else the track's ease, else linearly; a
// from/to track eases by its curve or ease, else OutQuad. "loops" defaults to
// -1 (forever) when a loop mode is given; without "from" a track starts from the current value.
// Properties: anchoredPosition, localPosition, sizeDelta, scale, rotationZ, alpha (a canvas group on
// the object, else its graphic), color, fillAmount.
struct AnimatorClip {
    struct Key {
        float t = 0;
        ClipValue v;
        bool hasEase = false;
        Ease ease = Ease::Linear;
    };
    struct Track {
        std::string path, property;
        bool hasFrom = false;
        ClipValue from, to;
        float duration = 0, delay = 0;
        bool hasEase = false;
        Ease ease = Ease::OutQuad;
        std::shared_ptr<const AnimationCurve> curve;
        std::vector<Key> keys;
    };
    // A named moment of the clip, reported when the clip passes it: {"t": 0.3, "name": "hit"}.
    struct Event {
        float t = 0;
        std::string name;
    };
    std::string name;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::vector<Track> tracks;
    std::vector<Event> events;

    // False and a reason on bad input; nothing half-read is kept.
    static bool FromJson(const nlohmann::json& j, AnimatorClip& out, std::string& error);
};

// Registers the animator component with the template type registry and the properties its clips can
// drive. The template loader (or the app) calls it once, before loading templates.
void RegisterTweenComponents();

}  // namespace tween

namespace engine {

// Plays named clips (tween definitions of the template) on its object and the objects below it.
// A default clip plays whenever the animator is enabled; disabling or hiding it stops what plays.
class Animator : public Component {
public:
    ENGINE_COMPONENT(Animator)

    std::string defaultClip;

    void AddClip(tween::AnimatorClip clip);  // replaces a clip of the same name
    // One clip, or a list of clips, as JSON; false and a reason for the first bad clip (the good ones stay).
    bool LoadClips(const nlohmann::json& clips, std::string* error = nullptr);
    bool HasClip(std::string_view name) const;

    // Stops what plays and starts the clip on the next frame tick. An unknown clip: an error line and false.
    bool Play(std::string_view name);
    // The same with the clip's repeat count replaced (-1: forever).
    bool Play(std::string_view name, int loops);
    void Stop();
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    const std::string& currentClip() const { return mCurrent; }

    // The name of a clip that played to its end.
    Signal<const std::string&>& OnClipComplete() { return mOnClipComplete; }
    // The clip's name and the event's name, each time the playing clip passes one of its events.
    Signal<const std::string&, const std::string&>& OnClipEvent() { return mOnClipEvent; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    const tween::AnimatorClip* Find(std::string_view name) const;
    std::vector<tween::AnimatorClip> mClips;
    tween::Sequence mPlaying;
    std::string mCurrent;
    Signal<const std::string&> mOnClipComplete;
    Signal<const std::string&, const std::string&> mOnClipEvent;
};

}  // namespace engine
