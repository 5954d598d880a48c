#pragma once
// A fresh world with a portrait 1080 x 1920 screen, an event system, and builders for UI
// objects; pointer helpers that feed touches and run one frame each.

#include "engine/core/CoreFixture.h"
#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"

#include <gtest/gtest.h>

#include <string>

namespace UiTest {

using namespace Engine;
using namespace Engine::UI;

class UiTest : public CoreTest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::CoreTest::SetUp();
        Screen::Reset();
        Screen::SetResolution(1080, 1920);
        InputFeed::Reset();
        TextMeasurer::Install(nullptr);
        events = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    void TearDown() override {
        CoreTest::CoreTest::TearDown();
        InputFeed::Reset();
        Screen::Reset();
    }

    // An overlay canvas whose scaler makes `reference` fill the screen, matching `match`.
    static Canvas* MakeCanvas(Vector2 reference = {1080.0f, 1920.0f}, float match = 0.0f) {
        SceneObject* object = CreateUIObject("Canvas");
        auto* scaler = object->AddComponent<CanvasScaler>();
        scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->referenceResolution(reference);
        scaler->matchWidthOrHeight(match);
        return object->AddComponent<Canvas>();
    }

    // A UI object under `parent` with fixed anchors at `anchor` (pivot centred by default).
    static RectTransform* MakeRect(Component* parent, const std::string& name, Vector2 anchor,
                                   Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        SceneObject* object = CreateUIObject(name, parent->transform());
        auto* rect = object->GetComponent<RectTransform>();
        rect->anchorMin(anchor);
        rect->anchorMax(anchor);
        rect->pivot(pivot);
        rect->anchoredPosition(position);
        rect->sizeDelta(size);
        return rect;
    }

    // A centred image of `size` at `position` from its parent's centre.
    static Image* MakeImage(Component* parent, const std::string& name, Vector2 position, Vector2 size) {
        RectTransform* rect = MakeRect(parent, name, {0.5f, 0.5f}, position, size);
        return rect->sceneObject()->AddComponent<Image>();
    }

    static void Down(Vector2 p, int finger = 0) {
        InputFeed::TouchDown(finger, p);
        Runtime::Step();
    }
    static void Move(Vector2 p, int finger = 0) {
        InputFeed::TouchMove(finger, p);
        Runtime::Step();
    }
    // Lifts the finger and runs the frame that reports the end.
    static void Up(Vector2 p, int finger = 0) {
        InputFeed::TouchUp(finger, p);
        Runtime::Step();
    }

    EventSystem* events = nullptr;
};

} // namespace UiTest
