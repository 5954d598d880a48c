#include "UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask2D.h"

#include <vector>

namespace UiTest {
namespace {

using Log = std::vector<std::string>;

// Records every pointer event it gets as "<name>:<event>".
class PointerProbe : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    PointerProbe(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    void OnPointerEnter(PointerEventData&) override { m_log.push_back(m_name + ":enter"); }
    void OnPointerExit(PointerEventData&) override { m_log.push_back(m_name + ":exit"); }
    void OnPointerDown(PointerEventData& e) override {
        m_log.push_back(m_name + ":down");
        last = e;
    }
    void OnPointerUp(PointerEventData&) override { m_log.push_back(m_name + ":up"); }
    void OnPointerClick(PointerEventData&) override { m_log.push_back(m_name + ":click"); }
    PointerEventData last;

protected:
    std::string m_name;
    Log& m_log;
};

// Also takes drags, recording the pointer's position at each.
class DragProbe : public PointerProbe, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    using PointerProbe::PointerProbe;
    void OnBeginDrag(PointerEventData& e) override { Record("begin", e); }
    void OnDrag(PointerEventData& e) override { Record("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Record("end", e); }

private:
    void Record(const char* what, const PointerEventData& e) {
        m_log.push_back(m_name + ":" + what + "@" + std::to_string(static_cast<int>(e.position.y)));
    }
};

// Two probed images side by side: "a" around (340, 960) and "b" around (740, 960).
class TwoTargetTest : public UiTest {
protected:
    static void MakeTwoTargets(Log& log) {
        Canvas* canvas = MakeCanvas();
        for (const auto& [name, x] : {std::pair<const char*, float>{"a", -200.0f}, {"b", 200.0f}})
            MakeImage(canvas, name, {x, 0.0f}, {100.0f, 100.0f})
                ->sceneObject()
                ->AddComponent<PointerProbe>(name, log);
    }
};

TEST_F(UiTest, EventsGoToTheTopmostTargetAndUpToItsHandler) {
    Log log;
    Canvas* low = MakeCanvas();
    low->sortingOrder(5);
    Canvas* high = MakeCanvas();
    high->sortingOrder(1);
    // Sorting order beats creation: the later canvas draws below.
    Image* under = MakeImage(high, "Under", {0.0f, 0.0f}, {400.0f, 400.0f});
    under->sceneObject()->AddComponent<PointerProbe>("under", log);
    Image* panel = MakeImage(low, "Panel", {0.0f, 0.0f}, {300.0f, 300.0f});
    panel->sceneObject()->AddComponent<PointerProbe>("panel", log);
    // A child graphic without handlers passes its events up to the panel.
    MakeImage(panel, "Icon", {0.0f, 0.0f}, {50.0f, 50.0f});
    // A later sibling covers the icon, but takes no hits.
    Image* glass = MakeImage(panel, "Glass", {0.0f, 0.0f}, {300.0f, 300.0f});
    glass->raycastTarget(false);

    RaycastResult hit;
    ASSERT_TRUE(EventSystem::Raycast({540.0f, 960.0f}, hit));
    EXPECT_EQ(hit.object.Get()->name(), "Icon");
    ASSERT_TRUE(EventSystem::Raycast({540.0f + 180.0f, 960.0f}, hit)); // outside the panel, inside Under
    EXPECT_EQ(hit.object.Get()->name(), "Under");
    EXPECT_FALSE(EventSystem::Raycast({10.0f, 10.0f}, hit));

    Down({540.0f, 960.0f});
    Up({540.0f, 960.0f});
    EXPECT_EQ(log, (Log{"panel:enter", "panel:down", "panel:up", "panel:click", "panel:exit"}));
}

TEST_F(UiTest, AMaskClipsHitsToItsRectangle) {
    Canvas* canvas = MakeCanvas();
    Image* view = MakeImage(canvas, "View", {0.0f, 0.0f}, {200.0f, 200.0f});
    view->sceneObject()->AddComponent<RectMask2D>();
    view->raycastTarget(false);
    MakeImage(view, "Row", {0.0f, 100.0f}, {200.0f, 200.0f}); // half above the view
    RaycastResult hit;
    EXPECT_TRUE(EventSystem::Raycast({540.0f, 960.0f + 80.0f}, hit));
    EXPECT_FALSE(EventSystem::Raycast({540.0f, 960.0f + 150.0f}, hit)) << "the clipped half takes no hits";
}

TEST_F(TwoTargetTest, ClickNeedsThePressToEndOnTheSameObject) {
    Log log;
    MakeTwoTargets(log);

    Down({340.0f, 960.0f});
    Move({740.0f, 960.0f}); // no drag handler: the press stays with A
    Up({740.0f, 960.0f});
    EXPECT_EQ(log, (Log{"a:enter", "a:down", "a:exit", "b:enter", "a:up", "b:exit"}));
}

TEST_F(UiTest, AFullDragSequenceHandsThePressToTheDragTarget) {
    Log log;
    Canvas* canvas = MakeCanvas();
    Image* list = MakeImage(canvas, "List", {0.0f, 0.0f}, {600.0f, 600.0f});
    list->sceneObject()->AddComponent<DragProbe>("list", log);
    Image* item = MakeImage(list, "Item", {0.0f, 0.0f}, {200.0f, 100.0f});
    auto* probe = item->sceneObject()->AddComponent<PointerProbe>("item", log);

    Down({540.0f, 960.0f});
    EXPECT_EQ(probe->last.pressPosition, (Vector2{540.0f, 960.0f}));
    EXPECT_FALSE(probe->last.pressEventCamera) << "an overlay press has no camera";
    Move({540.0f, 965.0f}); // under the 10-pixel threshold: no drag yet
    Move({540.0f, 990.0f});
    Move({540.0f, 1100.0f}); // off the item, still dragging the list
    Up({540.0f, 1120.0f});
    // Within a frame the hover moves before the drag step.
    EXPECT_EQ(log, (Log{"item:enter", "list:enter", "item:down", "list:begin@990", "item:up", "list:drag@990",
                        "item:exit", "list:drag@1100", "list:end@1120", "list:exit"}));
}

// A quick tap from one control to the next can put a release and the next press in one frame:
// whatever the order within the frame, every down is matched by its up before the next down.
TEST_F(TwoTargetTest, AReleaseAndAPressInOneFrameKeepEachDownMatchedByItsUp) {
    Log log;
    MakeTwoTargets(log);
    const Vector2 a{340.0f, 960.0f};
    const Vector2 b{740.0f, 960.0f};
    auto downsAndUps = [&log] {
        Log kept;
        for (const std::string& entry : log)
            if (entry.find(":down") != std::string::npos || entry.find(":up") != std::string::npos)
                kept.push_back(entry);
        return kept;
    };

    // The mouse: held on A, then up on A and down on B before the next frame; then up on B.
    InputFeed::MouseButtonDown(0, a);
    Runtime::Step();
    InputFeed::MouseButtonUp(0, a);
    InputFeed::MouseButtonDown(0, b);
    Runtime::Step();
    InputFeed::MouseButtonUp(0, b);
    Runtime::Step();
    EXPECT_EQ(downsAndUps(), (Log{"a:down", "a:up", "b:down", "b:up"}));
    // A whole click within one frame is a down, then its up.
    log.clear();
    InputFeed::MouseButtonDown(0, a);
    InputFeed::MouseButtonUp(0, a);
    Runtime::Step();
    EXPECT_EQ(downsAndUps(), (Log{"a:down", "a:up"}));

    // One finger: a tap on A and the landing on B in the same frame, then B lifts.
    log.clear();
    InputFeed::TouchDown(3, a);
    InputFeed::TouchUp(3, a);
    InputFeed::TouchDown(3, b);
    Runtime::Step();
    Runtime::Step();
    Up(b, 3);
    EXPECT_EQ(downsAndUps(), (Log{"a:down", "a:up", "b:down", "b:up"}));
    // The finger that lifts from A as it lands on B keeps the same order.
    log.clear();
    Down(a, 3);
    InputFeed::TouchUp(3, a);
    InputFeed::TouchDown(3, b);
    Runtime::Step();
    Up(b, 3);
    EXPECT_EQ(downsAndUps(), (Log{"a:down", "a:up", "b:down", "b:up"}));
    EXPECT_TRUE(events->pointers().empty() ||
                (events->pointers().size() == 1 &&
                 events->pointers().begin()->first == PointerEventData::MousePointerId));
}

TEST_F(UiTest, APressOnACameraCanvasCarriesItsCamera) {
    SceneObject* eye = SceneObject::Create("UiCamera");
    eye->transform()->position({0.0f, 0.0f, -10.0f});
    auto* camera = eye->AddComponent<Camera>();
    Canvas* canvas = MakeCanvas();
    canvas->renderMode(RenderMode::ScreenSpaceCamera);
    canvas->worldCamera(camera);
    Log log;
    auto* probe = MakeImage(canvas, "Pad", {0.0f, 0.0f}, {200.0f, 200.0f})
                      ->sceneObject()
                      ->AddComponent<PointerProbe>("pad", log);
    Down({560.0f, 940.0f});
    EXPECT_EQ(log, (Log{"pad:enter", "pad:down"}));
    EXPECT_EQ(probe->last.pressEventCamera.Get(), camera);
    Up({560.0f, 940.0f});

    // A canvas nested in it is seen through the same camera, whatever its own mode.
    RectTransform* popup = MakeRect(canvas, "Popup", {0.5f, 0.5f}, {-300.0f, 0.0f}, {200.0f, 200.0f});
    auto* nested = popup->sceneObject()->AddComponent<Canvas>();
    nested->sortingOrder(10);
    MakeImage(popup, "Ok", {0.0f, 0.0f}, {100.0f, 100.0f})
        ->sceneObject()
        ->AddComponent<PointerProbe>("ok", log);
    log.clear();
    Down({240.0f, 960.0f});
    EXPECT_EQ(log, (Log{"ok:enter", "ok:down"}));
    EXPECT_EQ(nested->eventCamera(), camera);
}

TEST_F(UiTest, HoverMovesBetweenSiblingsWithoutLeavingTheirParent) {
    Log log;
    Canvas* canvas = MakeCanvas();
    Image* bar = MakeImage(canvas, "Bar", {0.0f, 0.0f}, {800.0f, 200.0f});
    bar->sceneObject()->AddComponent<PointerProbe>("bar", log);
    MakeImage(bar, "L", {-200.0f, 0.0f}, {100.0f, 100.0f})
        ->sceneObject()
        ->AddComponent<PointerProbe>("l", log);
    MakeImage(bar, "R", {200.0f, 0.0f}, {100.0f, 100.0f})
        ->sceneObject()
        ->AddComponent<PointerProbe>("r", log);
    InputFeed::MouseMove({340.0f, 960.0f});
    Runtime::Step();
    InputFeed::MouseMove({740.0f, 960.0f});
    Runtime::Step();
    InputFeed::MouseMove({10.0f, 10.0f});
    Runtime::Step();
    EXPECT_EQ(log, (Log{"l:enter", "bar:enter", "l:exit", "r:enter", "r:exit", "bar:exit"}));
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(UiTest, AnObjectDestroyedWhilePressedGetsNoFurtherCalls) {
    Log log;
    Canvas* canvas = MakeCanvas();
    Image* frame = MakeImage(canvas, "Frame", {0.0f, 0.0f}, {400.0f, 400.0f});
    frame->sceneObject()->AddComponent<PointerProbe>("frame", log);
    Image* target = MakeImage(frame, "Target", {0.0f, 0.0f}, {200.0f, 200.0f});
    target->sceneObject()->AddComponent<PointerProbe>("t", log);
    Down({540.0f, 960.0f});
    Destroy(target->sceneObject());
    Runtime::Step(); // torn down at the end of this frame
    Up({540.0f, 960.0f});
    // The frame still hears the lifted finger leave.
    EXPECT_EQ(log, (Log{"t:enter", "frame:enter", "t:down", "frame:exit"}));
}

TEST_F(UiTest, AHandlerMaySwitchTheEventSystemOffAndDestroyWhatIsHovered) {
    Log log;
    Canvas* canvas = MakeCanvas();
    Image* panel = MakeImage(canvas, "Panel", {0.0f, 0.0f}, {400.0f, 400.0f});
    panel->sceneObject()->AddComponent<PointerProbe>("panel", log);
    Image* close = MakeImage(panel, "Close", {0.0f, 0.0f}, {100.0f, 100.0f});
    close->sceneObject()->AddComponent<PointerProbe>("close", log);
    auto* button = close->sceneObject()->AddComponent<Button>();
    button->onClick().AddListener([&] {
        Destroy(close->sceneObject());
        events->sceneObject()->SetActive(false); // mid-dispatch
    });
    InputFeed::TouchDown(1, {540.0f, 960.0f});
    Runtime::Step();
    InputFeed::TouchDown(2, {545.0f, 960.0f}); // a second finger that must not be walked after the stop
    InputFeed::TouchUp(1, {540.0f, 960.0f});
    Runtime::Step();
    EXPECT_EQ(EventSystem::current(), nullptr);
    InputFeed::TouchUp(2, {545.0f, 960.0f}); // lifts unseen
    Runtime::Step();
    events->sceneObject()->SetActive(true);
    InputFeed::MouseMove({10.0f, 10.0f}); // the mouse arrives, over nothing
    Runtime::Step();
    InputFeed::MouseMove({540.0f, 960.0f}); // where the destroyed button was
    Runtime::Step();
    InputFeed::MouseMove({10.0f, 10.0f});
    Runtime::Step();
    // The lifted finger leaves before the dispatch stops; the second finger is never walked.
    EXPECT_EQ(log, (Log{"close:enter", "panel:enter", "close:down", "close:up", "close:click", "close:exit",
                        "panel:exit", "panel:enter", "panel:exit"}));
}

TEST_F(UiTest, ButtonsClickAndTintByState) {
    Canvas* canvas = MakeCanvas();
    Image* face = MakeImage(canvas, "Start", {0.0f, 0.0f}, {300.0f, 120.0f});
    auto* button = face->sceneObject()->AddComponent<Button>();
    ColorBlock colors;
    colors.normalColor = Color::white();
    colors.highlightedColor = Color{0.9f, 0.9f, 0.9f, 1.0f};
    colors.pressedColor = Color{0.5f, 0.5f, 0.5f, 1.0f};
    colors.selectedColor = Color{0.8f, 0.8f, 1.0f, 1.0f};
    colors.colorMultiplier = 1.0f;
    colors.fadeDuration = 0.0f;
    button->colors(colors);
    int clicks = 0;
    const ListenerId id = button->onClick().AddListener([&] { ++clicks; });

    Down({540.0f, 960.0f});
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(face->tintColor(), colors.pressedColor);
    Up({540.0f, 960.0f});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Selected) << "a press selects the button";
    EXPECT_EQ(events->currentSelectedGameObject(), face->sceneObject());

    button->interactable(false);
    EXPECT_EQ(face->tintColor(), colors.disabledColor);
    Down({540.0f, 960.0f});
    Up({540.0f, 960.0f});
    EXPECT_EQ(clicks, 1) << "a disabled button does not click";

    button->interactable(true);
    button->onClick().RemoveListener(id);
    Down({540.0f, 960.0f});
    Up({540.0f, 960.0f});
    EXPECT_EQ(clicks, 1);

    // A fade passes through the colours between the two states.
    colors.fadeDuration = 1.0f;
    colors.colorMultiplier = 2.0f;
    button->colors(colors);
    const Color start = face->tintColor();
    for (int frame = 0; frame < 30; ++frame) // half a second at the built-in 60 frames per second
        Runtime::Step();
    const Color mid = face->tintColor();
    EXPECT_GT(mid.r, start.r);
    EXPECT_LT(mid.r, 2.0f * colors.selectedColor.r);
}

TEST_F(UiTest, EventTriggerEntriesGetTheirKindWithTheData) {
    Canvas* canvas = MakeCanvas();
    Image* area = MakeImage(canvas, "Area", {0.0f, 0.0f}, {400.0f, 400.0f});
    auto* trigger = area->sceneObject()->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    trigger->Add(EventTriggerType::PointerDown, [&](BaseEventData& data) {
        auto& pointer = dynamic_cast<PointerEventData&>(data);
        seen.push_back("down@" + std::to_string(static_cast<int>(pointer.position.x)));
    });
    trigger->Add(EventTriggerType::Drag, [&](BaseEventData&) { seen.push_back("drag"); });
    trigger->Add(EventTriggerType::PointerUp, [&](BaseEventData&) {
        seen.push_back("up");
        trigger->triggers().clear(); // entries may change while they are called
    });
    Down({600.0f, 960.0f});
    Move({600.0f, 1000.0f});
    Up({600.0f, 1000.0f});
    Down({600.0f, 960.0f});
    EXPECT_EQ(seen, (std::vector<std::string>{"down@600", "drag", "up"}));
}

} // namespace
} // namespace UiTest
