#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Narrowphase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using Engine::PhysicsLayers;
using Engine::PhysicsWorld;
using Engine::ShapeDef;
using Engine::ShapeId;
using Engine::TriggerContact;
using Engine::Vector2;

namespace {

using OwnerPair = std::pair<uint64_t, uint64_t>;

std::vector<OwnerPair> Owners(const std::vector<TriggerContact>& contacts) {
    std::vector<OwnerPair> out;
    for (const auto& c : contacts)
        out.emplace_back(c.ownerA, c.ownerB);
    return out;
}

ShapeDef Circle(float radius, Vector2 at, uint64_t owner, int layer = 0) {
    ShapeDef def = ShapeDef::MakeCircle(radius, at);
    def.owner = owner;
    def.layer = layer;
    return def;
}

// The game's matrix, but for bullets among themselves: the hero ("Player") and the field area
// ("Screen") touch bullets only.
void HeroAndFieldTouchOnlyBullets(PhysicsLayers& layers) {
    const int bullet = layers.NameToLayer("Bullet");
    for (int other = 0; other < PhysicsLayers::kLayerCount; ++other) {
        if (other != bullet) {
            layers.IgnoreLayerCollision(layers.NameToLayer("Player"), other);
            layers.IgnoreLayerCollision(layers.NameToLayer("Screen"), other);
        }
    }
}

class PhysicsWorldTest : public ::testing::Test {
protected:
    PhysicsLayers layers;
    PhysicsWorld world{layers};
};

} // namespace

TEST_F(PhysicsWorldTest, ContactBeginsOnceAndAgainAfterSeparating) {
    const ShapeId a = world.CreateShape(Circle(1, {0, 0}, 10));
    const ShapeId b = world.CreateShape(Circle(1, {5, 0}, 20));

    world.Step();
    EXPECT_TRUE(world.beginContacts().empty());

    world.SetPosition(b, {1.5f, 0});
    world.Step();
    ASSERT_EQ(Owners(world.beginContacts()), (std::vector<OwnerPair>{{10, 20}}));
    EXPECT_EQ(world.beginContacts()[0].shapeA, a);
    EXPECT_EQ(world.beginContacts()[0].shapeB, b);

    for (int i = 0; i < 3; ++i) { // still touching, and moving: no new begin
        world.SetPosition(b, {1.0f + 0.1f * static_cast<float>(i), 0.2f});
        world.Step();
        EXPECT_TRUE(world.beginContacts().empty());
        EXPECT_TRUE(world.endContacts().empty());
        EXPECT_EQ(world.touchingCount(), 1);
    }

    world.SetPosition(b, {4, 0});
    world.Step();
    EXPECT_TRUE(world.beginContacts().empty());
    EXPECT_EQ(Owners(world.endContacts()), (std::vector<OwnerPair>{{10, 20}}));

    world.SetPosition(b, {2, 0}); // touching exactly
    world.Step();
    EXPECT_EQ(Owners(world.beginContacts()), (std::vector<OwnerPair>{{10, 20}}));
}

