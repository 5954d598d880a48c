/*
 * Checks an orthographic camera: mapping between world, viewport and screen pixels, handling of
 * degenerate settings, and the choice and ordering of cameras. The screen size is static state
 * that feeds the pixel rectangle and the aspect, so the fixture resets it around each test.
 * Expected pixels are worked out by hand for one case, while the round trips check that each
 * mapping undoes its inverse. The last test follows the camera list as cameras are disabled,
 * deactivated and destroyed.
 */
#include "engine/render/Camera.h"
#include "engine/core/CoreFixture.h"
#include "engine/device/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Engine::Camera;
using Engine::Rect;
using Engine::SceneObject;
using Engine::Screen;
using Engine::Vector3;

class CameraTest : public CoreTest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::CoreTest::SetUp();
        Screen::Reset();
    }
    void TearDown() override {
        CoreTest::CoreTest::TearDown();
        Screen::Reset();
    }
    // Sets only a name and a position; all else keeps its default, including the orthographic size
    // of 5 that later figures rely on.
    static Camera* MakeCamera(const char* name, Vector3 position) {
        SceneObject* object = SceneObject::Create(name);
        object->transform()->position(position);
        return object->AddComponent<Camera>();
    }
};

void ExpectNear(Vector3 got, Vector3 expected, const char* what) {
    EXPECT_NEAR(got.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, expected.z, 1e-3f) << what;
}

TEST_F(CameraTest, MapsTheViewOntoItsViewportInScreenPixels) {
    Screen::SetResolution(1080, 1920);
    Camera* camera = MakeCamera("Play", {2.0f, -1.0f, -10.0f});
    camera->rect({0.1f, 0.2f, 0.5f, 0.6f});
    // The viewport is given in fractions of the screen: 0.1 x 1080 = 108, 0.2 x 1920 = 384, 0.5 x
    // 1080 = 540 and 0.6 x 1920 = 1152.
    EXPECT_EQ(camera->pixelRect(), (Rect{108.0f, 384.0f, 540.0f, 1152.0f}));
    EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 1152.0f);

    // The orthographic size is half the view's height, so half the width is that times the aspect:
    // 5 x 0.46875 = 2.34375.
    const float halfWidth = 5.0f * 540.0f / 1152.0f;
    // The centre lies half a viewport from its origin: 108 + 270 = 378 and 384 + 576 = 960. The
    // third value is the distance in front of the camera, 0 - (-10) = 10.
    ExpectNear(camera->WorldToScreenPoint({2.0f, -1.0f, 0.0f}), {378.0f, 960.0f, 10.0f}, "the view's centre");
    ExpectNear(camera->WorldToScreenPoint({2.0f + halfWidth, 4.0f, 0.0f}), {648.0f, 1536.0f, 10.0f},
               "the view's top-right corner");
    // x and y do not depend on depth in this projection, so a point behind the camera still lands
    // on the corner; only its z turns negative, -12 + 10 = -2.
    ExpectNear(camera->WorldToScreenPoint({2.0f - halfWidth, -6.0f, -12.0f}), {108.0f, 384.0f, -2.0f},
               "bottom-left, behind the camera");
    const Rect bounds = camera->worldBounds();
    EXPECT_NEAR(bounds.x, 2.0f - halfWidth, 1e-4f);
    EXPECT_NEAR(bounds.yMax(), 4.0f, 1e-4f);

    Screen::SetResolution(1920, 1080); // the aspect follows the screen
    EXPECT_FLOAT_EQ(camera->aspect(), 960.0f / 648.0f);
}

TEST_F(CameraTest, WorldAndScreenPointsRoundTripUnderAViewportAndRotation) {
    Screen::SetResolution(720, 1280);
    Camera* camera = MakeCamera("Play", {-3.0f, 1.5f, -10.0f});
    camera->rect({0.25f, 0.0f, 0.5f, 0.75f});
    camera->orthographicSize(6.32f);
    const std::vector<Vector3> points = {{0, 0, 0}, {1.25f, -2.5f, 0}, {-8, 7, 3}, {100, -40, 0}};
    // Rotation about z turns the view's axes against the world's, so a mapping that handled only
    // the offset would pass at 0 degrees and fail at the others.
    for (const float degrees : {0.0f, 30.0f, -135.0f}) {
        camera->transform()->rotation(Engine::Quaternion::Euler(0.0f, 0.0f, degrees));
        for (const Vector3& world : points) {
            const Vector3 screen = camera->WorldToScreenPoint(world);
            ExpectNear(camera->ScreenToWorldPoint(screen), world, "world -> screen -> world");
            ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world,
                       "via the viewport");
        }
    }
    camera->transform()->rotation(Engine::Quaternion::identity());
    const Vector3 touch{400.0f, 300.0f, 10.0f};
    ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(touch)), touch,
               "screen -> world -> screen");
}

TEST_F(CameraTest, RejectsDegenerateSettingsAndSurvivesAnEmptyViewport) {
    Camera* camera = MakeCamera("Play", {});
    camera->orthographicSize(0.0f);
    // Sizes of zero or less are ignored rather than clamped, so the default of 5 remains.
    camera->orthographicSize(-2.0f);
    EXPECT_EQ(camera->orthographicSize(), 5.0f);
    // The rectangle is cut to the unit square: x runs from 0.5 to 2.5 and keeps 0.5 to 1, y runs
    // from -0.5 to 0.5 and keeps 0 to 0.5.
    camera->rect({0.5f, -0.5f, 2.0f, 1.0f});
    EXPECT_EQ(camera->rect(), (Rect{0.5f, 0.0f, 0.5f, 0.5f}));
    // With no width or height the aspect would be 0 / 0; it answers 1 instead, and the inverse
    // mapping must stay finite too.
    camera->rect({0.3f, 0.3f, 0.0f, 0.0f});
    EXPECT_EQ(camera->aspect(), 1.0f);
    const Vector3 world = camera->ScreenToWorldPoint({10.0f, 10.0f, 0.0f});
    EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCandidateAndAllCamerasSortByDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* ui = MakeCamera("UI", {});
    ui->mainCandidate(false);
    ui->depth(10.0f);
    Camera* play = MakeCamera("Play", {});
    Camera* spare = MakeCamera("Spare", {});
    spare->depth(-1.0f);
    // Depth plays no part in this choice: the spare has the lower depth, but play was enabled
    // first.
    EXPECT_EQ(Camera::main(), play);

    play->enabled(false);
    EXPECT_EQ(Camera::main(), spare);
    play->enabled(true); // enabled again: now after the spare
    EXPECT_EQ(Camera::main(), spare);
    spare->sceneObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), play);

    std::vector<Camera*> all;
    spare->sceneObject()->SetActive(true);
    Camera::GetAllCameras(all);
    // Ascending depth gives spare at -1, play at 0 and ui at 10. The ui camera is listed even
    // though it is no candidate for main.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], spare);
    EXPECT_EQ(all[1], play);
    EXPECT_EQ(all[2], ui);

    Engine::Destroy(spare->sceneObject());
    Engine::Runtime::Step(); // torn down at the end of the frame
    EXPECT_EQ(Camera::main(), play);
    // The vector still holds three entries here; a result of two shows that the call replaces the
    // contents instead of appending.
    Camera::GetAllCameras(all);
    EXPECT_EQ(all.size(), 2u);
}

} // namespace
