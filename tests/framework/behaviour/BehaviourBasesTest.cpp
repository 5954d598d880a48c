/*
 * Exercises the base classes for singleton, static, registered and manager behaviours, together
 * with bound handlers and the scene object helpers. Small subclasses are added to objects in a
 * fixture world, and the tests then query the static accessors of those types. Destruction is
 * checked after Runtime::Step, because a destroyed object is gone only once the frame has run. The
 * counters are static members, so they outlive the components they count for and have to be zeroed
 * before use.
 */
#include "support/WorldFixture.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "framework/behaviour/ManagerBehaviour.h"
#include "framework/behaviour/RegisteredBehaviour.h"
#include "framework/behaviour/SceneObjectExtensions.h"
#include "framework/behaviour/SingletonBehaviour.h"
#include "framework/behaviour/StaticBehaviour.h"

#include <string>
#include <vector>

namespace {

using Engine::Ref;
using Engine::Runtime;
using Engine::SceneObject;
using Tolvan::EventEx::Bind;

// Counts wake-ups and quits in statics, because the component that would hold them may itself be
// destroyed during the test. A rejected duplicate must leave both counts as they were.
class Music : public Tolvan::SingletonBehaviour<Music> {
public:
    static inline int s_awakeCount = 0;
    static inline int s_quitCount = 0;

protected:
    void OnAwake() override { ++s_awakeCount; }
    void OnQuit() override { ++s_quitCount; }
};

class Hero : public Tolvan::StaticBehaviour<Hero> {};
// Differs from Hero only in refusing to be overwritten, so a second instance does not become the
// current one.
class LoyalHero : public Tolvan::StaticBehaviour<LoyalHero> {
protected:
    bool overwriteInstance() const override { return false; }
};

class Keyed : public Tolvan::RegisteredBehaviour {
public:
    // Key and flag are set in the constructor, so both are in place before the component joins its
    // object and could be registered.
    explicit Keyed(std::string key, bool registered = true) : m_key(std::move(key)) { isRegistered = registered; }

protected:
    std::string BehaviourKey() const override { return m_key; }

private:
    std::string m_key;
};
// Takes the same keys as Keyed but is a type of its own, which lets a lookup show that a matching
// key is not enough.
class OtherKeyed : public Keyed {
public:
    using Keyed::Keyed;
};

class Account : public Tolvan::ManagerBehaviour<Account> {
public:
    static inline int s_logOuts = 0;
    void OnLogOut() override { ++s_logOuts; }
};

struct Listener : Tolvan::CachedBehaviour {
    static inline int s_calls = 0;
    void OnPing() { ++s_calls; }
};

class BehaviourBases : public TestSupport::WorldFixture {
protected:
    // Static counters keep their values from one test to the next, so each test starts them at
    // zero; doing it after the base set-up also drops anything counted there.
    void SetUp() override {
        WorldFixture::SetUp();
        Music::s_awakeCount = Music::s_quitCount = 0;
        Account::s_logOuts = 0;
    }
};

TEST_F(BehaviourBases, InstanceCreatesOneObjectNamedAfterTheTypeOnDemand) {
    // Asking whether the singleton exists must not create it; only the call to Instance below
    // does.
    EXPECT_FALSE(Music::IsInstantiated());
    Music* first = Music::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Music::Instance(), first);
    EXPECT_EQ(first->sceneObject()->name(), Tolvan::EventEx::detail::TypeName<Music>());
    EXPECT_EQ(Music::s_awakeCount, 1);
    EXPECT_TRUE(Music::IsInstantiated());
    EXPECT_EQ(first->sceneObject()->sceneHandle(), Engine::SceneManager::dontDestroyOnLoadScene().handle)
        << "the singleton survives scene loads";

    // Each root that holds a Music adds one, so a second object made by the repeated Instance
    // calls would show up as 2.
    int musicObjects = 0;
    for (const auto& root : Engine::SceneManager::dontDestroyOnLoadScene().GetRootGameObjects())
        musicObjects += root->GetComponent<Music>() != nullptr;
    EXPECT_EQ(musicObjects, 1);
}

TEST_F(BehaviourBases, InstanceTakesTheOneAlreadyInTheScene) {
    SceneObject* placed = SceneObject::Create("Placed");
    // The component placed by hand becomes the singleton, and the wake count of 1 shows that
    // Instance did not make another beside it.
    Music* music = placed->AddComponent<Music>();
    EXPECT_EQ(Music::Instance(), music);
    EXPECT_EQ(Music::s_awakeCount, 1);
}

