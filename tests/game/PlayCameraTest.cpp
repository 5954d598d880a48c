// The play camera's placement per orientation and the panels shown per orientation.
#include "game/screens/PlayCamera.h"
#include "game/screens/UIScreenRotateActivator.h"

#include "framework/ui/UIEventManager.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

using Engine::ScreenOrientation;
using Zibber::CameraSetting;

class PlayCameraTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::Screen::Reset();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        Engine::Screen::Reset();
    }
};

// Portrait and landscape left apply their settings (the first at once, from the immediate call);
// any other value changes nothing; a setting without a camera does nothing.
TEST_F(PlayCameraTest, EachOrientationAppliesItsSetting) {
    Engine::SceneObject* object = Engine::SceneObject::Create("PlayCamera");
    auto* camera = object->AddComponent<Engine::Camera>();
    object->SetActive(false);
    auto* placement = object->AddComponent<Zibber::PlayCamera>();
    placement->m_camSetPortrait = CameraSetting{{0.0f, -1.0f, -10.0f}, 5.0f};
    placement->m_camSetLandscape = CameraSetting{{2.0f, 0.0f, -10.0f}, 7.5f};
    object->SetActive(true);
    ASSERT_EQ(placement->m_camera.Get(), camera) << "the camera on its own object";
    Tolvan::UIEventManager::onScreenOrientation().value(ScreenOrientation::PORTRAIT);
    Engine::Runtime::Step();
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.0f);
    EXPECT_EQ(camera->transform()->position(), (Engine::Vector3{0.0f, -1.0f, -10.0f}));

    struct Case {
        ScreenOrientation orientation;
        float size;
    };
    const Case cases[] = {{ScreenOrientation::LANDSCAPE_LEFT, 7.5f},
                          {ScreenOrientation::UNKNOWN, 7.5f},
                          {ScreenOrientation::LANDSCAPE_RIGHT, 7.5f}, // unfolded: not its value
                          {ScreenOrientation::PORTRAIT, 5.0f},
                          {ScreenOrientation::PORTRAIT_UPSIDE_DOWN, 5.0f}};
    for (const Case& c : cases) {
        Tolvan::UIEventManager::onScreenOrientation().value(c.orientation);
        EXPECT_FLOAT_EQ(camera->orthographicSize(), c.size) << static_cast<int>(c.orientation);
    }
    CameraSetting{{9.0f, 9.0f, 9.0f}, 1.0f}.ApplySetting(nullptr); // nothing to move
}

// Each panel of a pair shows only in its orientation, from the first frame on.
TEST_F(PlayCameraTest, RotateActivatorsShowOnePanelOfAPair) {
    Tolvan::UIEventManager::onScreenOrientation().value(ScreenOrientation::PORTRAIT);
    auto make = [](ScreenOrientation shown) {
        Engine::SceneObject* object = Engine::SceneObject::Create("Panel");
        object->AddComponent<Zibber::UIScreenRotateActivator>()->m_eActiveOrientation = shown;
        return object;
    };
    Engine::SceneObject* portrait = make(ScreenOrientation::PORTRAIT);
    Engine::SceneObject* landscape = make(ScreenOrientation::LANDSCAPE_LEFT);
    Engine::Runtime::Step();
    EXPECT_TRUE(portrait->activeSelf());
    EXPECT_FALSE(landscape->activeSelf());
    Tolvan::UIEventManager::onScreenOrientation().value(ScreenOrientation::LANDSCAPE_LEFT);
    EXPECT_FALSE(portrait->activeSelf());
    EXPECT_TRUE(landscape->activeSelf());
}

} // namespace
