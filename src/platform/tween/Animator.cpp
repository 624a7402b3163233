/*
 * Turns JSON clips into tween sequences and plays them on a game object and its children. A shared
 * table maps a property name to its value kind, a function that makes a tween and one that sets
 * the value at once. The parser needs that table to know the shape of a track's values, so
 * RegisterTweenComponents must run before a clip is loaded. Play looks the properties up again,
 * builds one sequence out of the clip's tracks and events, and keeps it in mPlaying with the
 * clip's name in mCurrent. Stop and the completion callback clear both.
 */
#include "Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "Shortcuts.h"
#include "UiTweens.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TypeRegistry.h"

namespace tween {

using nlohmann::json;

namespace {

bool ReadFloat(const json& v, float& out) {
    if (!v.is_number()) return false;
    out = v.get<float>();
    return std::isfinite(out);
}

// The table is built on first use, so registration does not depend on the order of static
// initialisation. std::less<> lets find take a string_view without making a string. Map entries
// keep their address when others are added, which matters because Play stores pointers to them in
// callbacks.
std::map<std::string, AnimatedProperty, std::less<>>& Properties() {
    static std::map<std::string, AnimatedProperty, std::less<>> props;
    return props;
}

engine::Vector3 V3(ClipValue v) { return {v.x, v.y, v.z}; }
engine::Vector2 V2(ClipValue v) { return {v.x, v.y}; }

// Each entry gives the value kind, then the function that tweens to a target, then the one that
// writes a value immediately. Play uses the last for a track's first key and for "from".
void RegisterTransformProperties() {
    using engine::GameObject;
    RegisterAnimatedProperty("anchoredPosition",
                             {ClipValueKind::Vector2,
                              [](GameObject* go, ClipValue to, float d) { return DOAnchorPos(go->transform(), V2(to), d); },
                              [](GameObject* go, ClipValue v) {
                                  go->transform()->SetAnchoredPosition(V2(v));
                                  return true;
                              }});
    RegisterAnimatedProperty("localPosition",
                             {ClipValueKind::Vector3,
                              [](GameObject* go, ClipValue to, float d) { return DOLocalMove(go->transform(), V3(to), d); },
                              [](GameObject* go, ClipValue v) {
                                  go->transform()->SetLocalPosition(V3(v));
                                  return true;
                              }});
    RegisterAnimatedProperty("sizeDelta",
                             {ClipValueKind::Vector2,
                              [](GameObject* go, ClipValue to, float d) { return DOSizeDelta(go->transform(), V2(to), d); },
                              [](GameObject* go, ClipValue v) {
                                  go->transform()->SetSizeDelta(V2(v));
                                  return true;
                              }});
    // Scale has a kind of its own so that a clip may give one number for a uniform scale.
    RegisterAnimatedProperty("scale",
                             {ClipValueKind::Scale,
                              [](GameObject* go, ClipValue to, float d) { return DOScale(go->transform(), V3(to), d); },
                              [](GameObject* go, ClipValue v) {
                                  go->transform()->SetLocalScale(V3(v));
                                  return true;
                              }});
    // A Float value travels in x alone; the other components are ignored here.
    RegisterAnimatedProperty("rotationZ",
                             {ClipValueKind::Float,
                              [](GameObject* go, ClipValue to, float d) { return DOLocalRotateZ(go->transform(), to.x, d); },
                              [](GameObject* go, ClipValue v) {
                                  go->transform()->SetLocalEulerZ(v.x);
                                  return true;
                              }});
}

// Reads one track, stopping at the first problem with the reason in error. The property comes
// first because its kind decides how "v", "to" and "from" are read. On failure out may be half
// filled, so the caller must drop it, as AnimatorClip::FromJson does.
bool ReadTrack(const json& t, AnimatorClip::Track& out, std::string& error) {
    if (!t.is_object()) return (error = "a track is an object", false);
    if (!t.contains("property") || !t["property"].is_string()) return (error = "missing \"property\"", false);
    out.property = t["property"].get<std::string>();
    const AnimatedProperty* prop = FindAnimatedProperty(out.property);
    if (!prop) return (error = "unknown property '" + out.property + "'", false);
    if (t.contains("path")) {
        if (!t["path"].is_string()) return (error = "\"path\" must be a string", false);
        out.path = t["path"].get<std::string>();
    }
    if (t.contains("delay") && (!ReadFloat(t["delay"], out.delay) || out.delay < 0))
        return (error = "bad \"delay\"", false);
    if (t.contains("ease")) {
        if (!t["ease"].is_string() || !ParseEase(t["ease"].get<std::string>(), out.ease))
            return (error = "unknown ease " + t["ease"].dump(), false);
        out.hasEase = true;
    }
    if (t.contains("curve")) {
        AnimationCurve curve;
        std::string why;
        if (!AnimationCurve::FromJson(t["curve"], curve, &why)) return (error = why, false);
        // Held as a shared const object, so copies of the track share one curve and none can
        // change it.
        out.curve = std::make_shared<const AnimationCurve>(std::move(curve));
    }
    // A track with "keys" returns from this block, so "to", "from" and "duration" are not looked
    // at, even if present.
    if (t.contains("keys")) {
        const json& keys = t["keys"];
        if (!keys.is_array() || keys.empty()) return (error = "\"keys\" must be a non-empty list", false);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const json& k = keys[i];
            AnimatorClip::Key key;
            // The index in the message is the key's place in the file, as sorting happens after
            // the loop.
            const std::string at = "key " + std::to_string(i) + ": ";
            if (!k.is_object() || !k.contains("t") || !ReadFloat(k["t"], key.t) || key.t < 0)
                return (error = at + "missing or bad \"t\"", false);
            if (!k.contains("v") || !ReadClipValue(k["v"], prop->kind, key.v))
                return (error = at + "missing or bad \"v\" for " + out.property, false);
            if (k.contains("ease")) {
                if (!k["ease"].is_string() || !ParseEase(k["ease"].get<std::string>(), key.ease))
                    return (error = at + "unknown ease " + k["ease"].dump(), false);
                key.hasEase = true;
            }
            out.keys.push_back(key);
        }
        // Play subtracts neighbouring times to get durations, so the keys must be in order for
        // these not to be negative. Keys at the same time keep their file order and make a jump:
        // with t 1 twice, the second value is reached by a segment of length 0.
        std::stable_sort(out.keys.begin(), out.keys.end(), [](const auto& a, const auto& b) { return a.t < b.t; });
        return true;
    }
    if (!t.contains("to") || !ReadClipValue(t["to"], prop->kind, out.to))
        return (error = "missing or bad \"to\" for " + out.property, false);
    if (t.contains("from")) {
        if (!ReadClipValue(t["from"], prop->kind, out.from)) return (error = "bad \"from\" for " + out.property, false);
        out.hasFrom = true;
    }
    if (!t.contains("duration") || !ReadFloat(t["duration"], out.duration) || out.duration < 0)
        return (error = "missing or bad \"duration\"", false);
    return true;
}

}  // namespace

