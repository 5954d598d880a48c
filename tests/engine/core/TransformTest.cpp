/*
 * Builds small object trees with SceneObject::Create and checks how their transforms and component
 * searches behave. Placement tests set local values on a parent and a child, read back world
 * values, and then go the other way. Hierarchy tests cover reparenting, sibling order, lookup by
 * path and detaching. The last test searches for components through active and inactive objects.
 * Expected positions are worked out by hand, so a change in the order of scale, rotation and
 * translation shows up as a wrong number.
 */
#include "CoreFixture.h"
#include "support/VectorNear.h"

namespace CoreTest {
namespace {

using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;

using TestSupport::ExpectNear;

TEST_F(CoreTest, WorldPlacementComposesParentPositionRotationAndScale) {
    Transform* parent = SceneObject::Create("P")->transform();
    parent->localPosition({10, 0, 0});
    parent->localEulerAngles({0, 0, 90});
    parent->localScale({2, 2, 2});
    Transform* child = SceneObject::Create("C", parent)->transform();
    child->localPosition({1, 0, 0});

    // Scale comes first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns 90
    // degrees about z to (0, 2, 0), and moves by (10, 0, 0) to (10, 2, 0).
    ExpectNear(child->position(), {10, 2, 0});
    ExpectNear(child->up(), {-1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 0});

    // Setting the world position runs the same steps backwards: (10, -4, 0) less the parent
    // position is (0, -4, 0), turned back by 90 degrees it is (-4, 0, 0), and halved it is (-2, 0,
    // 0).
    child->position({10, -4, 0});
    ExpectNear(child->localPosition(), {-2, 0, 0});
}

TEST_F(CoreTest, ReparentingKeepsWorldPlacementUnlessAskedNotTo) {
    Transform* a = SceneObject::Create("A")->transform();
    a->localPosition({5, 5, 0});
    a->localEulerAngles({0, 0, 45});
    Transform* c = SceneObject::Create("C")->transform();
    c->localPosition({1, 2, 0});

    c->SetParent(a);
    ExpectNear(c->position(), {1, 2, 0});
    ExpectNear(c->eulerAngles(), {0, 0, 0});
    // With false the local values stay as they are and the world placement may jump. Without a
    // parent the two must then agree.
    c->SetParent(nullptr, false);
    ExpectNear(c->position(), c->localPosition());

    // No cycles: an object never goes under itself or its descendant.
    c->SetParent(a);
    // The refused call must leave both links untouched: a stays a root and c stays its child.
    a->SetParent(c);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->parent(), a);
}

TEST_F(CoreTest, UpAxisPointsAlongTheGivenDirection) {
    Transform* t = SceneObject::Create("T")->transform();
    for (const Vector3 direction : {Vector3{1, 0, 0}, Vector3{0, -1, 0}, Vector3{-3, 4, 0}, Vector3{0, 1, 0}}) {
        t->up(direction);
        ExpectNear(t->up(), direction.normalized());
    }
    t->up({0, 0, 0});
    // The expected value comes from the last direction in the loop above, so (0, 1, 0) has to stay
    // last there.
    ExpectNear(t->up(), {0, 1, 0}); // a zero direction leaves it as it was
}

TEST_F(CoreTest, ChildrenSiblingOrderAndFindByPath) {
    Transform* root = SceneObject::Create("Root")->transform();
    Transform* panel = SceneObject::Create("Panel", root)->transform();
    Transform* other = SceneObject::Create("Other", root)->transform();
    SceneObject* button = SceneObject::Create("Button", panel);
    button->SetActive(false);

    EXPECT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->GetChild(1), other);
    EXPECT_EQ(root->GetChild(2), nullptr);
    // Moving one child to the front shifts the others back, so panel goes from index 0 to 1.
    other->SetAsFirstSibling();
    EXPECT_EQ(other->GetSiblingIndex(), 0);
    EXPECT_EQ(panel->GetSiblingIndex(), 1);

    EXPECT_EQ(root->Find("Panel/Button"), button->transform()) << "inactive objects are found too";
    EXPECT_EQ(root->Find("Panel/Nope"), nullptr);
    EXPECT_EQ(root->Find(""), nullptr);

    root->DetachChildren();
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_EQ(panel->parent(), nullptr);
}

TEST_F(CoreTest, ComponentLookups) {
    struct Marker : Engine::Component {};
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* inactive = SceneObject::Create("Off", root->transform());
    inactive->SetActive(false);
    auto* hidden = inactive->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), hidden);
    EXPECT_EQ(Engine::FindObjectOfType<Marker>(), nullptr) << "only active objects count";

    SceneObject* deep = SceneObject::Create("Deep", SceneObject::Create("Mid", root->transform())->transform());
    auto* found = deep->AddComponent<Marker>();
    auto* second = deep->AddComponent<Marker>();
    // Two objects down, and with two markers on the same object, the one added first is returned.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), found);
    EXPECT_EQ(deep->GetComponents<Marker>(), (std::vector<Marker*>{found, second}));
    EXPECT_EQ(Engine::FindObjectOfType<Marker>(), found);
    EXPECT_EQ(found->GetComponent<Transform>(), deep->transform());
    EXPECT_EQ(found->sceneObjectRef().Get(), deep);
}

} // namespace
} // namespace CoreTest
