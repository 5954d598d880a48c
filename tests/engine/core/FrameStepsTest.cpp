// The frame calls Update and LateUpdate only on components whose class overrides them; these
// cases make sure that no override is ever mistaken for the empty base step, whatever its access
// or where in the hierarchy it sits, and that components leaving the world leave those walks.

#include "CoreFixture.h"

#include <string>

using namespace Engine;

namespace {

int g_updates = 0;
int g_lateUpdates = 0;

class PublicSteps : public Behaviour {
public:
    void Update() override { ++g_updates; }
    void LateUpdate() override { ++g_lateUpdates; }
};

class PrivateSteps : public Behaviour {
private:
    void Update() override { ++g_updates; }
    void LateUpdate() override { ++g_lateUpdates; }
};

class ProtectedSteps : public Behaviour {
protected:
    void Update() override { ++g_updates; }
    void LateUpdate() override { ++g_lateUpdates; }
};

class InheritedSteps : public ProtectedSteps {};

class FinalSteps final : public PublicSteps {};

// Overrides only one of the two steps, in a final class.
class OnlyLate final : public Behaviour {
protected:
    void LateUpdate() override { ++g_lateUpdates; }
};

class NoSteps : public Behaviour {};

class FrameStepsTest : public CoreTest::CoreTest {};

template <class T> void ExpectSteps(int updates, int lateUpdates, const char* name) {
    Runtime::Reset();
    SceneObject* object = SceneObject::Create(name);
    object->AddComponent<NoSteps>();
    object->AddComponent<T>();
    g_updates = g_lateUpdates = 0;
    for (int i = 0; i < 3; ++i)
        Runtime::Step();
    // Added before the first frame: started in it, so three of each.
    EXPECT_EQ(g_updates, updates) << name;
    EXPECT_EQ(g_lateUpdates, lateUpdates) << name;
}

} // namespace

TEST_F(FrameStepsTest, EveryOverrideRunsWhateverItsAccessOrPlace) {
    ExpectSteps<PublicSteps>(3, 3, "public");
    ExpectSteps<PrivateSteps>(3, 3, "private");
    ExpectSteps<ProtectedSteps>(3, 3, "protected");
    ExpectSteps<InheritedSteps>(3, 3, "inherited");
    ExpectSteps<FinalSteps>(3, 3, "final");
    ExpectSteps<OnlyLate>(0, 3, "late only");
    ExpectSteps<NoSteps>(0, 0, "none");
}

TEST_F(FrameStepsTest, DestroyedAndDisabledComponentsLeaveTheWalks) {
    SceneObject* object = SceneObject::Create("a");
    auto* first = object->AddComponent<PublicSteps>();
    auto* second = object->AddComponent<ProtectedSteps>();
    object->AddComponent<NoSteps>();
    Runtime::Step();
    g_updates = g_lateUpdates = 0;
    Destroy(first); // skipped from now, freed at the end of the next frame; later frames must not reach it
    Runtime::Step();
    Runtime::Step();
    EXPECT_EQ(g_updates, 2);
    EXPECT_EQ(g_lateUpdates, 2);

    // A component added disabled starts only once enabled, then updates.
    auto* late = object->AddComponent<PublicSteps>();
    late->enabled(false);
    second->enabled(false);
    g_updates = g_lateUpdates = 0;
    Runtime::Step();
    EXPECT_EQ(g_updates, 0);
    late->enabled(true);
    Runtime::Step();
    EXPECT_EQ(g_updates, 1);
    EXPECT_EQ(g_lateUpdates, 1);
}
