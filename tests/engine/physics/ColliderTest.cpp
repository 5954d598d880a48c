#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Every trigger call as "<object>:<tag><-<other object>", in the order they were made.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class TriggerProbe : public Behaviour {
public:
    explicit TriggerProbe(std::string tag = "") : m_tag(std::move(tag)) {}
    std::function<void(Collider2D*)> onEnter;

protected:
    void OnTriggerEnter2D(Collider2D* other) override {
        Calls().push_back(name() + ":" + m_tag + "<-" + other->attachedObject()->name());
        if (onEnter)
            onEnter(other);
    }

private:
    std::string m_tag;
};

class ColliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        Runtime::SetFailureHandler([](const char* step, std::exception_ptr) { ADD_FAILURE() << step << " threw"; });
        PhysicsLayers::Project() = PhysicsLayers();
        Calls().clear();
    }
    void TearDown() override {
        Runtime::Reset();
        Runtime::SetFailureHandler({});
        PhysicsLayers::Project() = PhysicsLayers();
        Calls().clear();
    }
    static SceneObject* Ball(const std::string& name, Vector3 at, float radius = 0.5f, int layer = 0) {
        SceneObject* object = SceneObject::Create(name);
        object->layer(layer);
        object->transform()->position(at);
        object->AddComponent<CircleCollider2D>()->radius(radius);
        object->AddComponent<TriggerProbe>();
        return object;
    }
    static std::vector<std::string> Take() {
        auto taken = Calls();
        Calls().clear();
        return taken;
    }
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(ColliderTest, EnterReachesEveryBehaviourOfBothObjectsOncePerContact) {
    SceneObject* hero = Ball("hero", {0, 0, 0});
    hero->AddComponent<TriggerProbe>("second");
    SceneObject* bullet = Ball("bullet", {3, 0, 0});
    Runtime::Step();
    EXPECT_TRUE(Take().empty());

    bullet->transform()->position({0.9f, 0, 0});
    Runtime::Step();
    EXPECT_EQ(Take(), (Log{"hero:<-bullet", "hero:second<-bullet", "bullet:<-hero"}));
    Runtime::Step();
    Runtime::Step();
    EXPECT_TRUE(Take().empty());

    bullet->transform()->position({1.01f, 0, 0}); // apart
    Runtime::Step();
    bullet->transform()->position({1.0f, 0, 0}); // touching exactly
    Runtime::Step();
    EXPECT_EQ(Take(), (Log{"hero:<-bullet", "hero:second<-bullet", "bullet:<-hero"}));
}

TEST_F(ColliderTest, LayerMatrixDecidesWhichObjectsMeet) {
    const int player = LayerMask::NameToLayer("Player");
    const int bullet = LayerMask::NameToLayer("Bullet");
    for (int other = 0; other < PhysicsLayers::kLayerCount; ++other)
        if (other != bullet)
            Physics2D::IgnoreLayerCollision(player, other);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(player, player));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(bullet, player));

    Ball("hero", {0, 0, 0}, 0.5f, player);
    Ball("wall", {0.5f, 0, 0}, 0.5f, 0);
    Ball("bullet", {-0.5f, 0, 0}, 0.5f, bullet);
    Runtime::Step();
    EXPECT_EQ(Take(), (Log{"hero:<-bullet", "bullet:<-hero", "wall:<-bullet", "bullet:<-wall"}));
}

TEST_F(ColliderTest, BothSidesRunWhenTheFirstDeactivatesOrDestroysItsObject) {
    for (const bool destroy : {false, true}) {
        SceneObject* bullet = Ball("bullet", {0, 0, 0}); // enabled first: its side runs first
        const Ref<SceneObject> hero = Ball("hero", {0.5f, 0, 0})->ref();
        const Ref<SceneObject> bulletRef = bullet->ref();
        bullet->GetComponent<TriggerProbe>()->onEnter = [bullet, destroy](Collider2D*) {
            if (destroy)
                Destroy(bullet);
            else
                bullet->SetActive(false); // back to the pool
        };
        Runtime::Step();
        EXPECT_EQ(Take(), (Log{"bullet:<-hero", "hero:<-bullet"})) << (destroy ? "destroyed" : "deactivated");
        EXPECT_EQ(Physics2D::colliderCount(), 1); // the bullet left the world
        EXPECT_EQ(static_cast<bool>(bulletRef), !destroy);
        Destroy(hero);
        Destroy(bulletRef);
        Runtime::Step();
        EXPECT_EQ(Physics2D::colliderCount(), 0);
    }
}

