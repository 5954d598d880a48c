/*
 * Drives UIEventManager with simulated screen changes and back-key presses and checks what reaches
 * its static events. Each case puts the manager on a "Canvas" object itself, since the events
 * carry nothing of interest without one. Screen state is set first, and then a frame step or a
 * dimensions-change message makes the manager look at it. The back-key cases also build focus
 * objects, which take the key ahead of the manager's escape event. Screen is static state, so the
 * fixture resets it on both sides of a case.
 */
#include "BackKey.h"
#include "support/WorldFixture.h"

#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"
#include "framework/ui/UIEventManager.h"
#include "framework/ui/UIFocusObject.h"

#include <string>
#include <vector>

namespace {

using Engine::Runtime;
using Engine::SceneObject;
using Engine::ScreenOrientation;
using Tolvan::UIEventManager;
using Tolvan::UIFocusObject;

class ScreenEvents : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::Screen::Reset();
        Engine::Screen::SetResolution(720, 1280);
        Engine::Screen::SetOrientation(ScreenOrientation::PORTRAIT);
    }
    void TearDown() override {
        Engine::Screen::Reset();
        WorldFixture::TearDown();
    }

    static void PressBack() { UITest::PressBack(); }
};

TEST_F(ScreenEvents, PublishesFoldedOrientationAndSizeOnlyOnChange) {
    std::vector<ScreenOrientation> orientations;
    std::vector<Engine::Vector2> sizes;
    Tolvan::EventEx::On<ScreenOrientation> onOrientation(
        [&orientations](ScreenOrientation o) { orientations.push_back(o); });
    Tolvan::EventEx::On<Engine::Vector2> onSize([&sizes](Engine::Vector2 s) { sizes.push_back(s); });
    // The listeners are in place before the manager exists, so its first publication during the
    // step below is caught.
    UIEventManager::onScreenOrientation().AddObserver(onOrientation, false);
    UIEventManager::onScreenResolution().AddObserver(onSize, false);

    SceneObject::Create("Canvas")->AddComponent<UIEventManager>();
    Runtime::Step();
    EXPECT_EQ(orientations, (std::vector<ScreenOrientation>{ScreenOrientation::PORTRAIT}));
    EXPECT_EQ(sizes, (std::vector<Engine::Vector2>{{720.0f, 1280.0f}}));

    // Size and orientation are both set before the message goes out, so a single look at the
    // screen finds both new.
    Engine::Screen::SetResolution(1280, 720);
    Engine::Screen::SetOrientation(ScreenOrientation::LANDSCAPE_RIGHT);
    Runtime::SendRectTransformDimensionsChange();
    EXPECT_EQ(orientations.back(), ScreenOrientation::LANDSCAPE_LEFT) << "landscape right is published as left";
    EXPECT_EQ(sizes.back(), Engine::Vector2(1280.0f, 720.0f));

    // The right-hand landscape was already published as LANDSCAPE_LEFT, so turning to the real one
    // at the same size changes neither value. Adding up both lists catches a stray entry in
    // either.
    const auto heard = orientations.size() + sizes.size();
    Engine::Screen::SetOrientation(ScreenOrientation::LANDSCAPE_LEFT);
    Runtime::SendRectTransformDimensionsChange();
    EXPECT_EQ(orientations.size() + sizes.size(), heard) << "nothing new to publish";

    Engine::Screen::SetResolution(720, 1280);
    Engine::Screen::SetOrientation(ScreenOrientation::PORTRAIT_UPSIDE_DOWN);
    Runtime::SendRectTransformDimensionsChange();
    EXPECT_EQ(orientations.back(), ScreenOrientation::PORTRAIT);
}

TEST_F(ScreenEvents, StartAppliesTheFullScreenFlag) {
    auto* manager = SceneObject::Create("Canvas")->AddComponent<UIEventManager>();
    manager->m_bFullScreen = false;
    // Flag and screen start out opposite, so the false read back shows that the first frame
    // applied the flag.
    Engine::Screen::fullScreen(true);
    Runtime::Step();
    EXPECT_FALSE(Engine::Screen::fullScreen());
}

TEST_F(ScreenEvents, BackKeyGoesToTheMostRecentFocusObjectWithAList) {
    SceneObject::Create("Canvas")->AddComponent<UIEventManager>();
    std::vector<std::string> heard;
    Tolvan::EventEx::On<> escape([&heard] { heard.push_back("escape"); });
    UIEventManager::onInputEscape().Add(escape);

    PressBack();
    EXPECT_EQ(heard, (std::vector<std::string>{"escape"})) << "no focus object: the escape event";

    auto* earlier = SceneObject::Create("Earlier")->AddComponent<UIFocusObject>();
    earlier->AddOnEscape(Tolvan::EventEx::On<>([&heard] { heard.push_back("earlier"); }));
    auto* later = SceneObject::Create("Later")->AddComponent<UIFocusObject>();
    later->AddOnEscape(Tolvan::EventEx::On<>([&heard] { heard.push_back("later"); }));
    SceneObject::Create("NoList")->AddComponent<UIFocusObject>(); // front of the chain, but no list

    heard.clear();
    PressBack();
    EXPECT_EQ(heard, (std::vector<std::string>{"later"}));

    // Disabling takes the object out of the running although it still has its list. "NoList" is
    // passed over again, and the key falls to the next older object that has one.
    later->enabled(false);
    heard.clear();
    PressBack();
    EXPECT_EQ(heard, (std::vector<std::string>{"earlier"}));
}

TEST_F(ScreenEvents, AnEmptyActionListStillSwallowsTheBackKey) {
    SceneObject::Create("Canvas")->AddComponent<UIEventManager>();
    int escapes = 0;
    Tolvan::EventEx::On<> escape([&escapes] { ++escapes; });
    UIEventManager::onInputEscape().Add(escape);
    auto* focus = SceneObject::Create("Popup")->AddComponent<UIFocusObject>();
    // This gives the object a list with no entries, unlike "NoList" in the case above, which has
    // no list. The object takes the key, runs nothing, and the escape event is not raised.
    focus->onEscapeKey.emplace();

    PressBack();
    EXPECT_EQ(escapes, 0);
    EXPECT_EQ(UIFocusObject::GetFocusedObject(), focus);

    Engine::Destroy(focus->sceneObject());
    Runtime::Step();
    EXPECT_EQ(UIFocusObject::GetFocusedObject(), nullptr);
    PressBack();
    EXPECT_EQ(escapes, 1);
}

} // namespace