// An area reports what enters and leaves it as any shape would: once per entry, in creation
// order among the other contacts, with ends for shapes that are destroyed or disabled inside it
// and for everything inside when the area itself goes, and none when it switches mode.
TEST_F(PhysicsWorldTest, AreaReportsEntriesAndExitsLikeAnyShape) {
    const ShapeId early = world.CreateShape(Circle(0.5f, {20, 0}, 1));
    ShapeDef fieldDef = ShapeDef::MakeBox({10, 10});
    fieldDef.owner = 2;
    fieldDef.isArea = true;
    const ShapeId field = world.CreateShape(fieldDef);
    const ShapeId late = world.CreateShape(Circle(0.5f, {40, 0}, 3));
    const ShapeId other = world.CreateShape(Circle(0.5f, {-20, 0}, 4));

    world.Step();
    EXPECT_TRUE(world.beginContacts().empty());

    // Both enter, and `late` touches `other` on the way: the begins come in creation order.
    world.SetPosition(early, {4, 0});
    world.SetPosition(late, {0, 0});
    world.SetPosition(other, {0.8f, 0});
    world.Step();
    EXPECT_EQ(Owners(world.beginContacts()), (std::vector<OwnerPair>{{1, 2}, {2, 3}, {2, 4}, {3, 4}}));
    EXPECT_EQ(world.beginContacts()[0].shapeA, early);
    EXPECT_EQ(world.beginContacts()[0].shapeB, field);
    EXPECT_EQ(world.touchingCount(), 4);

    for (int i = 0; i < 3; ++i) { // staying inside reports nothing
        world.SetPosition(late, {0.1f * static_cast<float>(i), 0});
        world.Step();
        EXPECT_TRUE(world.beginContacts().empty());
        EXPECT_TRUE(world.endContacts().empty());
        EXPECT_EQ(world.touchingCount(), 4);
    }

    // `early` leaves (just touching the edge still counts), `other` is destroyed inside, `late`
    // is disabled; all three contacts with the area end, with the owners they had.
    world.SetPosition(early, {5.5f, 0});
    world.Step();
    EXPECT_TRUE(world.endContacts().empty());
    world.SetPosition(early, {5.6f, 0});
    world.DestroyShape(other);
    world.SetEnabled(late, false);
    world.Step();
    EXPECT_EQ(Owners(world.endContacts()), (std::vector<OwnerPair>{{1, 2}, {2, 3}, {2, 4}, {3, 4}}));
    EXPECT_TRUE(world.beginContacts().empty());
    EXPECT_EQ(world.touchingCount(), 0);

    // Back inside: a new entry each.
    world.SetPosition(early, {1, 1});
    world.SetEnabled(late, true);
    world.Step();
    EXPECT_EQ(Owners(world.beginContacts()), (std::vector<OwnerPair>{{1, 2}, {2, 3}}));

    // Switching to an ordinary shape and back: the contacts simply go on.
    for (const bool area : {false, true}) {
        world.EditShape(field)->isArea = area;
        world.Step();
        EXPECT_TRUE(world.endContacts().empty());
        EXPECT_TRUE(world.beginContacts().empty());
        EXPECT_EQ(world.touchingCount(), 2);
    }

    // The area goes: what was inside it ends, once.
    world.DestroyShape(field);
    world.Step();
    EXPECT_EQ(Owners(world.endContacts()), (std::vector<OwnerPair>{{1, 2}, {2, 3}}));
    EXPECT_EQ(world.touchingCount(), 0);
    world.Step();
    EXPECT_TRUE(world.endContacts().empty());
}

// A world whose shapes were all on one layer notices a shape moving to another layer (and back)
// in the step that follows.
TEST_F(PhysicsWorldTest, ShapeLeavingTheOnlyLayerIsSeenAtOnce) {
    layers.IgnoreLayerCollision(0, 7);
    const ShapeId a = world.CreateShape(Circle(1, {0, 0}, 1));
    world.CreateShape(Circle(1, {1, 0}, 2));
    world.Step();
    world.Step();
    EXPECT_EQ(world.touchingCount(), 1);
    world.EditShape(a)->layer = 7;
    world.Step();
    EXPECT_EQ(Owners(world.endContacts()), (std::vector<OwnerPair>{{1, 2}}));
    world.Step();
    world.EditShape(a)->layer = 0;
    world.Step();
    EXPECT_EQ(Owners(world.beginContacts()), (std::vector<OwnerPair>{{1, 2}}));
}

