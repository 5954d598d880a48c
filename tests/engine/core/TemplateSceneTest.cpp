/*
 * Checks how whole object trees are made from JSON files, registered code and scene builders.
 * Templates are looked up by path, and code registered under a path goes before a file. Components
 * made this way are configured first and woken only once the tree is complete, which Probe shows
 * by keeping the label it had in Awake. TemplateTest points the shared resource root and layer
 * resolver at test values and restores or clears them afterwards. The last test loads scenes, both
 * between frames and from inside one.
 */
#include "CoreFixture.h"

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

#include <filesystem>
#include <string>

namespace CoreTest {
namespace {

using Engine::Ref;
using Engine::Runtime;
using Engine::SceneManager;
using Engine::SceneObject;
using Engine::Templates;

// A component type configured from template properties; records whether it was configured
// before its creation step ran.
class Probe : public Engine::Behaviour {
public:
    std::string label = "unset";
    int power = 0;
    // A copy taken in Awake. It differs from label when the label was set too late.
    std::string labelAtAwake;

protected:
    void Awake() override {
        labelAtAwake = label;
        Log().push_back(label + ":Awake");
    }
};

class TemplateTest : public CoreTest {
protected:
    // The resource root, template cache and layer resolver are shared by the whole process, so the
    // old root is saved here and put back in TearDown. The cache is cleared on both sides of the
    // change: an entry read under one root must not answer for the same path under the other.
    void SetUp() override {
        CoreTest::SetUp();
        m_previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(ZIBBER_FIXTURES_DIR);
        Templates::ClearFileCache();
        Engine::RegisterComponentType("Probe", [](SceneObject& object, const nlohmann::json& properties) {
            // During instantiation this call does not run Awake yet; otherwise the probe would
            // wake as "unset" before the lines below set its label. A missing label keeps that
            // default, and a missing power becomes 0.
            auto* probe = object.AddComponent<Probe>();
            probe->label = properties.value("label", probe->label);
            probe->power = properties.value("power", 0);
            return probe;
        });
        // Knows one name and answers -1 for the rest.
        Engine::SetLayerNameResolver([](std::string_view name) { return name == "Bullet" ? 5 : -1; });
    }
    void TearDown() override {
        Engine::SetLayerNameResolver({});
        Engine::Resources::SetRoot(m_previousRoot);
        Templates::ClearFileCache();
        CoreTest::TearDown();
    }
    std::filesystem::path m_previousRoot;
};

TEST_F(TemplateTest, JsonTemplateBuildsTheDescribedTree) {
    const Ref<SceneObject> parent = SceneObject::Create("Parent")->ref();
    // The path has no extension and is relative to the resource root.
    const Ref<SceneObject> turret = Templates::Instantiate("Templates/Turret", parent->transform());
    ASSERT_TRUE(turret) << "Turret.json is chosen over Turret.csv";
    EXPECT_EQ(turret->name(), "Turret");
    EXPECT_EQ(turret->layer(), 3);
    EXPECT_EQ(turret->transform()->parent(), parent->transform());
    EXPECT_EQ(turret->transform()->localPosition(), (Engine::Vector3{1, 2, 0}));
    EXPECT_NEAR(turret->transform()->localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(turret->transform()->localScale(), (Engine::Vector3{2, 2, 2}));
    auto* probe = turret->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->power, 7);
    EXPECT_EQ(probe->labelAtAwake, "base") << "properties are applied before the creation step";

    Engine::Transform* barrel = turret->transform()->Find("Barrel");
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->sceneObject()->layer(), 5) << "layer names go through the resolver";
    EXPECT_FALSE(barrel->sceneObject()->activeSelf());
    EXPECT_EQ(barrel->sceneObject()->components().size(), 2u) << "the unknown component type is skipped";
    EXPECT_EQ(Take(), (Calls{"base:Awake", "unset:Awake"})) << "the inactive barrel does not wake";

