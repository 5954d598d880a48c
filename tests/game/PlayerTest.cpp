/*
 * Drives one hero through a headless world frame by frame and checks its movement, its range
 * limit, its input state and its part in ending a run. Tests feed input through the hero's static
 * requests, step the runtime, then read the position, the held directions or the play status back.
 * The play manager shares the run state with the hero: a frame moves the hero during a run, but
 * not after the result. The fixture therefore steps once before it starts the run, and distances
 * are compared with speed times one frame, 3 / 60 = 0.05 units.
 */
#include "game/hero/Player.h"
#include "game/run/PlayManager.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

using Zibber::PLAY_STATUS;
using Zibber::Player;
using Zibber::PlayManager;
using Dir = Player::MOVE_DIRECTION;
using Engine::Vector3;

// Expected distances assume that one runtime step lasts exactly this long.
constexpr float kStep = 1.0f / 60.0f;
constexpr float kSpeed = 3.0f;

// A headless 720 x 1280 world with the play manager and one hero at speed 3, started so that
// its range is set, and a run in progress.
class PlayerTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::HeadlessBackend::Install();
        Engine::SceneObject::Create("PlayManager")->AddComponent<PlayManager>();
        Engine::SceneObject* object = Engine::SceneObject::Create("Hero");
        hero = object->AddComponent<Player>();
        hero->m_fMoveSpeed = kSpeed;
        Engine::Runtime::Step(); // Start: subscriptions and the range
        PlayManager::ReqStartPlay();
    }
    // The screen size outlives the world, so it is put back here; otherwise the shapes set by the
    // range test would change the hero's range in later tests.
    void TearDown() override {
        WorldFixture::TearDown();
        Engine::Screen::Reset();
    }

    // Runs one frame and answers how far the hero moved.
    Vector3 StepMove() {
        const Vector3 before = Player::position();
        Engine::Runtime::Step();
        return Player::position() - before;
    }

    // Adds to what is already held and releases nothing, so successive calls in a test accumulate.
    static void Hold(std::initializer_list<Dir> directions) {
        for (Dir d : directions)
            Player::ReqAddMove(d);
    }

    Engine::Ref<Player> hero;
};

