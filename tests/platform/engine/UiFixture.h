/*
 * Gives engine tests a fresh engine and one root canvas, with helpers that build rectangles and
 * drive the pointer. Tests place boxes under the root, then tap, move or scroll at canvas points.
 * A gesture is turned into a screen position, queued on the engine's input and handled when the
 * engine steps a frame. The raw pointers are set in SetUp, so the helpers work only between SetUp
 * and TearDown.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Ui.h"

// A portrait 1080 x 1920 screen with one scaled root canvas, and pointer helpers in canvas units.
class UiTest : public ::testing::Test {
public:
    // The engine comes first because the screen size and the objects made below belong to its run.
    // A derived fixture that overrides this must call it before using any helper.
    void SetUp() override {
        eng = std::make_unique<engine::Engine>();
        eng->screen().width = 1080;
        eng->screen().height = 1920;
        root = engine::GameObject::Create("UIRoot");
        canvas = root->AddComponent<engine::Canvas>();
        scaler = root->AddComponent<engine::CanvasScaler>();
        events = &engine::EventSystem::Current();
    }
    // The sorting layers are static and outlive the engine, so they are reset here to keep one
    // test's layers out of the next.
    void TearDown() override {
        eng.reset();
        engine::SortingLayers::Reset();
    }

    // An object whose rect is (x, y, w, h) in its parent's rect, measured from the parent's bottom-left.
    engine::GameObject* Box(const std::string& name, engine::GameObject* parent, float x, float y, float w, float h) {
        auto* go = engine::GameObject::Create(name, parent ? parent : root);
        auto* rt = go->transform();
        // With both anchors and the pivot in the bottom-left corner, the anchored position is the
        // box's own corner and the size delta its whole size. Box("A", root, 10, 20, 100, 50)
        // covers x 10 to 110 and y 20 to 70.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({x, y});
        rt->SetSizeDelta({w, h});
        return go;
    }
    engine::Image* ImageBox(const std::string& name, engine::GameObject* parent, float x, float y, float w, float h) {
        return Box(name, parent, x, y, w, h)->AddComponent<engine::Image>();
    }
    // Stretched over the whole parent.
    engine::GameObject* Fill(const std::string& name, engine::GameObject* parent) {
        auto* go = engine::GameObject::Create(name, parent ? parent : root);
        go->transform()->SetAnchors({0, 0}, {1, 1});
        // Between stretched anchors the size delta is added to the parent's size, so zero makes
        // the two equal.
        go->transform()->SetSizeDelta({0, 0});
        return go;
    }

    // Only queues the event; nothing reacts until the engine steps, which the callers below do.
    void Queue(engine::PointerPhase phase, float x, float y) {
        engine::PointerEvent e;
        e.phase = phase;
        e.screenPos = engine::CanvasToScreen({x, y});
        eng->input().QueuePointer(e);
    }
    void Down(float x, float y) { Queue(engine::PointerPhase::Down, x, y); eng->Step(1.0 / 60); }
    void Move(float x, float y) { Queue(engine::PointerPhase::Move, x, y); eng->Step(1.0 / 60); }
    void Up(float x, float y) { Queue(engine::PointerPhase::Up, x, y); eng->Step(1.0 / 60); }
    // Press and release each step a frame of their own, so a tap takes two frames.
    void Tap(float x, float y) { Down(x, y); Up(x, y); }
    void Wheel(float x, float y, float notches) {
        engine::PointerEvent e;
        e.phase = engine::PointerPhase::Scroll;
        e.screenPos = engine::CanvasToScreen({x, y});
        e.scrollDelta = {0, notches};
        eng->input().QueuePointer(e);
        eng->Step(1.0 / 60);
    }

    // Name of the topmost object hit at a canvas point, "" for none.
    std::string TopName(float x, float y) {
        // Takes the canvas point as it is, unlike the pointer helpers, which convert to screen
        // position first.
        auto hits = events->RaycastAll({x, y});
        return hits.empty() ? std::string() : hits.front().gameObject->name();
    }

    std::unique_ptr<engine::Engine> eng;
    engine::GameObject* root = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::CanvasScaler* scaler = nullptr;
    engine::EventSystem* events = nullptr;
};