TEST_F(ColliderTest, ASideDestroyedBeforeItsTurnIsSkipped) {
    SceneObject* bullet = Ball("bullet", {0, 0, 0});
    SceneObject* hero = Ball("hero", {0.5f, 0, 0});
    SceneObject* wall = Ball("wall", {-0.5f, 0, 0});
    const Ref<SceneObject> heroRef = hero->ref();
    // The bullet's first handler destroys the hero: the hero never hears of its contacts, the
    // bullet-wall contact is still delivered on both sides, and the wall still hears of the hero
    // (destroyed objects live until the end of the frame).
    bullet->GetComponent<TriggerProbe>()->onEnter = [hero](Collider2D* other) {
        if (other->attachedObject() == hero)
            Destroy(hero);
    };
    bullet->AddComponent<TriggerProbe>("late");
    Runtime::Step();
    EXPECT_EQ(Take(), (Log{"bullet:<-hero", "bullet:late<-hero", "bullet:<-wall", "bullet:late<-wall", "wall:<-bullet",
                           "wall:<-hero"}));
    Runtime::Step();
    EXPECT_FALSE(heroRef); // torn down at the end of the frame; the wall and the bullet remain
    EXPECT_EQ(Physics2D::colliderCount(), 2);
    EXPECT_TRUE(wall->activeInHierarchy());
}

TEST_F(ColliderTest, LeavingTheWorldEndsTheContactAndComingBackBeginsAnother) {
    SceneObject* hero = Ball("hero", {0, 0, 0});
    SceneObject* bullet = Ball("bullet", {0.5f, 0, 0});
    Runtime::Step();
    ASSERT_EQ(Take().size(), 2u);

    SceneObject* inactiveParent = SceneObject::Create("off");
    inactiveParent->SetActive(false);
    struct Way {
        const char* name;
        std::function<void(bool)> set;
        Log again; // the side whose collider was enabled first hears first
    };
    const Way ways[] = {
        {"collider disabled", [&](bool on) { bullet->GetComponent<CircleCollider2D>()->enabled(on); },
         {"hero:<-bullet", "bullet:<-hero"}},
        {"object deactivated", [&](bool on) { bullet->SetActive(on); }, {"hero:<-bullet", "bullet:<-hero"}},
        {"parent inactive",
         [&](bool on) { hero->transform()->SetParent(on ? nullptr : inactiveParent->transform()); },
         {"bullet:<-hero", "hero:<-bullet"}},
    };
    for (const Way& way : ways) {
        way.set(false);
        Runtime::Step();
        EXPECT_TRUE(Take().empty()) << way.name;
        EXPECT_EQ(Physics2D::colliderCount(), 1) << way.name;
        way.set(true);
        Runtime::Step();
        EXPECT_EQ(Take(), way.again) << way.name;
    }

    Destroy(bullet);
    Runtime::Step();
    EXPECT_EQ(Physics2D::colliderCount(), 1);
    Ball("bullet", {0.5f, 0, 0});
    Runtime::Step();
    EXPECT_EQ(Take(), (Log{"hero:<-bullet", "bullet:<-hero"}));
}