    // Each instantiation is a fresh tree.
    const Ref<SceneObject> second = Templates::Instantiate("Templates/Turret");
    ASSERT_TRUE(second);
    EXPECT_NE(second, turret);
    EXPECT_EQ(second->transform()->parent(), nullptr);
}

TEST_F(TemplateTest, UnknownOrMalformedPathsAnswerNone) {
    // A missing file, a malformed one, an empty path, a path climbing out with ".." and an
    // absolute path all get the same answer: none, without an exception.
    for (const char* path : {"Templates/Missing", "Templates/Broken", "", "../fixtures/Templates/Turret", "/etc/passwd"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Templates::Find(path), nullptr);
        EXPECT_FALSE(Templates::Instantiate(path));
    }
    EXPECT_EQ(Engine::Resources::LoadTemplate("Templates/Missing"), nullptr);
    EXPECT_NE(Engine::Resources::LoadTemplate("Templates/Turret"), nullptr);
}

// A number that does not fit "layer", at the root or in a child, fails the document as a wrong
// type does; so does an object tree nested past the limit, however deep.
TEST_F(TemplateTest, LayersThatDoNotFitAndDeepTreesAreMalformed) {
    // The innermost text counts as a level itself, so the loops add depth - 1 wrappers. chain(3,
    // "{}") gives {"children": [{"children": [{}]}]}, three objects deep.
    const auto chain = [](int depth, const std::string& innermost) {
        std::string text;
        for (int i = 1; i < depth; ++i)
            text += R"({"children": [)";
        text += innermost;
        for (int i = 1; i < depth; ++i)
            text += "]}";
        return text;
    };
    struct Case {
        std::string json;
        const char* error; // nullptr: the document is read
    };
    // Each wrapper adds two JSON levels, an object and an array. 65 nested objects are 129 JSON
    // levels, under the 256 of the parser, so the object limit reports them; 30000 objects are
    // 59999 levels and are refused while parsing.
    const Case cases[] = {
        {R"({"layer": 31})", nullptr},
        {R"({"layer": 1e300})", "\"layer\" 1e+300 does not fit a signed 32-bit integer"},
        {R"({"layer": 3000000000})", "does not fit"},
        {R"({"layer": "Bullet", "children": [{"layer": -1e300}]})", "does not fit"},
        {R"({"layer": [3]})", "\"layer\" must be a number"},
        {chain(Engine::kMaxTemplateDepth, R"({"name": "Leaf"})"), nullptr},
        {chain(Engine::kMaxTemplateDepth + 1, "{}"), "objects nest deeper than 64 levels"},
        {chain(30000, "{}"), "the JSON nests deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto templ = Engine::Template::Parse(c.json, &error);
        if (c.error == nullptr) {
            EXPECT_NE(templ, nullptr) << error;
        } else {
            // Cut to 80 characters because the deepest document is hundreds of thousands long.
            EXPECT_EQ(templ, nullptr) << c.json.substr(0, 80);
            // Looks for a part of the message, so a case can give only the words that matter.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST_F(TemplateTest, CodeTemplateWinsAndIsWholeBeforeAwake) {
    Templates::Register("Templates/Turret", [](SceneObject& root) {
        auto* probe = root.AddComponent<Probe>();
        // Set after AddComponent has returned, yet Awake must see it: waking waits until the
        // builder is done, and so until the child exists too.
        probe->label = "code";
        SceneObject::Create("Child", root.transform())->AddComponent<Probe>()->label = "child";
    });
    const Ref<SceneObject> made = Templates::Instantiate("Templates/Turret");
    // Removed before the first ASSERT, which would leave the test on failure and keep the
    // registration for later tests.
    Templates::Unregister("Templates/Turret");
    ASSERT_TRUE(made);
    // The builder sets no name, so the root takes the last part of the path.
    EXPECT_EQ(made->name(), "Turret");
    EXPECT_EQ(made->GetComponent<Probe>()->labelAtAwake, "code");
    EXPECT_EQ(Take(), (Calls{"code:Awake", "child:Awake"}));
    // With the code gone, the same path falls back to the JSON file, whose label is "base".
    EXPECT_EQ(Templates::Instantiate("Templates/Turret")->GetComponent<Probe>()->label, "base");

    // Placed in world space under a moved parent.
    SceneObject* parent = SceneObject::Create("P");
    parent->transform()->position({10, 0, 0});
    // The position is in world space: under a parent at x = 10 the object's local x must become -7
    // for it to stand at 3.
    const auto placed = Templates::Find("Templates/Turret")->Instantiate({3, 4, 0}, Engine::Quaternion::identity(),
                                                                       parent->transform());
    EXPECT_EQ(placed->transform()->position(), (Engine::Vector3{3, 4, 0}));
}

TEST_F(CoreTest, LoadSceneKeepsSurvivorsAndRebuildsTheScene) {
    int builds = 0;
    SceneManager::RegisterScene(0, "Lobby", [&] {
        ++builds;
        SceneObject* a = SceneObject::Create("LobbyRoot");
        a->AddComponent<Recorder>("lobby");
        SceneObject::Create("LobbyChild", a->transform())->AddComponent<Recorder>("child");
    });
    SceneManager::RegisterScene(1, "Game", [] { SceneObject::Create("GameRoot"); });

    // Outside a frame the load is done before the call returns, so the new scene can be checked at
    // once.
    ASSERT_TRUE(SceneManager::LoadScene(0));
    EXPECT_EQ(Take(), (Calls{"lobby:Awake", "lobby:OnEnable", "child:Awake", "child:OnEnable"}))
        << "the whole scene exists before its components wake";
    SceneObject* keeper = SceneObject::Create("Keeper");
    keeper->AddComponent<Recorder>("keeper");
    SceneObject* keptChild = SceneObject::Create("KeptChild", keeper->transform());
    SceneManager::DontDestroyOnLoad(keptChild); // marks the whole tree from its root
    const Ref<SceneObject> lobby = SceneManager::GetActiveScene().GetRootGameObjects().at(0);
    Take();

    // Asked during a frame, the load happens at the end of that frame.
    auto* trigger = keeper->GetComponent<Recorder>();
    trigger->onUpdate = [] { SceneManager::LoadScene(1); };
    Runtime::Step();
    // Cleared so that no later frame asks for the same load again.
    trigger->onUpdate = {};
    // The old scene is gone, while the kept tree survives and is listed under its own scene, not
    // among the roots of "Game".
    EXPECT_FALSE(lobby);
    EXPECT_TRUE(keptChild->ref());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    const auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "GameRoot");
    EXPECT_EQ(SceneManager::dontDestroyOnLoadScene().GetRootGameObjects().at(0)->name(), "Keeper");

    ASSERT_TRUE(SceneManager::LoadScene(0));
    EXPECT_EQ(builds, 2) << "loading again builds afresh";
    EXPECT_TRUE(keptChild->ref());
    // An index that was never registered is refused, and the current scene stays as it is.
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
}

} // namespace
} // namespace CoreTest