// Reads a value in the shape that kind asks for. The work is done in a local copy, so out is
// unchanged when the answer is false.
bool ReadClipValue(const json& v, ClipValueKind kind, ClipValue& out) {
    ClipValue r;
    // The size test comes first because indexing a const json array past its end is undefined.
    auto component = [&](std::size_t i, float& f) { return i < v.size() && ReadFloat(v[i], f); };
    switch (kind) {
        case ClipValueKind::Float:
            if (!ReadFloat(v, r.x)) return false;
            break;
        case ClipValueKind::Vector2:
            if (!v.is_array() || v.size() != 2 || !component(0, r.x) || !component(1, r.y)) return false;
            break;
        case ClipValueKind::Vector3:
            if (!v.is_array() || v.size() < 2 || v.size() > 3 || !component(0, r.x) || !component(1, r.y)) return false;
            if (v.size() == 3 && !component(2, r.z)) return false;
            break;
        // A number fills all three axes: 1.5 becomes (1.5, 1.5, 1.5). A list of two leaves z at 1,
        // so [2, 3] becomes (2, 3, 1) and does not flatten the object in depth.
        case ClipValueKind::Scale:
            if (v.is_number()) {
                if (!ReadFloat(v, r.x)) return false;
                r.y = r.z = r.x;
                break;
            }
            r.z = 1;
            if (!v.is_array() || v.size() < 2 || v.size() > 3 || !component(0, r.x) || !component(1, r.y)) return false;
            if (v.size() == 3 && !component(2, r.z)) return false;
            break;
        case ClipValueKind::Color: {
            engine::Color c;
            // The engine's colour reader reports bad input by throwing; here that becomes the same
            // plain false as for the other kinds.
            try {
                engine::FromJson(v, c);
            } catch (const std::exception&) {
                return false;
            }
            r = {c.r, c.g, c.b, c.a};
            break;
        }
    }
    out = r;
    return true;
}

