/*
 * Binds the names used in templates to the UI components: RegisterUiComponents registers the
 * component types and gives their fields setters that turn a JSON value into a member write or a
 * method call. Helpers cover the recurring shapes, namely plain members, enumerations, float
 * setters and the field sets shared by graphics, selectables and layout groups. Fields that need
 * more, such as a choice of JSON forms or a deferred step, have lambdas of their own. Setters get
 * a FieldContext, through which a bad value is reported under its field name.
 */
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/Ui.h"

namespace engine {

namespace {

using nlohmann::json;

// A plain member, read with the registry's usual rules; the member may live in a base class.
template <class T, class M, class B>
void Plain(TypeBuilder<T>& b, const std::string& name, M B::*member) {
    // B is deduced apart from T because a pointer to an inherited member has the base's type:
    // &Selectable::interactable is a bool Selectable::*, yet it is used here with a Toggle
    // builder. M picks the FieldTraits, so changing a member's type also changes which reader its
    // JSON goes through. The name is copied because the setter outlives this call.
    b.Setter(name, [member, name](T& c, const json& v, FieldContext& ctx) { FieldTraits<M>::Set(c.*member, v, ctx, name); });
}

// An enumeration, by name ("Sliced") or by number (1).
template <class E>
using EnumNames = std::vector<std::pair<const char*, E>>;

// Returns false and leaves out untouched for an unknown name, a number without an entry, or any
// other JSON type. Names must match exactly, case included. With the fontStyle table, "Bold" and 1
// both give FontStyle::Bold, while "bold", 1.0 and 7 are refused. Numbers are looked up instead of
// being cast, so a value outside the table can't get into the member.
template <class E>
bool ReadEnum(const json& v, const EnumNames<E>& names, E& out) {
    if (v.is_string()) {
        auto s = v.get<std::string>();
        for (auto& [n, e] : names)
            if (s == n) {
                out = e;
                return true;
            }
        return false;
    }
    if (v.is_number_integer()) {
        int i = v.get<int>();
        for (auto& [n, e] : names)
            if (static_cast<int>(e) == i) {
                out = e;
                return true;
            }
    }
    return false;
}

// The table is taken by value and copied into the setter, so callers may pass a temporary or a
// local. On an unknown value the member keeps what it had, and the error quotes the offending
// JSON.
template <class T, class E, class B>
void Enum(TypeBuilder<T>& b, const std::string& name, E B::*member, EnumNames<E> names) {
    b.Setter(name, [member, name, names](T& c, const json& v, FieldContext& ctx) {
        if (!ReadEnum(v, names, c.*member)) ctx.Error("field '" + name + "': unknown value " + v.dump());
    });
}

// For values that must go through a float setter instead of straight into a member. Integers and
// floats are both accepted, so 1 and 1.0 do the same, but the string "1" is reported and the
// setter is not called. Unlike Plain there is no separate base class parameter: the method has to
// be declared in T itself, or the deduction of T conflicts.
template <class T>
void Number(TypeBuilder<T>& b, const std::string& name, void (T::*set)(float)) {
    b.Setter(name, [set, name](T& c, const json& v, FieldContext& ctx) {
        if (!v.is_number()) {
            ctx.Error("field '" + name + "': expected a number");
            return;
        }
        (c.*set)(v.get<float>());
    });
}

// Fields shared by Image, RawImage and Text. The colour is parsed into a local and handed to
// SetColor only once that has worked, so a value that makes FromJson throw leaves the old colour
// in place.
template <class T>
void GraphicFields(TypeBuilder<T>& b) {
    b.Setter("color", [](T& g, const json& v, FieldContext& ctx) {
        Color c;
        try {
            FromJson(v, c);
            g.SetColor(c);
        } catch (const std::exception& e) {
            ctx.Error(std::string("field 'color': ") + e.what());
        }
    });
    Plain(b, "raycastTarget", &Graphic::raycastTarget);
}

// Selectable, Button and Toggle each call this on their own builder, so a field added here reaches
// all three.
template <class T>
void SelectableFields(TypeBuilder<T>& b) {
    Plain(b, "interactable", &Selectable::interactable);
    Plain(b, "targetGraphic", &Selectable::targetGraphic);
}

template <class T>
void HorizontalOrVerticalFields(TypeBuilder<T>& b);

// Shared by the text alignment and the layout groups' childAlignment. Numbers are compared with
// the enumerators' own values, so the order of the rows has no effect on what a number means.
const EnumNames<TextAnchor> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},   {"UpperCenter", TextAnchor::UpperCenter},   {"UpperRight", TextAnchor::UpperRight},
    {"MiddleLeft", TextAnchor::MiddleLeft}, {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},   {"LowerCenter", TextAnchor::LowerCenter},   {"LowerRight", TextAnchor::LowerRight}};

