/*
 * Follows pooled instances through their life: made from a template on the pool's first frame,
 * popped into use, and given back to an idle stack where the last one returned is the next one
 * taken. The pool tests compare the active and inactive counts after each move. The rest cover
 * helpers that also create, switch or destroy objects over frames: the particle that returns
 * itself, the destroy timer, the child maker and the starters. Settings are made while the host
 * object is inactive, because activating it starts the components that read them.
 */
#include "support/WorldFixture.h"

#include "engine/animation/ParticleSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "framework/behaviour/BehaviourPool.h"
#include "framework/behaviour/ChildMaker.h"
#include "framework/behaviour/SceneObjectStarters.h"

#include <string>
#include <vector>

namespace {

using Engine::Runtime;
using Engine::SceneObject;
using Tolvan::ObjectTemplate;

class Coin : public Tolvan::PooledBehaviour<Coin> {
public:
    int value = 7;
    int restores = 0;

protected:
    // Puts back the starting value, so a coin that was changed while in use and reads 7 after its
    // return shows that the restore ran.
    void RestoreDefault(const ObjectTemplate&) override {
        value = 7;
        ++restores;
    }
};

using CoinPool = Tolvan::BehaviourPool<Coin>;

ObjectTemplate CoinTemplate() {
    // Coin sits on the template's root, which is where the pool tests look for it on each
    // instance.
    return Engine::Template::FromBuilder("Coin", [](SceneObject& root) { root.AddComponent<Coin>(); });
}

class PoolsTest : public TestSupport::WorldFixture {
protected:
    // A registered pool that has had its first frame.
    static CoinPool* MakePool(ObjectTemplate templ, int size = 20, std::string name = "coins") {
        SceneObject* object = SceneObject::Create("Pool");
        object->SetActive(false); // settings first, then the creation step registers the name
        auto* pool = object->AddComponent<CoinPool>();
        pool->m_szPoolName = std::move(name);
        pool->m_templateObject = std::move(templ);
        pool->m_iPoolSize = size;
        pool->isRegistered = true;
        // Activation registers the pool under the name set above, and the step after it is the
        // frame in which the idle stack is filled. Without that step the pool would still be empty
        // when handed to the test.
        object->SetActive(true);
        Runtime::Step();
        return pool;
    }
};

TEST_F(PoolsTest, FirstFrameFillsTheIdleStackWithInactiveInstancesOnlyWhenATemplateIsSet) {
    CoinPool* pool = MakePool(CoinTemplate());
    EXPECT_EQ(pool->inactiveCount(), 20);
    EXPECT_EQ(pool->activeCount(), 0);
    EXPECT_EQ(pool->transform()->childCount(), 20);
    for (int i = 0; i < pool->transform()->childCount(); ++i) {
        SceneObject* child = pool->transform()->GetChild(i)->sceneObject();
        EXPECT_FALSE(child->activeSelf());
        EXPECT_TRUE(child->GetComponent<Coin>()->isInPool());
        EXPECT_EQ(child->GetComponent<Coin>()->poolName(), "coins");
    }

    // A pool without a template fills nothing and pops null, and the failed pop must not be
    // counted as an active instance.
    CoinPool* empty = MakePool(nullptr, 20, "none");
    EXPECT_EQ(empty->inactiveCount(), 0);
    EXPECT_EQ(empty->PopInstance(), nullptr);
    EXPECT_EQ(empty->activeCount(), 0);
}

TEST_F(PoolsTest, PopTakesTheTopOrMakesOneAndAGiveBackCountsOnce) {
    CoinPool* pool = MakePool(CoinTemplate(), 1);
    Coin* first = pool->PopInstance();
    ASSERT_NE(first, nullptr);
    Coin* made = pool->PopInstance(); // the stack is empty now: a new one
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, first);
    EXPECT_TRUE(made->sceneObject()->activeSelf());
    EXPECT_EQ(pool->activeCount(), 2);
    EXPECT_EQ(pool->inactiveCount(), 0);

    // Three attempts to give back the same coin must count as one: one idle, and one active
    // because the first coin is still out.
    made->value = 99;
    made->BackToPool();
    made->BackToPool();
    pool->PushInstance(made);
    EXPECT_EQ(pool->inactiveCount(), 1);
    EXPECT_EQ(pool->activeCount(), 1);
    EXPECT_EQ(made->value, 7);
    EXPECT_FALSE(made->sceneObject()->activeSelf());

