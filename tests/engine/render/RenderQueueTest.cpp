/*
 * Checks how a render queue turns the live sprite renderers into a sorted list of draw items for
 * one camera, and how the sprite registry stores the descriptions those renderers name. Each Build
 * reads the current scene, registry and camera, so a test changes one of them and builds again to
 * see the effect. The registry is static, so it is cleared around each test. The camera stays at z
 * = -10 with its default size, which fixes the view bounds and depths behind the expected results.
 */
#include "engine/render/RenderQueue.h"
#include "engine/core/CoreFixture.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Camera;
using Engine::RenderQueue;
using Engine::SceneObject;
using Engine::SpriteDrawItem;
using Engine::SpriteRegistry;
using Engine::SpriteRenderer;
using Engine::SpriteShape;
using Engine::Vector3;
using Names = std::vector<std::string>;

class RenderQueueTest : public CoreTest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::CoreTest::SetUp();
        Engine::Screen::Reset(); // 720 x 1280
        SpriteRegistry::Clear();
        SpriteRegistry::Register({"dot", SpriteShape::Circle});
        SpriteRegistry::Register({"box", SpriteShape::Box});
        SceneObject* eye = SceneObject::Create("Camera");
        eye->transform()->position({0.0f, 0.0f, -10.0f});
        m_camera = eye->AddComponent<Camera>(); // sees x within +-2.8125 and y within +-5
    }
    void TearDown() override {
        SpriteRegistry::Clear();
        CoreTest::CoreTest::TearDown();
    }
    // The sprite is given by name and need not be registered; the tests also pass unknown and
    // empty names.
    static SpriteRenderer* Sprite(const char* name, const char* sprite, int order, Vector3 at = {}) {
        SceneObject* object = SceneObject::Create(name);
        object->transform()->position(at);
        SpriteRenderer* renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite(sprite);
        renderer->sortingOrder(order);
        return renderer;
    }
    // Object names of the drawn sprites, in draw order.
    Names Drawn() {
        // Rebuilt on every call, so the names reflect the scene as it is now and not an earlier
        // build.
        m_queue.Build(*m_camera);
        Names names;
        for (const SpriteDrawItem& item : m_queue.items())
            names.push_back(item.renderer->sceneObject()->name());
        return names;
    }

    // Belongs to its scene object; the fixture only borrows the pointer.
    Camera* m_camera = nullptr;
    RenderQueue m_queue;
};

TEST_F(RenderQueueTest, SortsBySortingOrderThenDepthThenCreation) {
    Sprite("a", "dot", 2);
    Sprite("b", "box", 0);
    Sprite("c", "dot", -1);
    Sprite("d", "dot", 0, {1.0f, 0.0f, 5.0f});  // same order as b but farther from the camera
    Sprite("e", "dot", 0, {-1.0f, 0.0f, 0.0f}); // ties b exactly: created later, drawn later
    SpriteRenderer* f = Sprite("f", "dot", 0);
    // Order -1 puts c first and order 2 puts a last. Among those of order 0, d is drawn first with
    // depth 5 + 10 = 15 against 10, then b, e and f follow in order of creation.
    EXPECT_EQ(Drawn(), (Names{"c", "d", "b", "e", "f", "a"}));

    f->sortingOrder(3);
    f->enabled(false);
    f->enabled(true); // re-enabling does not change its place among equals
    EXPECT_EQ(Drawn(), (Names{"c", "d", "b", "e", "a", "f"}));
}

TEST_F(RenderQueueTest, LeavesOutWhatCannotBeSeen) {
    Sprite("shown", "dot", 0);
    Sprite("off", "dot", 0)->enabled(false);
    Sprite("inactive", "dot", 0)->sceneObject()->SetActive(false);
    Sprite("unregistered", "missing", 0);
    Sprite("unnamed", "", 0);
    Sprite("outside", "dot", 0, {4.0f, 0.0f, 0.0f}); // 4 - 0.71 > 2.81
    // With the same reach of 0.71 as above, 3.4 - 0.71 = 2.69 is within 2.81 and 5.5 - 0.71 = 4.79
    // is within 5, so it is kept.
    Sprite("edge", "dot", 0, {3.4f, 5.5f, 0.0f});    // its corner reaches into the view
    Sprite("clear", "dot", 0)->color(Engine::Color::clear());
    SpriteRenderer* masked = Sprite("masked", "dot", 0);
    masked->sceneObject()->layer(5);
    SpriteRenderer* big = Sprite("big", "box", 0, {6.0f, 0.0f, 0.0f});
    // Its centre at x = 6 is out of view, but a width of 8 brings the left edge to 6 - 4 = 2,
    // inside 2.81. Culling must therefore use the size and not just the position.
    big->size({8.0f, 1.0f});
    SpriteRenderer* doomed = Sprite("doomed", "dot", 0);
    Engine::Destroy(doomed->sceneObject());

    // Clears bit 5 alone, which hides the layer given to "masked" and leaves the others visible.
    m_camera->cullingMask(~(1u << 5));
    EXPECT_EQ(Drawn(), (Names{"shown", "edge", "big"})) << "a destroyed object is gone at once";
    // Eleven sprites were made, and without "off" and "inactive" nine remain. That count still
    // includes "doomed": no frame has ended since Destroy, yet Build already skips it.
    EXPECT_EQ(RenderQueue::rendererCount(), 9u) << "enabled renderers on active objects, drawn or not";
    m_camera->cullingMask(0xFFFFFFFFu);
    EXPECT_EQ(Drawn(), (Names{"shown", "edge", "masked", "big"}));

    SpriteRegistry::Register({"missing", SpriteShape::Ring});
    // The renderer itself was not touched: its name now resolves, and it takes the place its
    // creation gives it, right after "shown".
    EXPECT_EQ(Drawn(), (Names{"shown", "unregistered", "edge", "masked", "big"})) << "registered later";
    SpriteRegistry::Remove("dot");
    // Removing a description hides each sprite that names it, leaving the ring and the box.
    EXPECT_EQ(Drawn(), (Names{"unregistered", "big"}));
}