TEST_F(PhysicsWorldTest, LayerMatrixDecidesWhichPairsTouch) {
    const int player = layers.NameToLayer("Player");
    const int bullet = layers.NameToLayer("Bullet");
    const int screen = layers.NameToLayer("Screen");
    HeroAndFieldTouchOnlyBullets(layers);
    world.CreateShape(Circle(0.5f, {0, 0}, 1, player));
    ShapeDef field = ShapeDef::MakeBox({10, 18});
    field.owner = 2;
    field.layer = screen;
    world.CreateShape(field);
    world.CreateShape(Circle(0.2f, {0.3f, 0}, 3, bullet));
    const ShapeId defaultShape = world.CreateShape(Circle(0.2f, {0.1f, -0.1f}, 4, 0));
    world.CreateShape(Circle(0.2f, {0.2f, 0.1f}, 5, bullet));

    world.Step();
    // Bullets touch each other (Bullet-Bullet collides by default) and the Default shape 4.
    EXPECT_EQ(Owners(world.beginContacts()),
              (std::vector<OwnerPair>{{1, 3}, {1, 5}, {2, 3}, {2, 5}, {3, 4}, {3, 5}, {4, 5}}));

    layers.IgnoreLayerCollision(bullet, bullet);
    world.Step();
    EXPECT_TRUE(world.beginContacts().empty());
    EXPECT_EQ(Owners(world.endContacts()), (std::vector<OwnerPair>{{3, 5}}));

    // Two solid (non-trigger) shapes report nothing; a solid one still touches a trigger.
    ShapeDef solid = Circle(0.2f, {0.1f, -0.1f}, 6, 0);
    solid.isTrigger = false;
    world.CreateShape(solid);
    solid.owner = 4;
    world.SetShape(defaultShape, solid); // shape 4 becomes solid as well
    world.Step();
    EXPECT_EQ(Owners(world.beginContacts()), (std::vector<OwnerPair>{{3, 6}, {5, 6}}));
    EXPECT_TRUE(world.endContacts().empty()); // 4 still touches the triggers 3 and 5
}

TEST_F(PhysicsWorldTest, DisabledDestroyedAndInvalidShapesLeaveTheWorld) {
    const ShapeId a = world.CreateShape(Circle(1, {0, 0}, 1));
    const ShapeId b = world.CreateShape(Circle(1, {1, 0}, 2));
    const ShapeId c = world.CreateShape(Circle(1, {0, 1}, 3));
    world.Step();
    ASSERT_EQ(world.beginContacts().size(), 3u);

    world.SetEnabled(b, false);
    world.Step();
    EXPECT_EQ(Owners(world.endContacts()), (std::vector<OwnerPair>{{1, 2}, {2, 3}}));
    world.SetEnabled(b, true);
    world.Step();
    EXPECT_EQ(Owners(world.beginContacts()), (std::vector<OwnerPair>{{1, 2}, {2, 3}}));

    world.DestroyShape(c);
    EXPECT_FALSE(world.IsValid(c));
    EXPECT_EQ(world.GetShape(c), nullptr);
    // The slot is reused at once: the newcomer's contact is a new one, not c's continuing.
    const ShapeId d = world.CreateShape(Circle(1, {0, 1}, 4));
    EXPECT_EQ(d.index, c.index);
    EXPECT_NE(d, c);
    world.SetPosition(c, {100, 100}); // stale ids are ignored
    world.DestroyShape(c);
    EXPECT_TRUE(world.IsValid(d));
    world.Step();
    EXPECT_EQ(Owners(world.endContacts()), (std::vector<OwnerPair>{{1, 3}, {2, 3}}));
    EXPECT_EQ(Owners(world.beginContacts()), (std::vector<OwnerPair>{{1, 4}, {2, 4}}));
    EXPECT_EQ(world.endContacts()[0].shapeB, c);

    // Non-finite places and sizes, and layers out of range, touch nothing.
    ShapeDef bad = Circle(1, {std::numeric_limits<float>::quiet_NaN(), 0}, 5);
    world.SetShape(a, bad);
    bad = Circle(std::numeric_limits<float>::infinity(), {0, 0}, 6);
    world.SetShape(b, bad);
    world.SetShape(d, Circle(1, {0, 0}, 7, 32));
    world.Step();
    EXPECT_EQ(world.touchingCount(), 0);
    EXPECT_EQ(world.endContacts().size(), 3u);
    EXPECT_EQ(world.shapeCount(), 3);
}