TEST_F(ColliderTest, ShapesFollowTheirObjectsPositionScaleRotationAndOffset) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform()->position({10, 0, 0});
    parent->transform()->localScale({2, 2, 1});
    SceneObject* child = SceneObject::Create("child", parent->transform());
    child->transform()->localPosition({1, 0, 0}); // world (12, 0)
    auto* circle = child->AddComponent<CircleCollider2D>();
    circle->radius(0.5f);                          // world radius 1
    circle->offset({0, 1});                        // world centre (12, 2)

    SceneObject* box = SceneObject::Create("box");
    auto* boxCollider = box->AddComponent<BoxCollider2D>();
    boxCollider->size({4, 0.2f});

    const ShapeDef c = circle->WorldShape();
    EXPECT_FLOAT_EQ(c.position.x, 12);
    EXPECT_FLOAT_EQ(c.position.y, 2);
    EXPECT_FLOAT_EQ(c.radius, 1);

    // A long thin box at (12, 4.5) reaches the circle only when turned upright.
    box->transform()->position({12, 4.5f, 0});
    Runtime::Step();
    EXPECT_EQ(Physics2D::world().touchingCount(), 0);
    box->transform()->eulerAngles({0, 0, 90});
    Runtime::Step();
    EXPECT_EQ(Physics2D::world().touchingCount(), 1);
    EXPECT_NEAR(boxCollider->WorldShape().angle, 90, 1e-3);

    // Scaling the parent down shrinks the circle and moves it off the box.
    parent->transform()->localScale({1, 1, 1});
    Runtime::Step();
    EXPECT_EQ(Physics2D::world().touchingCount(), 0);
}