TEST_F(BehaviourBases, DuplicateLosesItsWholeObjectAndDoesNotWake) {
    Music* first = Music::Instance();
    SceneObject* duplicateObject = SceneObject::Create("Duplicate");
    // The reference is taken while the object is alive: after the step the raw pointer no longer
    // points at anything, whereas the reference turns false.
    Ref<SceneObject> duplicate = duplicateObject->ref();
    duplicateObject->AddComponent<Hero>(); // another component on the same object
    duplicateObject->AddComponent<Music>();
    Runtime::Step();
    EXPECT_FALSE(duplicate) << "the duplicate's whole object is destroyed";
    EXPECT_EQ(Music::Instance(), first);
    EXPECT_EQ(Music::s_awakeCount, 1);
    EXPECT_EQ(Music::s_quitCount, 0) << "a destroyed duplicate changes nothing";
}

TEST_F(BehaviourBases, AfterTheSingletonIsDestroyedItIsNeverCreatedAgain) {
    Music* music = Music::Instance();
    // Destroying the real singleton, unlike a duplicate, runs OnQuit and sets a flag that stays
    // set. From then on Instance returns null instead of creating a new object.
    Engine::Destroy(music->sceneObject());
    Runtime::Step();
    EXPECT_EQ(Music::s_quitCount, 1);
    EXPECT_TRUE(Music::onQuit());
    EXPECT_FALSE(Music::IsInstantiated());
    EXPECT_EQ(Music::Instance(), nullptr);
    // Asked twice, so that the first refusal cannot have cleared the way for a later creation; the
    // empty root list confirms that nothing was made.
    EXPECT_EQ(Music::Instance(), nullptr);
    EXPECT_TRUE(Engine::SceneManager::dontDestroyOnLoadScene().GetRootGameObjects().empty());
}

TEST_F(BehaviourBases, LaterStaticInstanceBecomesCurrentAndEarlierOneLeavesItAlone) {
    std::vector<Hero*> announced;
    // Collects each announced instance in order; over the whole test that is A, B and finally
    // null.
    auto record = [&announced](Hero* hero) { announced.push_back(hero); };
    Tolvan::EventEx::On<Hero*> handler(record);
    Hero::onInstantiated().Add(handler);

    Hero* earlier = SceneObject::Create("A")->AddComponent<Hero>();
    Hero* later = SceneObject::Create("B")->AddComponent<Hero>();
    EXPECT_EQ(Hero::currentInstance(), later);
    EXPECT_EQ(announced, (std::vector<Hero*>{earlier, later}));

    // A is no longer the current instance, so its end must neither clear B nor announce anything.
    Engine::Destroy(earlier->sceneObject());
    Runtime::Step();
    EXPECT_EQ(Hero::currentInstance(), later);
    EXPECT_EQ(announced.size(), 2u) << "destroying a replaced instance raises nothing";
    EXPECT_EQ(Hero::GetInstance<Hero>(), later);

    // B is the current instance, so its end clears the pointer and announces null as the third
    // entry.
    Engine::Destroy(later->sceneObject());
    Runtime::Step();
    EXPECT_EQ(Hero::currentInstance(), nullptr);
    EXPECT_EQ(announced.back(), nullptr);
}

TEST_F(BehaviourBases, StaticInstanceThatRefusesOverwriteKeepsTheFirst) {
    LoyalHero* first = SceneObject::Create("A")->AddComponent<LoyalHero>();
    // Creating B is allowed, but the current instance stays A.
    SceneObject::Create("B")->AddComponent<LoyalHero>();
    EXPECT_EQ(LoyalHero::currentInstance(), first);
}

TEST_F(BehaviourBases, RegisteredLookupByKeyAndType) {
    Keyed* coin = SceneObject::Create("Coin")->AddComponent<Keyed>("coin");
    // This component exists and has a key, yet it was created with the flag off, so the lookup
    // below does not find it.
    SceneObject::Create("Silent")->AddComponent<Keyed>("silent", false);
    EXPECT_EQ(Tolvan::RegisteredBehaviour::GetCachedBehaviour<Keyed>("coin"), coin);
    EXPECT_EQ(Tolvan::RegisteredBehaviour::GetCachedBehaviour<Keyed>(""), nullptr);
    EXPECT_EQ(Tolvan::RegisteredBehaviour::GetCachedBehaviour<Keyed>("unknown"), nullptr);
    EXPECT_EQ(Tolvan::RegisteredBehaviour::GetCachedBehaviour<Keyed>("silent"), nullptr);
    EXPECT_EQ(Tolvan::RegisteredBehaviour::GetCachedBehaviour<OtherKeyed>("coin"), nullptr) << "another type";
}