namespace {

// The touching pairs of owners among `ids`, by testing every pair of definitions.
std::set<OwnerPair> AllPairs(const PhysicsWorld& world, const std::vector<ShapeId>& ids,
                             const PhysicsLayers& layers) {
    std::set<OwnerPair> expected;
    for (size_t i = 0; i < ids.size(); ++i) {
        for (size_t j = i + 1; j < ids.size(); ++j) {
            const ShapeDef& a = *world.GetShape(ids[i]);
            const ShapeDef& b = *world.GetShape(ids[j]);
            if (!a.enabled || !b.enabled || !(a.isTrigger || b.isTrigger) ||
                layers.GetIgnoreLayerCollision(a.layer, b.layer))
                continue;
            auto asBox = [](const ShapeDef& d) {
                const float r = d.angle * Engine::Mathf::Deg2Rad;
                return Engine::PhysicsDetail::Box{d.position,
                                                  {std::fabs(d.size.x) / 2, std::fabs(d.size.y) / 2},
                                                  d.angle == 0 ? 1.0f : std::cos(r),
                                                  d.angle == 0 ? 0.0f : std::sin(r)};
            };
            auto asCircle = [](const ShapeDef& d) {
                return Engine::PhysicsDetail::Circle{d.position, std::fabs(d.radius)};
            };
            using Engine::ShapeType;
            bool hit;
            if (a.type == ShapeType::Circle && b.type == ShapeType::Circle)
                hit = Engine::PhysicsDetail::Overlap(asCircle(a), asCircle(b));
            else if (a.type == ShapeType::Circle)
                hit = Engine::PhysicsDetail::Overlap(asCircle(a), asBox(b));
            else if (b.type == ShapeType::Circle)
                hit = Engine::PhysicsDetail::Overlap(asCircle(b), asBox(a));
            else
                hit = Engine::PhysicsDetail::Overlap(asBox(a), asBox(b));
            if (hit)
                expected.emplace(std::minmax(a.owner, b.owner));
        }
    }
    return expected;
}

// Steps the world, applies its begins and ends to `touching`, and checks that this is exactly
// `expected` and that no begin or end is reported twice or out of turn.
void StepAndCompare(PhysicsWorld& world, std::set<OwnerPair>& touching, const std::set<OwnerPair>& expected,
                    const std::string& label) {
    world.Step();
    for (const auto& c : world.endContacts())
        ASSERT_EQ(touching.erase(std::minmax(c.ownerA, c.ownerB)), 1u) << label;
    for (const auto& c : world.beginContacts())
        ASSERT_TRUE(touching.emplace(std::minmax(c.ownerA, c.ownerB)).second) << label;
    std::vector<OwnerPair> missing, extra;
    std::set_difference(expected.begin(), expected.end(), touching.begin(), touching.end(),
                        std::back_inserter(missing));
    std::set_difference(touching.begin(), touching.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    ASSERT_TRUE(missing.empty() && extra.empty())
        << label << ": " << missing.size() << " missed, " << extra.size() << " extra, first "
        << (missing.empty() ? extra[0] : missing[0]).first << "-"
        << (missing.empty() ? extra[0] : missing[0]).second;
    ASSERT_EQ(world.touchingCount(), static_cast<int>(expected.size())) << label;
}

} // namespace

// The grid must find exactly the pairs an all-pairs test finds, whatever the cell size, with
// shapes of every kind and size (including ones too big for the grid and far-away ones), over
// several steps of motion; with a random matrix, and with one where most layers do not touch
// themselves, so that layers look each other up instead of sweeping. With areas, a tenth of the
// shapes are areas (more than the world has bits for, so some act as ordinary shapes) and some
// switch mode between steps, which must neither end nor begin their contacts.
TEST(PhysicsWorldDifferential, GridMatchesAllPairsOverRandomShapes) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> coord(-20, 20);
    std::uniform_real_distribution<float> unit(0, 1);
    // Far-away shapes make the grid hash its cells; without them the coarser cells stay dense.
    for (const bool areas : {false, true})
    for (const bool selfless : {false, true})
        for (const bool farAway : {false, true})
            for (const float cell : {0.0f, 0.05f, 0.7f, 3.0f, 1000.0f}) {
                PhysicsLayers layers;
                for (int i = 0; i < 12; ++i)
                    layers.IgnoreLayerCollision(static_cast<int>(rng() % 6), static_cast<int>(rng() % 6));
                if (selfless) {
                    for (int layer = 1; layer < 6; ++layer)
                        layers.IgnoreLayerCollision(layer, layer);
                    layers.IgnoreLayerCollision(0, 0, false);
                }
                PhysicsWorld world(layers);
                world.cellSize(cell);

                auto randomDef = [&](uint64_t owner) {
                    const float pick = unit(rng);
                    const float scale = pick < 0.05f ? 30.0f : (pick < 0.1f ? 0.01f : 1.0f);
                    ShapeDef def = unit(rng) < 0.5f
                                       ? ShapeDef::MakeCircle(unit(rng) * scale)
                                       : ShapeDef::MakeBox({unit(rng) * 2 * scale, unit(rng) * 2 * scale});
                    if (def.type == Engine::ShapeType::Box && unit(rng) < 0.3f)
                        def.angle = unit(rng) * 360.0f;
                    def.position = {coord(rng), coord(rng)};
                    if (farAway && unit(rng) < 0.02f)
                        def.position.x = 3.0e9f; // beyond the clamped cell range
                    def.layer = static_cast<int>(rng() % 6);
                    def.enabled = unit(rng) > 0.05f;
                    def.isTrigger = unit(rng) > 0.2f;
                    def.isArea = areas && unit(rng) < 0.1f;
                    def.owner = owner;
                    return def;
                };
                std::vector<ShapeId> ids;
                for (uint64_t i = 0; i < 400; ++i)
                    ids.push_back(world.CreateShape(randomDef(i)));

                std::set<OwnerPair> touching;
                for (int step = 0; step < 4; ++step) {
                    const std::set<OwnerPair> expected = AllPairs(world, ids, layers);
                    ASSERT_NO_FATAL_FAILURE(
                        StepAndCompare(world, touching, expected,
                                       "cell " + std::to_string(cell) + (farAway ? " far" : "") +
                                           (selfless ? " selfless" : "") + (areas ? " areas" : "") +
                                           " step " + std::to_string(step)));
                    ASSERT_GT(expected.size(), 20u); // the fixture really exercises contacts

                    // Move some shapes a little, replace a few, and destroy and recreate some.
                    for (size_t i = 0; i < ids.size(); ++i) {
                        const ShapeDef& d = *world.GetShape(ids[i]);
                        if (i % 3 == 0)
                            world.SetPosition(ids[i],
                                              d.position + Vector2{unit(rng) - 0.5f, unit(rng) - 0.5f});
                        if (areas && i % 41 == 7)
                            world.EditShape(ids[i])->isArea = !d.isArea;
                        if (i % 37 == 5) {
                            const uint64_t owner = d.owner;
                            world.DestroyShape(ids[i]);
                            ids[i] = world.CreateShape(randomDef(owner + 1000));
                        }
                    }
                }
            }
}