// Registering a name again replaces the entry in place, so pointers handed out by
// FindAnimatedProperty stay valid and see the new functions.
void RegisterAnimatedProperty(const std::string& name, AnimatedProperty property) {
    Properties()[name] = std::move(property);
}

const AnimatedProperty* FindAnimatedProperty(std::string_view name) {
    auto& props = Properties();
    auto it = props.find(name);
    return it == props.end() ? nullptr : &it->second;
}

// Builds the clip in a local and moves it to out at the end, so a clip with one bad track or event
// is refused whole and out stays as it was. Messages gather their place on the way up, for
// example: clip 'open' track 0: key 2: missing or bad "t".
bool AnimatorClip::FromJson(const json& j, AnimatorClip& out, std::string& error) {
    if (!j.is_object()) return (error = "a clip is an object", false);
    AnimatorClip c;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        return (error = "a clip needs a \"name\"", false);
    c.name = j["name"].get<std::string>();
    bool looping = false;
    if (j.contains("loop")) {
        const json& l = j["loop"];
        // A "loop" that is not a string becomes an empty mode and ends in the error branch below.
        std::string mode = l.is_string() ? l.get<std::string>() : "";
        if (mode == "none") {
        } else if (mode == "restart") {
            looping = true;
            c.loopType = LoopType::Restart;
        } else if (mode == "yoyo") {
            looping = true;
            c.loopType = LoopType::Yoyo;
        } else if (mode == "incremental") {
            looping = true;
            c.loopType = LoopType::Incremental;
        } else {
            return (error = "clip '" + c.name + "': \"loop\" is none, restart, yoyo or incremental", false);
        }
    }
    // The loop mode sets the default count, and an explicit "loops" then replaces it: "yoyo" alone
    // gives -1, "yoyo" with "loops" 4 gives 4, and neither gives 1.
    c.loops = looping ? -1 : 1;
    if (j.contains("loops")) {
        if (!j["loops"].is_number_integer()) return (error = "clip '" + c.name + "': \"loops\" is a whole number", false);
        c.loops = j["loops"].get<int>();
    }
    if (!j.contains("tracks") || !j["tracks"].is_array()) return (error = "clip '" + c.name + "': missing \"tracks\"", false);
    for (std::size_t i = 0; i < j["tracks"].size(); ++i) {
        AnimatorClip::Track track;
        std::string why;
        if (!ReadTrack(j["tracks"][i], track, why))
            return (error = "clip '" + c.name + "' track " + std::to_string(i) + ": " + why, false);
        c.tracks.push_back(std::move(track));
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) return (error = "clip '" + c.name + "': \"events\" is a list", false);
        for (const auto& e : j["events"]) {
            // The type checks must stand before the comparison with 0, since get<float> throws on
            // a value that is not a number.
            if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || !e.contains("name") || !e["name"].is_string() ||
                e["t"].get<float>() < 0)
                return (error = "clip '" + c.name + "': an event is {\"t\": seconds, \"name\": text}", false);
            c.events.push_back({e["t"].get<float>(), e["name"].get<std::string>()});
        }
    }
    out = std::move(c);
    return true;
}