TEST_F(RenderQueueTest, ItemsCarryTheWorldPlacementOfTheirRenderer) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform()->localScale({2.0f, 2.0f, 1.0f});
    SpriteRenderer* renderer = Sprite("child", "box", 0);
    renderer->transform()->SetParent(parent->transform(), false);
    renderer->transform()->localPosition({0.5f, 1.0f, 0.0f});
    renderer->transform()->localEulerAngles({0.0f, 0.0f, 90.0f});
    // The negative x scale has to come out as a mirror flag with a positive size, leaving the
    // rotation at 90 degrees.
    renderer->transform()->localScale({-1.0f, 1.5f, 1.0f});
    renderer->size({0.5f, 0.25f});
    renderer->flipY(true);
    renderer->color({1.0f, 0.5f, 0.25f, 0.5f});

    m_queue.Build(*m_camera);
    ASSERT_EQ(m_queue.size(), 1u);
    const SpriteDrawItem& item = m_queue.items()[0];
    EXPECT_EQ(item.sprite, SpriteRegistry::Find("box"));
    // The parent's scale applies to the child's offset: 0.5 x 2 = 1 and 1 x 2 = 2.
    EXPECT_NEAR(item.position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(item.position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(item.rotation, 90.0f, 1e-3f);
    EXPECT_NEAR(item.size.x, 1.0f, 1e-5f) << "0.5 x |-1| x 2";
    // 0.25 x 1.5 x 2 = 0.75, measured along the sprite's own axes, so the quarter turn does not
    // swap width and height.
    EXPECT_NEAR(item.size.y, 0.75f, 1e-5f);
    EXPECT_TRUE(item.flipX) << "a negative scale mirrors";
    EXPECT_TRUE(item.flipY);
    EXPECT_EQ(item.color, (Engine::Color{1.0f, 0.5f, 0.25f, 0.5f}));
    EXPECT_NEAR(item.depth, 10.0f, 1e-5f);
}

// Runs without the fixture, so it clears the shared registry itself at both ends.
TEST(SpriteRegistry, ReplacesByNameClampsValuesAndRefusesEmptyNames) {
    SpriteRegistry::Clear();
    const auto start = SpriteRegistry::generation();
    EXPECT_FALSE(SpriteRegistry::Register({"", SpriteShape::Box}));
    Engine::SpriteDesc ring{"ring", SpriteShape::Ring, Engine::Color::red()};
    ring.thickness = 1.5f;
    ring.cornerRadius = -1.0f;
    ring.pixelWidth = 0;
    // Each of the four values is out of range. Register accepts the description and clamps them:
    // 1.5 to 1, -1 to 0, 0 to 1 and 100000 to 4096.
    ring.pixelHeight = 100000;
    ASSERT_TRUE(SpriteRegistry::Register(ring));
    const Engine::SpriteDesc* found = SpriteRegistry::Find("ring");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->thickness, 1.0f);
    EXPECT_EQ(found->cornerRadius, 0.0f);
    EXPECT_EQ(found->pixelWidth, 1);
    EXPECT_EQ(found->pixelHeight, 4096);
    EXPECT_GT(SpriteRegistry::generation(), start);

    ring.fill = Engine::Color::blue();
    // The same name replaces the entry, so the count stays at 1 and the new fill is found.
    SpriteRegistry::Register(ring);
    EXPECT_EQ(SpriteRegistry::count(), 1u);
    EXPECT_EQ(SpriteRegistry::Find("ring")->fill, Engine::Color::blue());
    SpriteRegistry::Register({"arrow", SpriteShape::Arrow});
    std::vector<const Engine::SpriteDesc*> all;
    SpriteRegistry::GetAll(all);
    ASSERT_EQ(all.size(), 2u);
    // "arrow" was registered after "ring" yet comes first, so the list does not follow
    // registration order.
    EXPECT_EQ(all[0]->name, "arrow");
    EXPECT_FALSE(SpriteRegistry::Remove("nothing"));
    EXPECT_TRUE(SpriteRegistry::Remove("ring"));
    EXPECT_EQ(SpriteRegistry::Find("ring"), nullptr);
    SpriteRegistry::Clear();
}

} // namespace