TEST_F(PlayerTest, HeldArrowsMoveAtOneSpeedInEveryDirection) {
    const float d = kSpeed * kStep;
    // Share of each axis on a diagonal: 0.05 / 1.414 is about 0.0354, which makes the whole step
    // 0.05 long again.
    const float diagonal = d / std::sqrt(2.0f);
    struct Case {
        std::vector<Dir> held;
        Vector3 expected;
    };
    const std::vector<Case> cases{
        {{Dir::LEFT}, {-d, 0, 0}},
        {{Dir::RIGHT}, {d, 0, 0}},
        {{Dir::UP}, {0, d, 0}},
        {{Dir::DOWN}, {0, -d, 0}},
        {{Dir::LEFT, Dir::RIGHT}, {0, 0, 0}},
        {{Dir::UP, Dir::RIGHT}, {diagonal, diagonal, 0}},
        {{Dir::LEFT, Dir::RIGHT, Dir::DOWN}, {0, -d, 0}},
        {{Dir::LEFT, Dir::RIGHT, Dir::UP, Dir::DOWN}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Drops the directions of the previous case. Without it the second case would hold LEFT
        // and RIGHT together and stand still.
        hero->OnClearPlay();
        for (Dir dir : c.held)
            Player::ReqAddMove(dir);
        const Vector3 moved = StepMove();
        // The loop variable is a reference into the vector, so the pointer difference is the
        // zero-based case index.
        EXPECT_NEAR(moved.x, c.expected.x, 1e-5f) << "case " << (&c - cases.data());
        EXPECT_NEAR(moved.y, c.expected.y, 1e-5f) << "case " << (&c - cases.data());
    }
}

TEST_F(PlayerTest, ReleasingOneOfTwoOppositeArrowsMovesTheOtherWayAtOnce) {
    Hold({Dir::LEFT, Dir::RIGHT});
    EXPECT_NEAR(StepMove().x, 0.0f, 1e-6f);
    Player::ReqDelMove(Dir::LEFT);
    EXPECT_NEAR(StepMove().x, kSpeed * kStep, 1e-5f);
}

TEST_F(PlayerTest, PadDirectionAndInputSpeed) {
    // A short pad vector is stored at unit length; the input speed alone sets the pace.
    Player::SetMoveDirection({0.0f, 0.3f, 0.0f});
    EXPECT_NEAR(hero->dirForward().magnitude(), 1.0f, 1e-6f);
    EXPECT_NEAR(StepMove().y, kSpeed * kStep, 1e-5f);
    Player::SetInputSpeed(0.3f);
    EXPECT_NEAR(StepMove().y, 0.3f * kSpeed * kStep, 1e-5f);

    // The pad adds to the arrows before the sum is made unit length.
    Player::SetInputSpeed(1.0f);
    // Right from the pad and up from the arrow sum to (1, 1), so both axes advance equally. The
    // input speed had to return to 1 first, or the step would be 0.015 instead of 0.05.
    Player::SetMoveDirection({1.0f, 0.0f, 0.0f});
    Hold({Dir::UP});
    const Vector3 moved = StepMove();
    EXPECT_NEAR(moved.x, moved.y, 1e-6f);
    EXPECT_NEAR(moved.magnitude(), kSpeed * kStep, 1e-5f);

    // A zero vector has no direction to scale to unit length and must stay zero, which is how the
    // pad is let go.
    Player::SetMoveDirection(Vector3::zero());
    EXPECT_EQ(hero->dirForward().magnitude(), 0.0f);
}

TEST_F(PlayerTest, NeverLeavesTheCircleAndSlidesAlongItsEdge) {
    ASSERT_NEAR(hero->adjustMoveRange(), 2.0f, 1e-6f);
    Hold({Dir::RIGHT});
    // 120 frames at 0.05 would cover 6 units, three times the radius. The edge is reached after
    // about 40 frames, and the rest press against it.
    for (int i = 0; i < 120; ++i) {
        Engine::Runtime::Step();
        ASSERT_LE(Player::position().magnitude(), 2.0f + 1e-5f);
    }
    EXPECT_NEAR(Player::position().x, 2.0f, 1e-5f);
    // Pushing up while pressed against the right edge slides round the circle.
    Hold({Dir::UP});
    // RIGHT is still held, so the push is diagonal: its outward part is cut off by the circle and
    // the remainder carries the hero along the edge.
    for (int i = 0; i < 30; ++i)
        Engine::Runtime::Step();
    const Vector3 p = Player::position();
    EXPECT_NEAR(p.magnitude(), 2.0f, 1e-4f);
    EXPECT_GT(p.y, 0.5f);
    EXPECT_LT(p.x, 2.0f - 0.1f);
}

TEST_F(PlayerTest, AHeroPlacedOutsideIsPulledOntoTheEdgeEvenWhenStill) {
    PlayManager::ReqExitPlay(); // frame time 0
    hero->transform()->position({0.0f, 5.0f, 0.0f});
    Engine::Runtime::Step();
    EXPECT_NEAR(Player::position().y, 2.0f, 1e-5f);
}

TEST_F(PlayerTest, RangeFollowsTheScreenShape) {
    struct Case {
        int width, height;
        float range;
    };
    // The radius scales with the screen's width/height ratio over the reference's 9:16. 1080 x
    // 1920 has the same ratio and keeps 2, 1280 x 720 gives 2 * 1.778 / 0.5625, about 6.32, and an
    // empty screen falls back to 2.
    for (const Case& c : {Case{720, 1280, 2.0f}, Case{1080, 1920, 2.0f},
                          Case{1280, 720, 2.0f * (16.0f / 9.0f) / (9.0f / 16.0f)}, Case{0, 0, 2.0f}}) {
        Engine::Screen::SetResolution(c.width, c.height);
        hero->OnScreenResolution({}); // the value given is not used
        EXPECT_NEAR(hero->adjustMoveRange(), c.range, 1e-4f) << c.width << "x" << c.height;
    }
    // A reference shape without a height (or width) falls back to the plain radius.
    Engine::Screen::SetResolution(1280, 720);
    // The screen is still 1280 x 720, where a usable reference gave 6.32, so a result of 2 can
    // only come from the fallback.
    hero->m_vecMoveRangeRes = {720.0f, 0.0f};
    hero->OnScreenResolution({});
    EXPECT_EQ(hero->adjustMoveRange(), 2.0f);
    hero->m_vecMoveRangeRes = {0.0f, 1280.0f};
    hero->OnScreenResolution({});
    EXPECT_EQ(hero->adjustMoveRange(), 2.0f);
}

TEST_F(PlayerTest, DirectionEventsOnlyOnRealChanges) {
    int raised = 0;
    Player::onMoveDirections().Add([&raised](Player*) { ++raised; });
    Player::ReqAddMove(Dir::UP);
    Player::ReqAddMove(Dir::UP);
    EXPECT_EQ(raised, 1);
    Player::ReqDelMove(Dir::DOWN);
    EXPECT_EQ(raised, 1);
    Player::ReqDelMove(Dir::UP);
    EXPECT_EQ(raised, 2);
    // Out of range: nothing held, the event is still raised on add only.
    Player::ReqAddMove(Dir::NONE);
    Player::ReqAddMove(Dir::COUNT);
    Player::ReqDelMove(Dir::NONE);
    // The count goes from 2 to 4 through the two adds; this release contributes nothing.
    EXPECT_EQ(raised, 4);
    EXPECT_FALSE(hero->IsMoving(Dir::NONE));
    EXPECT_FALSE(hero->IsMoving(Dir::COUNT));
    // Clearing raises nothing.
    Hold({Dir::LEFT, Dir::DOWN});
    // The two holds above raised events of their own, so the count restarts to measure the clear
    // alone.
    raised = 0;
    hero->ClearMoveDirections();
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(hero->IsMoving(Dir::LEFT));
}

TEST_F(PlayerTest, EveryRunStartAndExitResetsPositionAndInput) {
    Hold({Dir::RIGHT, Dir::UP});
    Player::SetMoveDirection({1, 0, 0});
    Player::SetInputSpeed(0.5f);
    for (int i = 0; i < 10; ++i)
        Engine::Runtime::Step();
    PlayManager::ReqResultPlay();
    // Held directions survive the result until the next reset.
    EXPECT_TRUE(hero->IsMoving(Dir::RIGHT));
    const Vector3 frozen = Player::position();
    // Makes sure the hero really left the centre, so that the zero position after the restart
    // proves a reset.
    EXPECT_NE(frozen.x, 0.0f);
    EXPECT_EQ(StepMove().magnitude(), 0.0f);

    PlayManager::ReqStartPlay();
    // Read without stepping a frame: the reset takes place inside the start request itself.
    EXPECT_EQ(Player::position().magnitude(), 0.0f);
    EXPECT_FALSE(hero->IsMoving(Dir::RIGHT));
    EXPECT_FALSE(hero->IsMoving(Dir::UP));
    EXPECT_EQ(hero->dirForward().magnitude(), 0.0f);
    EXPECT_EQ(hero->inputSpeed(), 1.0f);
    EXPECT_EQ(StepMove().magnitude(), 0.0f);
}

TEST_F(PlayerTest, SpriteFacesTheSideItMovesTo) {
    auto* sprite = hero->sceneObject()->AddComponent<Engine::SpriteRenderer>();
    hero->m_spritePlayer = sprite;
    Hold({Dir::LEFT});
    Engine::Runtime::Step();
    EXPECT_TRUE(sprite->flipX());
    // LEFT has to go before UP is held, or the diagonal would still contain a sideways step.
    Player::ReqDelMove(Dir::LEFT);
    Hold({Dir::UP}); // no sideways step: the sprite keeps its side
    Engine::Runtime::Step();
    EXPECT_TRUE(sprite->flipX());
    Hold({Dir::RIGHT});
    Engine::Runtime::Step();
    EXPECT_FALSE(sprite->flipX());
}

TEST_F(PlayerTest, ContactEndsTheRunUnlessInvincible) {
    hero->sceneObject()->layer(Engine::LayerMask::NameToLayer("Player"));
    hero->sceneObject()->AddComponent<Engine::CircleCollider2D>()->radius(0.2f);
    // The hero has not moved from the centre, so the new circle overlaps it. The second step
    // completes the removal, which makes the next call a fresh contact.
    auto touch = [] {
        Engine::SceneObject* other = Engine::SceneObject::Create("Other");
        other->layer(Engine::LayerMask::NameToLayer("Bullet"));
        other->AddComponent<Engine::CircleCollider2D>()->radius(0.2f);
        Engine::Runtime::Step();
        Engine::Destroy(other);
        Engine::Runtime::Step();
    };
    // The invincible case comes first because an effective contact ends the run that both cases
    // need.
    hero->m_bInvincible = true;
    touch();
    EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::PLAYING);
    hero->m_bInvincible = false;
    touch();
    EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::RESULT);
}

TEST_F(PlayerTest, RequestsWithoutAHeroAreDropped) {
    Engine::Destroy(hero->sceneObject());
    // The destroyed hero stops being the current instance only once this frame has run.
    Engine::Runtime::Step();
    ASSERT_EQ(Player::currentInstance(), nullptr);
    Player::ReqAddMove(Dir::UP);
    Player::ReqDelMove(Dir::UP);
    Player::SetMoveDirection({1, 0, 0});
    Player::SetInputSpeed(0.5f);
    // With no hero, the position reads as zero.
    EXPECT_EQ(Player::position().magnitude(), 0.0f);
    // Its reset handler is gone with it.
    PlayManager::ReqExitPlay();
    EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::FINISHED);
}

} // namespace