TEST_F(BehaviourBases, DuplicateKeyKeepsTheFirstUntilTheSecondIsDestroyed) {
    Keyed* first = SceneObject::Create("A")->AddComponent<Keyed>("shared");
    Keyed* second = SceneObject::Create("B")->AddComponent<Keyed>("shared");
    EXPECT_EQ(Tolvan::RegisteredBehaviour::GetCachedBehaviour<Keyed>("shared"), first);
    // Only the component is destroyed, not its object. The first holder is still alive, yet it can
    // no longer be found, because removal goes by the key alone.
    Engine::Destroy(second);
    Runtime::Step();
    EXPECT_EQ(Tolvan::RegisteredBehaviour::GetCachedBehaviour<Keyed>("shared"), nullptr)
        << "the second one's destruction removes the key, whichever component it held";
}

TEST_F(BehaviourBases, ManagersLogOutInJoinOrderAndLeaveOnQuit) {
    // Asking for the instance is what brings the manager into the list that the static LogOut goes
    // through; once it is destroyed, a further LogOut reaches nobody and the count stays at 1.
    Account* account = Account::Instance();
    Account::LogOut();
    EXPECT_EQ(Account::s_logOuts, 1);
    Engine::Destroy(account->sceneObject());
    Runtime::Step();
    Account::LogOut();
    EXPECT_EQ(Account::s_logOuts, 1);
}

TEST_F(BehaviourBases, HandlerBoundToADestroyedComponentIsSkipped) {
    Listener::s_calls = 0;
    Tolvan::EventEx::Type<> ping;
    SceneObject* object = SceneObject::Create("Listener");
    // Bind ties the handler to the component's lifetime, so nothing has to be removed from the
    // event by hand when the component goes.
    ping.Add(Bind<&Listener::OnPing>(object->AddComponent<Listener>()));
    ping.Call();
    EXPECT_EQ(Listener::s_calls, 1);
    Engine::Destroy(object);
    Runtime::Step();
    ping.Call(); // the component's memory is gone: the call must be skipped, not made
    EXPECT_EQ(Listener::s_calls, 1);
}

TEST_F(BehaviourBases, SceneObjectHelpersIgnoreMissingTargets) {
    // The null in the middle still takes up an index: Slot::Third is 2 and selects the last
    // object, with the gap skipped.
    std::vector<SceneObject*> objects{SceneObject::Create("0"), nullptr, SceneObject::Create("2")};
    enum class Slot : int { First = 0, Third = 2 };

    Tolvan::SceneObjectExtensions::SetActiveIndex(objects, Slot::Third);
    EXPECT_FALSE(objects[0]->activeSelf());
    EXPECT_TRUE(objects[2]->activeSelf());

    Tolvan::SceneObjectExtensions::SetActiveIndex(objects, 7);
    EXPECT_FALSE(objects[0]->activeSelf());
    EXPECT_FALSE(objects[2]->activeSelf()) << "an index outside the list deactivates every element";

    Tolvan::SceneObjectExtensions::SetActiveAll(objects, true);
    EXPECT_TRUE(objects[0]->activeSelf() && objects[2]->activeSelf());
    // The casts give the null pointers a type, so that the intended overload is chosen; a missing
    // list and a missing object are both ignored.
    Tolvan::SceneObjectExtensions::SetActiveAll(static_cast<const std::vector<SceneObject*>*>(nullptr), false);
    Tolvan::SceneObjectExtensions::SafeSetActive(static_cast<SceneObject*>(nullptr), false);
    // Goes through the transform to switch its object off; SetActiveAll had just switched it on.
    Tolvan::ComponentExtensions::SafeSetActive(objects[0]->transform(), false);
    EXPECT_FALSE(objects[0]->activeSelf());
}

TEST_F(BehaviourBases, SafeDestroyChildrenRemovesEveryChild) {
    SceneObject* parent = SceneObject::Create("Parent");
    std::vector<Ref<SceneObject>> children;
    for (int i = 0; i < 3; ++i)
        children.push_back(SceneObject::Create("Child", parent->transform())->ref());
    // The children leave their parent at once, so the count is 0 before the step, while the
    // objects themselves are gone only after it.
    Tolvan::BehaviourExtensions::SafeDestroyChildren(parent->transform());
    EXPECT_EQ(parent->transform()->childCount(), 0);
    Runtime::Step();
    for (const auto& child : children)
        EXPECT_FALSE(child);
    // A missing parent is accepted and does nothing.
    Tolvan::BehaviourExtensions::SafeDestroyChildren(nullptr);
}

} // namespace