// A parent that only adds its position gets a shortcut; every hierarchy must place the shape
// exactly where the transforms say, also after the parent turns or is scaled.
TEST_F(ColliderTest, ShapesUnderAnyParentSitWhereTheirTransformsSay) {
    struct Case {
        const char* name;
        Vector3 parentPosition;
        float parentAngle;
        Vector3 parentScale;
        bool parentHasParent;
    };
    const Case cases[] = {
        {"plain root", {3, -2, 0}, 0, {1, 1, 1}, false},
        {"plain parent under a moved root", {3, -2, 0}, 0, {1, 1, 1}, true},
        {"turned root", {3, -2, 0}, 30, {1, 1, 1}, false},
        {"scaled root", {3, -2, 0}, 0, {2, 0.5f, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* top = SceneObject::Create("top");
        top->transform()->position({-5, 1, 0});
        SceneObject* parent = SceneObject::Create("parent", c.parentHasParent ? top->transform() : nullptr);
        parent->transform()->localPosition(c.parentPosition);
        parent->transform()->localEulerAngles({0, 0, c.parentAngle});
        parent->transform()->localScale(c.parentScale);
        SceneObject* child = SceneObject::Create("child", parent->transform());
        child->transform()->localPosition({1.5f, 0.25f, 0});
        child->transform()->localEulerAngles({0, 0, 20});
        child->transform()->localScale({1, 3, 1});
        auto* circle = child->AddComponent<CircleCollider2D>();
        circle->offset({0.5f, -1});
        auto* box = child->AddComponent<BoxCollider2D>();
        box->size({2, 1});
        box->offset({0.5f, -1});

        for (int turn = 0; turn < 2; ++turn) {
            const Engine::Transform* t = child->transform();
            const Vector3 centre = t->TransformPoint({0.5f, -1, 0});
            const Vector3 scale = t->lossyScale();
            const ShapeDef round = circle->WorldShape();
            EXPECT_NEAR(round.position.x, centre.x, 1e-5f);
            EXPECT_NEAR(round.position.y, centre.y, 1e-5f);
            EXPECT_NEAR(round.radius, 0.5f * std::max(std::fabs(scale.x), std::fabs(scale.y)), 1e-5f);
            const ShapeDef square = box->WorldShape();
            EXPECT_NEAR(square.position.x, centre.x, 1e-5f);
            EXPECT_NEAR(square.position.y, centre.y, 1e-5f);
            EXPECT_NEAR(square.angle, t->rotation().eulerAngles().z, 1e-3f);
            EXPECT_NEAR(square.size.x, 2 * std::fabs(scale.x), 1e-5f);
            EXPECT_NEAR(square.size.y, std::fabs(scale.y), 1e-5f);
            // The parent moves, turns and grows: no shortcut may keep the old placement.
            parent->transform()->localPosition({-1, 4, 0});
            parent->transform()->localEulerAngles({0, 0, 45});
            parent->transform()->localScale({1.5f, 1.5f, 1});
        }
        Engine::Destroy(top);
        Engine::Destroy(parent);
        Runtime::Step();
    }
}

// The step works a parent's shortcut out once for the colliders that follow each other under it:
// a collider under a turned parent right after one under a plain root sits where its own parent
// puts it, and so does the plain root's next child after it.
TEST_F(ColliderTest, CollidersUnderDifferentParentsInTurnSitWhereTheirParentsPutThem) {
    PhysicsLayers::Project().IgnoreLayerCollision(5, 5);
    Ball("hero", {0, 0, 0});
    SceneObject* plain = SceneObject::Create("plain");
    plain->transform()->position({-2, 0, 0});
    SceneObject* turned = SceneObject::Create("turned");
    turned->transform()->position({0, -2, 0});
    turned->transform()->localEulerAngles({0, 0, 90});
    // Two units along the parent's x axis: on the hero for both parents (the turned one's x axis
    // points up), at (2, -2) for a turned parent taken as plain.
    for (SceneObject* parent : {plain, turned, plain}) {
        SceneObject* child = Ball("child", {0, 0, 0}, 0.5f, 5);
        child->transform()->SetParent(parent->transform(), false);
        child->transform()->localPosition({2, 0, 0});
    }
    Runtime::Step();
    EXPECT_EQ(Physics2D::world().touchingCount(), 3);
}

TEST_F(ColliderTest, SolidCollidersMeetOnlyTriggersAndOwnCollidersNeverMeet) {
    SceneObject* a = Ball("a", {0, 0, 0});
    a->AddComponent<BoxCollider2D>(); // overlaps a's circle: same object, no contact
    SceneObject* b = Ball("b", {0.5f, 0, 0});
    a->GetComponent<CircleCollider2D>()->isTrigger(false);
    b->GetComponent<CircleCollider2D>()->isTrigger(false);
    Runtime::Step();
    // Only a's trigger box meets b's solid circle.
    EXPECT_EQ(Take(), (Log{"a:<-b", "b:<-a"}));
}

// The world keeps its own copy of each collider's settings: changing them on a collider in the
// world takes effect at the next step. The copy is found by id too when the world also holds a
// shape that is no collider's, which puts the colliders out of the world's order.
TEST_F(ColliderTest, SettingsChangedInTheWorldTakeEffectAtTheNextStep) {
    SceneObject* a = Ball("a", {0, 0, 0});
    const ShapeId stranger = Physics2D::world().CreateShape(ShapeDef::MakeCircle(0.1f, {-50, 0}));
    SceneObject* b = Ball("b", {3, 0, 0});
    SceneObject* wall = SceneObject::Create("wall");
    wall->transform()->position({0, 5, 0});
    auto* box = wall->AddComponent<BoxCollider2D>();
    wall->AddComponent<TriggerProbe>();
    Runtime::Step();
    EXPECT_TRUE(Take().empty());

    a->GetComponent<CircleCollider2D>()->radius(2.6f);
    Runtime::Step();
    EXPECT_EQ(Take(), (Log{"a:<-b", "b:<-a"}));

    box->size({1, 6}); // now reaches down to y = 2, onto a's circle
    b->transform()->position({30, 0, 0});
    Runtime::Step();
    EXPECT_EQ(Take(), (Log{"a:<-wall", "wall:<-a"}));
    EXPECT_EQ(Physics2D::world().touchingCount(), 1);

    // As an area the wall goes on touching a, and b comes into it.
    box->isArea(true);
    b->transform()->position({0, 4, 0});
    Runtime::Step();
    EXPECT_EQ(Take(), (Log{"b:<-wall", "wall:<-b"}));
    EXPECT_EQ(Physics2D::world().touchingCount(), 2);

    // The object's layer is read again when it changes: out of the wall's reach and back.
    PhysicsLayers::Project().IgnoreLayerCollision(0, 5);
    a->layer(5);
    Runtime::Step();
    EXPECT_EQ(Physics2D::world().touchingCount(), 1);
    a->layer(0);
    Runtime::Step();
    EXPECT_EQ(Take(), (Log{"a:<-wall", "wall:<-a"}));
    Physics2D::world().DestroyShape(stranger);
}