// The game's shape of world: thousands of bullets on a layer that does not touch itself, one hero
// that touches only bullets, and one field-wide area over them all that touches only bullets,
// some bullets leaving it. The hero fits a cell or (with the smallest cells) queries the grid. The
// field is an ordinary shape or, as in the game, an area.
TEST(PhysicsWorldDifferential, BulletsUnderOneLargeAreaMatchAllPairs) {
    std::mt19937 rng(777);
    std::uniform_real_distribution<float> unit(0, 1);
    for (const bool area : {false, true})
    for (const float cell : {0.0f, 0.3f, 4.0f}) {
        PhysicsLayers layers;
        const int player = layers.NameToLayer("Player");
        const int screen = layers.NameToLayer("Screen");
        const int bullet = layers.NameToLayer("Bullet");
        HeroAndFieldTouchOnlyBullets(layers);
        layers.IgnoreLayerCollision(bullet, bullet);
        PhysicsWorld world(layers);
        world.cellSize(cell);

        std::vector<ShapeId> ids;
        ids.push_back(world.CreateShape(Circle(0.4f, {0, 0}, 0, player)));
        ShapeDef field = ShapeDef::MakeBox({10, 18});
        field.owner = 1;
        field.layer = screen;
        field.isArea = area;
        ids.push_back(world.CreateShape(field));
        std::vector<Vector2> velocity;
        for (uint64_t i = 0; i < 1500; ++i) {
            // Half the bullets crowd the hero; the rest fill the field and a margin beyond it.
            const float spread = i % 2 == 0 ? 2.0f : 14.0f;
            ids.push_back(world.CreateShape(
                Circle(0.05f + 0.1f * unit(rng),
                       {(unit(rng) - 0.5f) * spread, (unit(rng) - 0.5f) * spread * 1.5f}, 2 + i, bullet)));
            velocity.push_back({unit(rng) - 0.5f, unit(rng) - 0.5f});
        }

        std::set<OwnerPair> touching;
        size_t heroContacts = 0, fieldEnds = 0;
        for (int step = 0; step < 5; ++step) {
            const std::set<OwnerPair> expected = AllPairs(world, ids, layers);
            ASSERT_NO_FATAL_FAILURE(StepAndCompare(
                world, touching, expected, "cell " + std::to_string(cell) + " step " + std::to_string(step)));
            for (const OwnerPair& pair : expected)
                heroContacts += pair.first == 0 ? 1 : 0;
            for (const auto& c : world.endContacts())
                fieldEnds += c.ownerA == 1 ? 1 : 0;
            for (size_t i = 2; i < ids.size(); ++i)
                world.SetPosition(ids[i], world.GetShape(ids[i])->position + velocity[i - 2]);
        }
        EXPECT_GT(heroContacts, 10u) << "cell " << cell; // the hero is really hit
        EXPECT_GT(fieldEnds, 10u) << "cell " << cell;    // and bullets really leave the field
    }
}