void RegisterTweenComponents() {
    RegisterTransformProperties();
    RegisterUiAnimatedProperties();
    using engine::Animator;
    using engine::FieldContext;
    engine::TypeRegistry::Instance()
        .Register<Animator>("Animator")
        .Setter("clips",
                [](Animator& a, const json& v, FieldContext& ctx) {
                    if (!v.is_array()) {
                        ctx.Error("field 'clips': expected a list of clips");
                        return;
                    }
                    // A bad clip is reported and the loop goes on, so the good clips of the list
                    // are still added.
                    for (const auto& clip : v) {
                        std::string why;
                        if (!a.LoadClips(clip, &why)) ctx.Error("field 'clips': " + why);
                    }
                })
        .Setter("defaultClip", [](Animator& a, const json& v, FieldContext& ctx) {
            // null clears the name, and OnEnable then starts nothing.
            if (v.is_null()) {
                a.defaultClip.clear();
            } else if (v.is_string()) {
                a.defaultClip = v.get<std::string>();
            } else {
                ctx.Error("field 'defaultClip': expected a clip name");
            }
        });
}

}  // namespace tween

namespace engine {

// A clip with a known name replaces the old one in its place, so names stay unique in mClips. Both
// ways can invalidate what an earlier Find pointer refers to, so such a pointer must not be kept
// across this call.
void Animator::AddClip(tween::AnimatorClip clip) {
    for (auto& c : mClips) {
        if (c.name == clip.name) {
            c = std::move(clip);
            return;
        }
    }
    mClips.push_back(std::move(clip));
}

// Takes one clip or a list, calling itself for the elements. A list is not all or nothing: given a
// good clip and two bad ones, it adds the good one, reports the first bad one and returns false.
bool Animator::LoadClips(const nlohmann::json& clips, std::string* error) {
    if (clips.is_array()) {
        bool ok = true;
        for (const auto& c : clips) {
            std::string why;
            // LoadClips must be the left operand: with ok first, clips after a failure would not
            // be loaded.
            if (!LoadClips(c, &why) && ok) {
                ok = false;
                if (error) *error = why;
            }
        }
        return ok;
    }
    tween::AnimatorClip clip;
    std::string why;
    if (!tween::AnimatorClip::FromJson(clips, clip, why)) {
        if (error) *error = why;
        return false;
    }
    AddClip(std::move(clip));
    return true;
}

const tween::AnimatorClip* Animator::Find(std::string_view name) const {
    for (const auto& c : mClips)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animator::HasClip(std::string_view name) const { return Find(name) != nullptr; }

bool Animator::Play(std::string_view name) {
    const tween::AnimatorClip* clip = Find(name);
    // For an unknown name the count does not matter; the other overload logs the error and returns
    // false.
    return Play(name, clip ? clip->loops : 1);
}

// Builds the whole sequence anew on each call, with loops taking the place of the clip's own
// count. A track that cannot be resolved is logged and left out while the others play, so true
// means the clip was started, not that all its tracks were.
bool Animator::Play(std::string_view name, int loops) {
    const tween::AnimatorClip* clip = Find(name);
    GameObject* self = gameObject();
    if (!clip || !self) {
        LogError("Animator on '", self ? self->Path() : std::string("?"), "': no clip '", name, "'");
        return false;
    }
    // Comes after the lookup, so asking for an unknown clip leaves the current one running.
    Stop();
    tween::Sequence seq = tween::Sequence::Create();
    seq.SetTarget(this);
    for (const auto& track : clip->tracks) {
        GameObject* go = track.path.empty() ? self : self->Find(track.path);
        const tween::AnimatedProperty* prop = tween::FindAnimatedProperty(track.property);
        if (!go || !prop) {
            LogError("Animator on '", self->Path(), "' clip '", clip->name, "': no object at '", track.path, "'");
            continue;
        }
        // The callbacks run later, when the object may be gone; the weak reference then turns them
        // into no-ops. The raw prop pointer is fine to hold because table entries stay where they
        // are.
        Weak<GameObject> weak(go);
        auto snap = [weak, prop](tween::ClipValue v) {
            return [weak, prop, v] {
                if (GameObject* g = weak.get()) prop->set(g, v);
            };
        };
        auto segment = [&](tween::ClipValue to, float duration, const tween::AnimatorClip::Key* key) {
            tween::Tween t = prop->tweenTo(go, to, duration);
            if (!t.IsValid()) return t;
            // The key's own ease wins, then the track's curve, then the track's ease; a keyed
            // track that names none of them moves linearly. On a keyed track the curve or ease
            // shapes each segment separately, not the track as a whole.
            if (key && key->hasEase)
                t.SetEase(key->ease);
            else if (track.curve)
                t.SetEase(*track.curve);
            else if (key && !track.hasEase)
                t.SetEase(tween::Ease::Linear);
            else
                t.SetEase(track.ease);
            return t;
        };
        bool missing = false;
        if (!track.keys.empty()) {
            // The first key is set, not tweened to, and each later key is the end of a segment
            // starting at the key before it. With delay 0.5 and keys at 0, 0.2 and 0.5, the value
            // is set at 0.5, then tweens start at 0.5 for 0.2 and at 0.7 for 0.3.
            seq.InsertCallback(track.delay + track.keys[0].t, snap(track.keys[0].v));
            for (std::size_t i = 1; i < track.keys.size() && !missing; ++i) {
                const auto& k0 = track.keys[i - 1];
                const auto& k1 = track.keys[i];
                tween::Tween t = segment(k1.v, k1.t - k0.t, &k1);
                // An invalid tween ends the loop, so the track gives one log line instead of one
                // for each key.
                if (!t.IsValid()) missing = true;
                seq.Insert(track.delay + k0.t, t);
            }
        } else {
            if (track.hasFrom) seq.InsertCallback(track.delay, snap(track.from));
            tween::Tween t = segment(track.to, track.duration, nullptr);
            if (!t.IsValid()) missing = true;
            seq.Insert(track.delay, t);
        }
        if (missing)
            LogError("Animator on '", self->Path(), "' clip '", clip->name, "': '", go->Path(), "' has nothing to animate as ",
                     track.property);
    }
    // The callbacks outlive this call, and the animator may be destroyed or its clips replaced
    // meanwhile. They therefore hold a weak reference and their own copies of the names, not the
    // clip pointer.
    Weak<Animator> me(this);
    std::string clipName = clip->name;
    for (const auto& e : clip->events)
        seq.InsertCallback(e.t, [me, clipName, eventName = e.name] {
            if (Animator* a = me.get()) a->mOnClipEvent.Emit(clipName, eventName);
        });
    seq.SetLoops(loops, clip->loopType);
    seq.OnComplete([me, clipName] {
        if (Animator* a = me.get()) {
            // The state is cleared before the signal goes out, so a handler may call Play to chain
            // another clip without its new mPlaying and mCurrent being wiped afterwards.
            a->mCurrent.clear();
            a->mPlaying = {};
            a->mOnClipComplete.Emit(clipName);
        }
    });
    mPlaying = seq;
    mCurrent = clip->name;
    return true;
}

// The members are emptied before Kill, so code reached from Kill would already find the animator
// idle. No clip completion is emitted here, and the animated values stay as they are.
void Animator::Stop() {
    tween::Sequence s = std::move(mPlaying);
    mPlaying = {};
    mCurrent.clear();
    s.Kill();
}

bool Animator::IsPlaying() const { return mPlaying.IsPlaying(); }

// The name is not enough by itself, since mCurrent would still be set if the sequence ended
// without going through Stop or the completion callback.
bool Animator::IsPlaying(std::string_view name) const { return mCurrent == name && mPlaying.IsPlaying(); }

// Together with the Stop in OnDisable this makes the default clip start over on enabling, not
// resume where it was.
void Animator::OnEnable() {
    if (!defaultClip.empty()) Play(defaultClip);
}

void Animator::OnDisable() { Stop(); }

// Kills the sequence, so its tweens do not go on running on child objects after the animator is
// gone.
void Animator::OnDestroy() { Stop(); }

}  // namespace engine