// Accepts three forms: [4, 4, 10, 2] gives left, right, top and bottom in that order, 8 gives all
// four sides 8, and {"top": 10} changes the top alone. An array of any other length is reported as
// an error. Fractions are cut, so 2.9 becomes 2.
void ReadPadding(RectOffset& p, const json& v, FieldContext& ctx) {
    try {
        if (v.is_array() && v.size() == 4) {
            p = {v[0].get<int>(), v[1].get<int>(), v[2].get<int>(), v[3].get<int>()};
        } else if (v.is_object()) {
            // The current side is the default, so a key left out changes nothing. A key that is
            // there with the wrong type throws and is reported below.
            p.left = v.value("left", p.left);
            p.right = v.value("right", p.right);
            p.top = v.value("top", p.top);
            p.bottom = v.value("bottom", p.bottom);
        } else if (v.is_number()) {
            int n = v.get<int>();
            p = {n, n, n, n};
        } else {
            ctx.Error("field 'padding': expected [left, right, top, bottom] or {left, right, top, bottom}");
        }
    } catch (const std::exception& e) {
        ctx.Error(std::string("field 'padding': ") + e.what());
    }
}

// Fields common to the horizontal and vertical groups. Padding has a setter of its own because it
// can be written in several forms; the rest are ordinary members, with childAlignment coming from
// the LayoutGroup base.
template <class T>
void HorizontalOrVerticalFields(TypeBuilder<T>& b) {
    b.Setter("padding", [](T& g, const json& v, FieldContext& ctx) { ReadPadding(g.padding, v, ctx); });
    Enum(b, "childAlignment", &LayoutGroup::childAlignment, kAnchors);
    Plain(b, "spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    Plain(b, "childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    Plain(b, "childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    Plain(b, "childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    Plain(b, "childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    Plain(b, "reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

// Each setting defaults to its present value, so a template names only what it wants to change:
// {"count": 20, "speed": 300} leaves lifetime, size and the others as they were.
void ReadBurst(ParticleSystem::Burst& burst, const json& v, FieldContext& ctx) {
    if (!v.is_object()) {
        ctx.Error("field 'burst': expected an object");
        return;
    }
    try {
        burst.count = v.value("count", burst.count);
        burst.speed = v.value("speed", burst.speed);
        burst.lifetime = v.value("lifetime", burst.lifetime);
        burst.size = v.value("size", burst.size);
        burst.endSize = v.value("endSize", burst.endSize);
        burst.fadeOut = v.value("fadeOut", burst.fadeOut);
        burst.direction = v.value("direction", burst.direction);
        burst.spread = v.value("spread", burst.spread);
        burst.gravity = v.value("gravity", burst.gravity);
        // The contains test has to come first, because operator[] on a const json needs the key to
        // exist.
        if (v.contains("color")) FromJson(v["color"], burst.color);
    } catch (const std::exception& e) {
        ctx.Error(std::string("field 'burst': ") + e.what());
    }
    // Kept outside the try block, so the sprite is still read when one of the values above was
    // bad. The dotted name tells the reader of an error which nested field it came from.
    if (v.contains("sprite")) FieldTraits<SpritePtr>::Set(burst.sprite, v["sprite"], ctx, "burst.sprite");
}

}  // namespace

// Each block has its own scope, so its builder b ends with it and a field can't land on the type
// registered before. The strings are the vocabulary of the templates: renaming a member is free,
// but renaming a string breaks the templates that use it. A new component needs an entry here as
// well as its include in Ui.h.
void RegisterUiComponents() {
    auto& reg = TypeRegistry::Instance();

    {
        auto b = reg.Register<RectTransform>("RectTransform");
        // Makes a setter for a method that takes a Vector2. The vector is parsed before the method
        // is called, so a failed parse leaves the transform alone. The name is held as a bare
        // pointer, which is fine for string literals but not for a temporary string.
        auto vec2 = [](void (RectTransform::*set)(Vector2), const char* name) {
            return [set, name](RectTransform& t, const json& v, FieldContext& ctx) {
                try {
                    Vector2 p;
                    FromJson(v, p);
                    (t.*set)(p);
                } catch (const std::exception& e) {
                    ctx.Error(std::string("field '") + name + "': " + e.what());
                }
            };
        };
        b.Setter("anchorMin", vec2(&RectTransform::SetAnchorMin, "anchorMin"));
        b.Setter("anchorMax", vec2(&RectTransform::SetAnchorMax, "anchorMax"));
        b.Setter("pivot", vec2(&RectTransform::SetPivot, "pivot"));
        b.Setter("sizeDelta", vec2(&RectTransform::SetSizeDelta, "sizeDelta"));
        b.Setter("offsetMin", vec2(&RectTransform::SetOffsetMin, "offsetMin"));
        b.Setter("offsetMax", vec2(&RectTransform::SetOffsetMax, "offsetMax"));
        // Reads a Vector3 and calls the 3D method, so the Vector2 helper above does not fit.
        b.Setter("anchoredPosition", [](RectTransform& t, const json& v, FieldContext& ctx) {
            try {
                Vector3 p;
                FromJson(v, p);
                t.SetAnchoredPosition3D(p);
            } catch (const std::exception& e) {
                ctx.Error(std::string("field 'anchoredPosition': ") + e.what());
            }
        });
        b.Setter("localScale", [](RectTransform& t, const json& v, FieldContext& ctx) {
            try {
                // A single number scales all axes alike: 2 gives (2, 2, 2).
                if (v.is_number()) {
                    float s = v.get<float>();
                    t.SetLocalScale({s, s, s});
                    return;
                }
                Vector3 s;
                FromJson(v, s);
                // A two-part value says nothing about depth, so z gets the neutral scale: [2, 3]
                // ends as (2, 3, 1). This has to follow FromJson, which fills s.
                if (v.size() == 2) s.z = 1;
                t.SetLocalScale(s);
            } catch (const std::exception& e) {
                ctx.Error(std::string("field 'localScale': ") + e.what());
            }
        });
        Number(b, "rotationZ", &RectTransform::SetLocalEulerZ);
    }
    {
        auto b = reg.Register<Camera>("Camera");
        Plain(b, "orthographicSize", &Camera::orthographicSize);
        Plain(b, "depth", &Camera::depth);
        Plain(b, "backgroundColor", &Camera::backgroundColor);
    }
    {
        auto b = reg.Register<Canvas>("Canvas");
        // A table must list every enumerator that templates may use: one left out is refused by
        // number as well as by name. The same goes for the other tables below.
        Enum(b, "renderMode", &Canvas::renderMode,
             EnumNames<RenderMode>{{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                   {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                   {"WorldSpace", RenderMode::WorldSpace}});
        Plain(b, "worldCamera", &Canvas::worldCamera);
        Plain(b, "planeDistance", &Canvas::planeDistance);
        Plain(b, "overrideSorting", &Canvas::overrideSorting);
        Plain(b, "sortingLayerName", &Canvas::sortingLayerName);
        Plain(b, "sortingOrder", &Canvas::sortingOrder);
    }
    {
        auto b = reg.Register<CanvasScaler>("CanvasScaler");
        Enum(b, "uiScaleMode", &CanvasScaler::uiScaleMode,
             EnumNames<CanvasScaler::ScaleMode>{{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                                                {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize},
                                                {"ConstantPhysicalSize", CanvasScaler::ScaleMode::ConstantPhysicalSize}});
        Plain(b, "referenceResolution", &CanvasScaler::referenceResolution);
        Enum(b, "screenMatchMode", &CanvasScaler::screenMatchMode,
             EnumNames<CanvasScaler::ScreenMatchMode>{{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                                                      {"Expand", CanvasScaler::ScreenMatchMode::Expand},
                                                      {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});
        Plain(b, "matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
        Plain(b, "scaleFactor", &CanvasScaler::scaleFactor);
        Plain(b, "referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    }
    {
        auto b = reg.Register<GraphicRaycaster>("GraphicRaycaster");
        Plain(b, "ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
    }
    {
        auto b = reg.Register<Image>("Image");
        GraphicFields(b);
        // The sprite goes through SetSprite instead of being written to a member, which is why
        // Plain is not used. The material below follows the same pattern.
        b.Setter("sprite", [](Image& img, const json& v, FieldContext& ctx) {
            SpritePtr s;
            FieldTraits<SpritePtr>::Set(s, v, ctx, "sprite");
            img.SetSprite(s);
        });
        b.Setter("material", [](Image& img, const json& v, FieldContext& ctx) {
            MaterialPtr m;
            FieldTraits<MaterialPtr>::Set(m, v, ctx, "material");
            img.SetMaterial(m);
        });
        Enum(b, "type", &Image::type,
             EnumNames<ImageType>{{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Tiled", ImageType::Tiled}, {"Filled", ImageType::Filled}});
        Enum(b, "fillMethod", &Image::fillMethod,
             EnumNames<FillMethod>{{"Horizontal", FillMethod::Horizontal},
                                   {"Vertical", FillMethod::Vertical},
                                   {"Radial90", FillMethod::Radial90},
                                   {"Radial180", FillMethod::Radial180},
                                   {"Radial360", FillMethod::Radial360}});
        Plain(b, "fillOrigin", &Image::fillOrigin);
        Number(b, "fillAmount", &Image::SetFillAmount);
        Plain(b, "fillClockwise", &Image::fillClockwise);
        Plain(b, "fillCenter", &Image::fillCenter);
        Plain(b, "preserveAspect", &Image::preserveAspect);
        // Runs after the sprite is set, whatever the order of the fields.
        b.Setter("nativeSize", [](Image& img, const json& v, FieldContext& ctx) {
            if (!v.is_boolean()) {
                ctx.Error("field 'nativeSize': expected true or false");
                return;
            }
            // False asks for nothing; it does not undo a size set earlier.
            if (!v.get<bool>()) return;
            // The deferred call runs later, when the image may already be destroyed. The weak
            // handle then reads as null and the call does nothing, where a captured reference
            // would dangle.
            Weak<Image> w(&img);
            ctx.Defer([w] {
                if (Image* i = w.get()) i->SetNativeSize();
            });
        });
    }
    {
        auto b = reg.Register<RawImage>("RawImage");
        GraphicFields(b);
        Plain(b, "uvRect", &RawImage::uvRect);
    }
    {
        auto b = reg.Register<Text>("Text");
        GraphicFields(b);
        // Direct writes are enough for the text and its style, because the renderer rebuilds the
        // label's key when they change.
        Plain(b, "text", &Text::text);
        Plain(b, "font", &Text::font);
        Plain(b, "fontSize", &Text::fontSize);
        Enum(b, "fontStyle", &Text::fontStyle,
             EnumNames<FontStyle>{{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}, {"Italic", FontStyle::Italic}, {"BoldAndItalic", FontStyle::BoldAndItalic}});
        // Text has no bold member: bold() is worked out from fontStyle, so this field goes through
        // a method.
        b.Setter("bold", [](Text& t, const json& v, FieldContext& ctx) {
            if (!v.is_boolean()) {
                ctx.Error("field 'bold': expected true or false");
                return;
            }
            t.SetBold(v.get<bool>());
        });
        Enum(b, "alignment", &Text::alignment, kAnchors);
        Plain(b, "richText", &Text::richText);
        Enum(b, "horizontalOverflow", &Text::horizontalOverflow,
             EnumNames<HorizontalWrapMode>{{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
        Enum(b, "verticalOverflow", &Text::verticalOverflow,
             EnumNames<VerticalWrapMode>{{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
        Plain(b, "lineSpacing", &Text::lineSpacing);
        Plain(b, "resizeTextForBestFit", &Text::resizeTextForBestFit);
        Plain(b, "resizeTextMinSize", &Text::resizeTextMinSize);
        Plain(b, "resizeTextMaxSize", &Text::resizeTextMaxSize);
    }
    {
        auto b = reg.Register<Selectable>("Selectable");
        SelectableFields(b);
    }
    {
        // A template can set only the shared selectable fields of a button; onClick is connected
        // from code.
        auto b = reg.Register<Button>("Button");
        SelectableFields(b);
    }
    {
        auto b = reg.Register<Toggle>("Toggle");
        SelectableFields(b);
        Plain(b, "graphic", &Toggle::graphic);
        // Goes to pendingGroup, not to the toggle's real group, because joining means registering
        // with the group too. Toggle::OnEnable does that through SetGroup and then clears the
        // pending field.
        Plain(b, "group", &Toggle::pendingGroup);
        b.Setter("isOn", [](Toggle& t, const json& v, FieldContext& ctx) {
            if (!v.is_boolean()) {
                ctx.Error("field 'isOn': expected true or false");
                return;
            }
            // Writes the state alone: no signal is sent and no group is told. Awake and OnEnable
            // bring the checkmark into line afterwards. If two active toggles of one group are
            // both given true, each turns the others off as it joins, so the later one stays on.
            // Without this field a toggle starts on.
            t.SetInitialIsOn(v.get<bool>());
        });
    }
    {
        // A group lists no members here; the toggles name their group through their own "group"
        // field.
        auto b = reg.Register<ToggleGroup>("ToggleGroup");
        Plain(b, "allowSwitchOff", &ToggleGroup::allowSwitchOff);
    }
    {
        auto b = reg.Register<ScrollRect>("ScrollRect");
        // Written straight into the public fields. ScrollRect reads content through a Tracked
        // handle, which notices a new pointer the next time it is asked, so no setter call is
        // needed.
        Plain(b, "content", &ScrollRect::content);
        Plain(b, "viewport", &ScrollRect::viewport);
        Plain(b, "horizontal", &ScrollRect::horizontal);
        Plain(b, "vertical", &ScrollRect::vertical);
        Enum(b, "movementType", &ScrollRect::movementType,
             EnumNames<ScrollRect::MovementType>{{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                                 {"Elastic", ScrollRect::MovementType::Elastic},
                                                 {"Clamped", ScrollRect::MovementType::Clamped}});
        Plain(b, "elasticity", &ScrollRect::elasticity);
        Plain(b, "inertia", &ScrollRect::inertia);
        Plain(b, "decelerationRate", &ScrollRect::decelerationRate);
        Plain(b, "scrollSensitivity", &ScrollRect::scrollSensitivity);
    }
    // Registered without fields, so that templates can still add it by name.
    reg.Register<RectMask2D>("RectMask2D");
    {
        auto b = reg.Register<Mask>("Mask");
        Plain(b, "showMaskGraphic", &Mask::showMaskGraphic);
    }
    {
        auto b = reg.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
        HorizontalOrVerticalFields(b);
    }
    {
        auto b = reg.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
        HorizontalOrVerticalFields(b);
    }
    {
        auto b = reg.Register<GridLayoutGroup>("GridLayoutGroup");
        // The grid lists padding and childAlignment itself instead of calling
        // HorizontalOrVerticalFields, since it offers none of the childControl and
        // childForceExpand fields found there.
        b.Setter("padding", [](GridLayoutGroup& g, const json& v, FieldContext& ctx) { ReadPadding(g.padding, v, ctx); });
        Enum(b, "childAlignment", &LayoutGroup::childAlignment, kAnchors);
        Plain(b, "cellSize", &GridLayoutGroup::cellSize);
        Plain(b, "spacing", &GridLayoutGroup::spacing);
        Enum(b, "startCorner", &GridLayoutGroup::startCorner,
             EnumNames<GridLayoutGroup::Corner>{{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                                                {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                                                {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                                                {"LowerRight", GridLayoutGroup::Corner::LowerRight}});
        Enum(b, "startAxis", &GridLayoutGroup::startAxis,
             EnumNames<GridLayoutGroup::Axis>{{"Horizontal", GridLayoutGroup::Axis::Horizontal}, {"Vertical", GridLayoutGroup::Axis::Vertical}});
        Enum(b, "constraint", &GridLayoutGroup::constraint,
             EnumNames<GridLayoutGroup::Constraint>{{"Flexible", GridLayoutGroup::Constraint::Flexible},
                                                    {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                                                    {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}});
        Plain(b, "constraintCount", &GridLayoutGroup::constraintCount);
    }
    {
        auto b = reg.Register<ContentSizeFitter>("ContentSizeFitter");
        // One table serves both axes. Each Enum call copies it into its setter, so it may go out
        // of scope at the end of this block.
        EnumNames<ContentSizeFitter::FitMode> fits{{"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                                                   {"MinSize", ContentSizeFitter::FitMode::MinSize},
                                                   {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};
        Enum(b, "horizontalFit", &ContentSizeFitter::horizontalFit, fits);
        Enum(b, "verticalFit", &ContentSizeFitter::verticalFit, fits);
    }
    {
        auto b = reg.Register<LayoutElement>("LayoutElement");
        b.Setter("ignoreLayout", [](LayoutElement& e, const json& v, FieldContext& ctx) {
            // Starts from the current state, so if the reader leaves the variable unwritten on a
            // bad value, the element is set to what it already was.
            bool on = e.ignoreLayout();
            FieldTraits<bool>::Set(on, v, ctx, "ignoreLayout");
            e.SetIgnoreLayout(on);
        });
        Number(b, "minWidth", &LayoutElement::SetMinWidth);
        Number(b, "minHeight", &LayoutElement::SetMinHeight);
        Number(b, "preferredWidth", &LayoutElement::SetPreferredWidth);
        Number(b, "preferredHeight", &LayoutElement::SetPreferredHeight);
        Number(b, "flexibleWidth", &LayoutElement::SetFlexibleWidth);
        Number(b, "flexibleHeight", &LayoutElement::SetFlexibleHeight);
    }
    {
        auto b = reg.Register<CanvasGroup>("CanvasGroup");
        Number(b, "alpha", &CanvasGroup::SetAlpha);
        Plain(b, "interactable", &CanvasGroup::interactable);
        Plain(b, "blocksRaycasts", &CanvasGroup::blocksRaycasts);
        Plain(b, "ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
    {
        auto b = reg.Register<ParticleSystem>("ParticleSystem");
        Plain(b, "duration", &ParticleSystem::duration);
        Plain(b, "loop", &ParticleSystem::loop);
        Plain(b, "playOnAwake", &ParticleSystem::playOnAwake);
        Plain(b, "startDelay", &ParticleSystem::startDelay);
        Plain(b, "simulationSpeed", &ParticleSystem::simulationSpeed);
        // These two members belong to Renderer, a base of ParticleSystem; Plain accepts them
        // because it deduces the member's class separately.
        Plain(b, "sortingLayerName", &Renderer::sortingLayerName);
        Plain(b, "sortingOrder", &Renderer::sortingOrder);
        // Fills in the burst settings only; nothing is emitted from here.
        b.Setter("burst", [](ParticleSystem& p, const json& v, FieldContext& ctx) { ReadBurst(p.burst, v, ctx); });
    }
    {
        auto b = reg.Register<AudioSource>("AudioSource");
        b.Setter("clip", [](AudioSource& a, const json& v, FieldContext& ctx) {
            // An explicit null clears the clip and a string is passed on as a path. Anything else
            // is reported and leaves the clip as it was.
            if (v.is_null()) {
                a.clip = nullptr;
                return;
            }
            if (!v.is_string()) {
                ctx.Error("field 'clip': expected an asset path");
                return;
            }
            a.SetClipPath(v.get<std::string>());
        });
        b.Setter("loop", [](AudioSource& a, const json& v, FieldContext& ctx) {
            // Only a real JSON boolean will do: 1 and "true" are reported, and SetLoop is not
            // called. Mute below is just as strict.
            if (!v.is_boolean()) return ctx.Error("field 'loop': expected true or false");
            a.SetLoop(v.get<bool>());
        });
        b.Setter("mute", [](AudioSource& a, const json& v, FieldContext& ctx) {
            if (!v.is_boolean()) return ctx.Error("field 'mute': expected true or false");
            a.SetMute(v.get<bool>());
        });
        Number(b, "volume", &AudioSource::SetVolume);
        Number(b, "pitch", &AudioSource::SetPitch);
        Plain(b, "playOnAwake", &AudioSource::playOnAwake);
    }
    // Only the type name is registered: the trigger's signals are connected from code, and until
    // one has a listener HandlesEvent answers false.
    reg.Register<EventTrigger>("EventTrigger");
}

}  // namespace engine