    EXPECT_EQ(pool->PopInstance(), made); // last given back, first taken
    pool->PushAllInstances();
    EXPECT_EQ(pool->activeCount(), 0);
    EXPECT_EQ(pool->inactiveCount(), 2);
    EXPECT_EQ(pool->PopInstance(), made); // pushed in the order taken: `made` is on top
}

TEST_F(PoolsTest, DestroyingAnIdleInstanceInTheMiddleForgetsOnlyThatOne) {
    CoinPool* pool = MakePool(CoinTemplate(), 3);
    // The names describe where each coin will lie after the pushes below, not the order of these
    // pops.
    Coin* top = pool->PopInstance();
    Coin* middle = pool->PopInstance();
    Coin* bottom = pool->PopInstance();
    pool->PushInstance(bottom);
    pool->PushInstance(middle);
    pool->PushInstance(top);

    // The middle coin is neither next to be popped nor last, so the pool has to take it out of the
    // stack while keeping the order of the other two.
    Engine::Destroy(middle->sceneObject());
    Runtime::Step();
    EXPECT_EQ(pool->inactiveCount(), 2);
    EXPECT_EQ(pool->PopInstance(), top);
    EXPECT_EQ(pool->PopInstance(), bottom);
}

TEST_F(PoolsTest, AnInstanceWithoutItsPoolIsLeftAlone) {
    CoinPool* pool = MakePool(CoinTemplate(), 1);
    Coin* coin = pool->PopInstance();
    // After this call the coin no longer returns to the pool: BackToPool does nothing, and the
    // pool goes on counting it as active.
    coin->DelInstance();
    coin->BackToPool();
    EXPECT_EQ(pool->activeCount(), 1);
}

TEST_F(PoolsTest, AParticleGoesBackOneFrameAfterItsEffectEnds) {
    auto templ = Engine::Template::FromBuilder("Spark", [](SceneObject& root) {
        // The effect sits on a child while the pooled component is on the root, so the particle
        // has to find its system below itself.
        SceneObject* child = SceneObject::Create("Effect", root.transform());
        child->AddComponent<Engine::ParticleSystem>()->duration = 0.05f; // three frames at 1/60 s
        root.AddComponent<Tolvan::PooledParticle>();
    });
    // Built by hand with the same steps as MakePool, which makes coin pools only.
    SceneObject* object = SceneObject::Create("Pool");
    object->SetActive(false);
    auto* pool = object->AddComponent<Tolvan::BehaviourPool<Tolvan::PooledParticle>>();
    pool->m_szPoolName = "sparks";
    pool->m_templateObject = templ;
    pool->m_iPoolSize = 1;
    pool->isRegistered = true;
    object->SetActive(true);
    Runtime::Step();

    Tolvan::PooledParticle* spark = pool->PopInstance();
    ASSERT_NE(spark, nullptr);
    ASSERT_TRUE(spark->m_particleSystem.Get()->isPlaying());
    // Each frame checks the effect at that frame's game time: in use exactly while it is alive.
    int frames = 0;
    // The limit of 10 frames ends the loop if the particle never goes back; the active count
    // checked afterwards then fails.
    while (pool->activeCount() == 1 && frames < 10) {
        Runtime::Step();
        ++frames;
        // Asked again after the step, since the particle may have gone back during that very frame
        // and its effect may then be over.
        if (pool->activeCount() == 1) {
            EXPECT_TRUE(spark->m_particleSystem.Get()->IsAlive()) << "still in use after its effect ended";
        }
    }
    EXPECT_EQ(pool->activeCount(), 0);
    // An effect of three frames must not be cut short by an early return.
    EXPECT_GE(frames, 3);
    EXPECT_FALSE(spark->m_particleSystem.Get()->isPlaying());
}