// A step writes the proxies at the last step's layer runs while the layers below the last one
// keep their counts; everything else must come out as from scratch. Between steps the bullets
// (the last layer) grow and shrink in number, and now and then the hero leaves (a lower layer
// shrinks while the last one grows), a second hero joins, or a bullet moves to a layer above the
// bullets' and back.
TEST(PhysicsWorldDifferential, LayerRunsKeptFromTheLastStepMatchAllPairs) {
    std::mt19937 rng(4242);
    std::uniform_real_distribution<float> unit(0, 1);
    PhysicsLayers layers;
    const int player = layers.NameToLayer("Player");
    const int screen = layers.NameToLayer("Screen");
    const int bullet = layers.NameToLayer("Bullet");
    const int above = bullet + 1;
    HeroAndFieldTouchOnlyBullets(layers);
    layers.IgnoreLayerCollision(bullet, bullet);
    layers.IgnoreLayerCollision(player, above, false);
    PhysicsWorld world(layers);

    uint64_t nextOwner = 0;
    auto bulletDef = [&] {
        return Circle(0.1f + 0.2f * unit(rng), {(unit(rng) - 0.5f) * 4, (unit(rng) - 0.5f) * 4}, nextOwner++,
                      bullet);
    };
    std::vector<ShapeId> ids;
    const ShapeId hero = world.CreateShape(Circle(0.6f, {0, 0}, nextOwner++, player));
    ids.push_back(hero);
    ShapeDef field = ShapeDef::MakeBox({3, 3});
    field.owner = nextOwner++;
    field.layer = screen;
    field.isArea = true;
    ids.push_back(world.CreateShape(field));
    for (int i = 0; i < 300; ++i)
        ids.push_back(world.CreateShape(bulletDef()));

    std::set<OwnerPair> touching;
    ShapeId secondHero;
    for (int step = 0; step < 40; ++step) {
        const std::set<OwnerPair> expected = AllPairs(world, ids, layers);
        ASSERT_NO_FATAL_FAILURE(StepAndCompare(world, touching, expected, "step " + std::to_string(step)));
        // Bullets expire and new ones come, a different number each step.
        const int gone = static_cast<int>(rng() % 30);
        for (int k = 0; k < gone && ids.size() > 3; ++k) {
            const size_t at = 2 + rng() % (ids.size() - 2);
            if (ids[at] == hero || ids[at] == secondHero)
                continue;
            world.DestroyShape(ids[at]);
            ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(at));
        }
        for (int k = static_cast<int>(rng() % 30); k > 0; --k)
            ids.push_back(world.CreateShape(bulletDef()));
        for (size_t i = 2; i < ids.size(); ++i)
            if (ids[i] != secondHero)
                world.SetPosition(ids[i], world.GetShape(ids[i])->position +
                                              Vector2{unit(rng) - 0.5f, unit(rng) - 0.5f});
        switch (step % 8) {
        case 2:
            world.SetEnabled(hero, false);
            break; // fewer below, more on the last layer
        case 3:
            world.SetEnabled(hero, true);
            break;
        case 4:
            world.EditShape(ids.back())->layer = above;
            break;
        case 5:
            world.EditShape(ids.back())->layer = bullet;
            break;
        case 6:
            secondHero = world.CreateShape(Circle(0.6f, {1, 1}, nextOwner++, player));
            ids.push_back(secondHero);
            break;
        case 7:
            world.DestroyShape(secondHero);
            ids.erase(std::find(ids.begin(), ids.end(), secondHero));
            secondHero = {};
            break;
        default:
            break;
        }
    }
}

