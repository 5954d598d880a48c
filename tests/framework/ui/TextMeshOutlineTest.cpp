/*
 * Checks what text meshes and their outlines put into the canvas draw list, reading its entries
 * instead of pixels. A helper steps one frame and then collects the list, so components have run
 * before their texts are looked at. The expected boxes and sizes depend on the fixture's screen
 * and camera: 1280 pixels over a height of 10 units make 128 per unit, and an object at the origin
 * lands on the screen's centre, (360, 640).
 */
#include "support/WorldFixture.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/TextMesh.h"
#include "framework/ui/TextMeshOutline.h"

namespace {

using Engine::Color;
using Engine::Runtime;
using Engine::SceneObject;
using Engine::UI::TextMesh;

// A 720 x 1280 screen seen by a camera of half-height 5 at the origin: 128 pixels per unit.
class TextMeshOutlines : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::Screen::Reset();
        auto* camera = SceneObject::Create("Camera")->AddComponent<Engine::Camera>();
        camera->transform()->position({0.0f, 0.0f, -10.0f});
    }
    void TearDown() override {
        WorldFixture::TearDown();
        Engine::Screen::Reset();
    }
    // Each call moves the world on by a frame, so two calls in a row do not describe the same
    // moment.
    static Engine::UI::DrawList Drawn() {
        Runtime::Step();
        Engine::UI::DrawList list;
        Engine::UI::Canvas::BuildDrawList(list);
        return list;
    }
};

TEST_F(TextMeshOutlines, EightCopiesBehindTheTextInTheOutlineColourFollowIt) {
    auto* mesh = SceneObject::Create("Score")->AddComponent<TextMesh>();
    mesh->color(Color{1.0f, 1.0f, 1.0f, 0.5f});
    mesh->fontSize(5); // half a unit high: 64 pixels
    Tolvan::TextMeshEx::SetOutlineText(mesh, "+100");
    auto* outline = mesh->sceneObject()->GetComponent<Tolvan::TextMeshOutline>();
    ASSERT_NE(outline, nullptr) << "one is added";
    // Set before the first frame, so the copies are placed with this distance from the beginning.
    outline->pixelSize = 0.01f;

    Engine::UI::DrawList list = Drawn();
    ASSERT_EQ(mesh->transform()->childCount(), 8);
    EXPECT_NEAR(mesh->transform()->GetChild(1)->localPosition().x, 0.01f, 1e-6f);
    // The camera sits at z -10, so a positive local z puts a copy farther away than the text. That
    // is why the copies come first in the list and the text covers them.
    EXPECT_NEAR(mesh->transform()->GetChild(1)->localPosition().z, 0.05f, 1e-6f);
    Runtime::Step(); // the copies made during the last frame draw from the next one
    list = Drawn();
    ASSERT_EQ(list.texts().size(), 9u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(list.texts()[i].text, "+100");
        EXPECT_EQ(list.texts()[i].color, (Color{0.0f, 0.0f, 0.0f, 0.25f})) << "the square of the text's alpha";
    }
    EXPECT_EQ(list.texts()[8].color, mesh->color()) << "the text itself draws last, over its outline";
    EXPECT_EQ(list.texts()[8].pixelSize, 64);

    // The second call finds the outline already there. Adding another would leave 16 children
    // instead of 8.
    Tolvan::TextMeshEx::SetOutlineText(mesh, "+250");
    list = Drawn();
    EXPECT_EQ(list.texts()[0].text, "+250");
    EXPECT_EQ(mesh->transform()->childCount(), 8) << "the same outline, updated";
}

TEST_F(TextMeshOutlines, LinesStackDownFromTheAnchorAndAMeshWithoutCameraDrawsNothing) {
    auto* mesh = SceneObject::Create("Note")->AddComponent<TextMesh>();
    mesh->fontSize(5);
    mesh->anchor(Engine::UI::TextMeshAnchor::UpperLeft);
    mesh->alignment(Engine::UI::TextMeshAlignment::Left);
    mesh->text("ab\ncdef");
    // The two lines become two entries. Both start at x 360; the first has its top at y 640 and
    // the second one line height of 64 lower, at 576, as y grows upwards.
    Engine::UI::DrawList list = Drawn();
    ASSERT_EQ(list.texts().size(), 2u);
    const Engine::Rect first = list.texts()[0].box;
    const Engine::Rect second = list.texts()[1].box;
    EXPECT_NEAR(first.x, 360.0f, 1e-3f) << "the block's left edge at the object";
    EXPECT_NEAR(second.x, 360.0f, 1e-3f);
    EXPECT_NEAR(first.yMax(), 640.0f, 1e-3f) << "its top edge at the object";
    EXPECT_NEAR(second.yMax(), 640.0f - 64.0f, 1e-3f);

    Engine::Destroy(Engine::Camera::main());
    // After this frame the camera is gone, and without one the mesh has no place on the screen.
    Runtime::Step();
    EXPECT_TRUE(Drawn().texts().empty());
}

} // namespace