TEST_F(PoolsTest, ADisablingTimerFiresAgainAfterItsObjectIsReEnabled) {
    SceneObject* object = SceneObject::Create("Flash");
    object->SetActive(false);
    auto* timer = object->AddComponent<Tolvan::DestroyTimer>();
    timer->m_fTime = 0.1f;
    // Makes the timer switch its object off instead of destroying it. 0.1 s is six frames at 1/60
    // s, so the limit of 12 leaves room.
    timer->m_bDisable = true;
    object->SetActive(true);
    for (int i = 0; i < 12 && object->activeSelf(); ++i)
        Runtime::Step();
    ASSERT_FALSE(object->activeSelf());

    object->SetActive(true);
    // If the time already counted had been kept, this frame would switch the object off again at
    // once.
    Runtime::Step();
    EXPECT_TRUE(object->activeSelf()); // the count restarted
    for (int i = 0; i < 12 && object->activeSelf(); ++i)
        Runtime::Step();
    EXPECT_FALSE(object->activeSelf());

    SceneObject* doomed = SceneObject::Create("Doomed");
    const Engine::Ref<SceneObject> ref = doomed->ref();
    doomed->SetActive(false);
    // m_bDisable is left alone here, so the timer destroys the object. Adding the timer to an
    // inactive object lets the zero time be set before the timer starts.
    doomed->AddComponent<Tolvan::DestroyTimer>()->m_fTime = 0.0f;
    doomed->SetActive(true);
    // Two frames leave room for the timer to fire and for the destruction to take effect.
    Runtime::Step();
    Runtime::Step();
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(PoolsTest, ChildMakerMakesReadsAndClearsChildren) {
    SceneObject* object = SceneObject::Create("List");
    auto* maker = Tolvan::ChildMakerBehaviour<Coin>::CreateChildMaker(object, CoinTemplate());
    ASSERT_NE(maker, nullptr);
    // A maker needs both a template and an object to live on; with either missing none is made.
    EXPECT_EQ(Tolvan::ChildMaker::CreateChildMaker(object, nullptr), nullptr);
    EXPECT_EQ(Tolvan::ChildMaker::CreateChildMaker(nullptr, CoinTemplate()), nullptr);

    Coin* a = maker->CreateChild();
    Coin* b = maker->CreateChild();
    ASSERT_NE(a, nullptr);
    // Passing null in place of a template makes no child, so the count below stays at 2.
    EXPECT_EQ(maker->CreateChild(nullptr), nullptr);
    EXPECT_EQ(maker->childCount(), 2);
    EXPECT_EQ(maker->GetChild(0), a);
    EXPECT_EQ(maker->GetChild(1), b);
    EXPECT_EQ(maker->GetChild(-1), nullptr);
    // childCount is one past the last valid index.
    EXPECT_EQ(maker->GetChild(maker->childCount()), nullptr);

    maker->transform()->localPosition({1, 2, 0});
    maker->BackupPosition();
    // Moved away after the backup, so the x of 1 below can only come from the restore.
    maker->transform()->localPosition({5, 5, 0});
    maker->RestorePosition();
    EXPECT_EQ(maker->transform()->localPosition().x, 1.0f);

    const Engine::Ref<Coin> kept(a);
    maker->ClearChildren();
    EXPECT_EQ(maker->childCount(), 0); // at once, before the end of the frame
    Runtime::Step();
    EXPECT_EQ(kept.Get(), nullptr);
}

TEST_F(PoolsTest, StartersMakeAndSwitchOnTheirListsAtTheirSteps) {
    SceneObject* sleeping = SceneObject::Create("Sleeping");
    sleeping->SetActive(false);
    SceneObject* later = SceneObject::Create("Later");
    later->SetActive(false);

    SceneObject* host = SceneObject::Create("Host");
    host->SetActive(false);
    auto* activator = host->AddComponent<Tolvan::SceneObjectActivator>();
    // Awake lists are handled as soon as the host is activated, start lists on the first frame
    // after it. The nulls are skipped: the maker has one child after activation and two after the
    // step.
    activator->m_objAwakes = {sleeping->ref(), nullptr};
    activator->m_objStarts = {later->ref()};
    auto* maker = host->AddComponent<Tolvan::SceneObjectInstantiater>();
    maker->m_objAwakes = {CoinTemplate(), nullptr};
    maker->m_objStarts = {CoinTemplate()};
    host->SetActive(true);
    EXPECT_TRUE(sleeping->activeSelf());
    EXPECT_FALSE(later->activeSelf());
    EXPECT_EQ(host->transform()->childCount(), 1);
    Runtime::Step();
    EXPECT_TRUE(later->activeSelf());
    EXPECT_EQ(host->transform()->childCount(), 2);
}

} // namespace