// Circles on a lattice touch their four side neighbours exactly at the edge, with centres on cell
// borders and at both edges of the occupied grid: every side pair must be found once, whether the
// shapes fit the cells, fill them exactly, or are too big and query the grid instead.
TEST(PhysicsWorldDifferential, LatticeTouchingAtCellBordersFindsEveryPairOnce) {
    constexpr int kSide = 20;
    for (const float cell : {0.0f, 0.5f, 0.75f, 0.25f}) {
        for (const float origin : {0.0f, -7.5f}) {
            PhysicsLayers layers;
            PhysicsWorld world(layers);
            world.cellSize(cell);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    world.CreateShape(Circle(
                        0.25f, {origin + 0.5f * static_cast<float>(x), origin + 0.5f * static_cast<float>(y)},
                        static_cast<uint64_t>(y * kSide + x)));
            world.Step();
            std::set<OwnerPair> found;
            for (const auto& c : world.beginContacts())
                EXPECT_TRUE(found.emplace(std::minmax(c.ownerA, c.ownerB)).second)
                    << "cell " << cell << " twice";
            std::set<OwnerPair> expected;
            for (uint64_t y = 0; y < kSide; ++y) {
                for (uint64_t x = 0; x < kSide; ++x) {
                    if (x + 1 < kSide)
                        expected.emplace(y * kSide + x, y * kSide + x + 1);
                    if (y + 1 < kSide)
                        expected.emplace(y * kSide + x, (y + 1) * kSide + x);
                }
            }
            EXPECT_EQ(found, expected) << "cell " << cell << " origin " << origin;
        }
    }
}
