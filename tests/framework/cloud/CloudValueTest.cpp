// Cloud values: deferred initialisation, the five requests in order of construction, the guarded
// writes, the local copies, the policy merge of a cloud load, and the text-kept kinds.
#include "CloudFixture.h"

#include "framework/cloud/CloudData.h"
#include "framework/cloud/CloudObservableValue.h"
#include "framework/persistence/SecurePrefs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Tolvan::CloudPersistence;
using Tolvan::CloudValue;
using Tolvan::SecurePrefs;
using Float = Tolvan::CloudObEncFloat;
using Int = Tolvan::CloudObEncInt;

class CloudValues : public CloudTest::CloudFixture {};

TEST_F(CloudValues, VariablesAreCreatedAtInitialisationOrAtOnceAfterIt) {
    Int before("CLOUD_BEFORE", CloudPersistence::LATEST, 3, 1);
    // A value built before ReqInitialize does not show its arguments yet: the key stays empty and
    // the default reads 0 although 1 was passed.
    EXPECT_EQ(before.key(), "");
    EXPECT_EQ(before.defaultValue(), 0);
    EXPECT_TRUE(services.variables.empty());

    CloudValue::ReqInitialize();
    EXPECT_EQ(before.key(), "CLOUD_BEFORE");
    EXPECT_EQ(before.defaultValue(), 1);
    ASSERT_EQ(services.variables.count("CLOUD_BEFORE"), 1u);
    // The third constructor argument, 3, goes into the cloud variable and the fourth, 1, becomes
    // the default. std::get throws if the variable holds another type than a 32-bit integer, so
    // this line checks the stored type as well.
    EXPECT_EQ(std::get<std::int32_t>(services.variables["CLOUD_BEFORE"]->value()), 3) << "the value seeds the variable";
    EXPECT_EQ(before.value(), 0) << "the value in memory waits for a load";

    Int after("CLOUD_AFTER", CloudPersistence::LATEST, 0, 0);
    EXPECT_EQ(after.key(), "CLOUD_AFTER");
    auto* first = before.cloudVariable().get();
    CloudValue::ReqInitialize();
    EXPECT_EQ(before.cloudVariable().get(), first) << "a second initialisation does nothing";
}

TEST_F(CloudValues, RequestsReachEveryValueInOrderOfConstruction) {
    SecurePrefs::SetInt("CLOUD_C", 3);
    SecurePrefs::SetInt("CLOUD_A", 1);
    SecurePrefs::SetInt("CLOUD_B", 2);
    std::vector<std::string> heard;
    Int a("CLOUD_A", CloudPersistence::LATEST, 0, 0);
    // Initialising between a and b sends a through the deferred path, and b and c through the
    // immediate one. The order heard below must therefore hold across both paths.
    CloudValue::ReqInitialize();
    Int b("CLOUD_B", CloudPersistence::LATEST, 0, 0);
    Int c("CLOUD_C", CloudPersistence::LATEST, 0, 0);
    for (Int* value : {&c, &a, &b}) // observers added out of order: the requests keep construction order
        value->observer().AddObserver(
            Tolvan::EventEx::Handler<void(Tolvan::ObservableType::ObEncInt&)>(
                [&heard, value](Tolvan::ObservableType::ObEncInt&) { heard.push_back(value->key()); }));
    CloudValue::ReqPullLocal();
    EXPECT_EQ(heard, (std::vector<std::string>{"CLOUD_A", "CLOUD_B", "CLOUD_C"}));
    // Each stored number belongs to one key, so 1 + 2 + 3 = 6 shows that the values read their own
    // local copies.
    EXPECT_EQ(a.value() + b.value() + c.value(), 6);
}

TEST_F(CloudValues, NothingIsWrittenBeforeTheValueIsLoaded) {
    Int value("CLOUD_GUARDED", CloudPersistence::LATEST, 0, 0);
    CloudValue::ReqInitialize();
    // The setter named value changes memory without counting as a load, so the commit and the push
    // that follow must both be refused.
    value.value(7); // in memory only
    CloudValue::ReqCommitCloud();
    CloudValue::ReqPushLocal();
    EXPECT_FALSE(value.cloudVariable()->isDirty());
    EXPECT_FALSE(SecurePrefs::HasKey("CLOUD_GUARDED"));
    // Each refused write leaves one log line naming the key; the cloud and the local path have
    // their own message.
    EXPECT_EQ(LogCount("CloudValue.SaveCloud() is failed! not loaded yet : key = CLOUD_GUARDED"), 1u);
    EXPECT_EQ(LogCount("CloudValue.SaveLocal() is failed! not loaded yet : key = CLOUD_GUARDED"), 1u);

    // No local copy exists here, yet the pull still counts as a load: the same two writes go
    // through afterwards.
    CloudValue::ReqPullLocal();
    // The 9 is set after the pull because a pull replaces what is in memory; the earlier 7 would
    // not survive it.
    value.value(9);
    CloudValue::ReqCommitCloud();
    EXPECT_EQ(std::get<std::int32_t>(value.cloudVariable()->value()), 9);
    CloudValue::ReqPushLocal();
    EXPECT_EQ(SecurePrefs::GetInt("CLOUD_GUARDED"), 9);
}

TEST_F(CloudValues, SetValueWritesTheLocalCopyAtOnceAndTellsObservers) {
    Int value("CLOUD_SET", CloudPersistence::LATEST, 0, 0);
    int told = 0;
    value.observer().AddObserver(
        Tolvan::EventEx::Handler<void(Tolvan::ObservableType::ObEncInt&)>([&told](auto&) { ++told; }));
    value.SetValue(4);
    EXPECT_FALSE(SecurePrefs::HasKey("CLOUD_SET")) << "no variable yet: no key to write under";
    CloudValue::ReqInitialize();
    value.SetValue(5);
    // SetValue is not held back by the loaded guard that stops ReqPushLocal. All it needs is a
    // key, which initialisation supplies, and writing this way does not mark the value as loaded.
    EXPECT_EQ(SecurePrefs::GetInt("CLOUD_SET"), 5) << "written before loading";
    EXPECT_FALSE(value.isLoaded());
    CloudValue::ReqPullLocal();
    value.SetValue(6);
    EXPECT_EQ(SecurePrefs::GetInt("CLOUD_SET"), 6);
    // The three notices come from setting 4, 5 and 6, the first even before initialisation. The
    // pull in between reads back 5, the value already held, and adds none.
    EXPECT_EQ(told, 3);
}

TEST_F(CloudValues, TheBestRecordReadsZeroUntilLoadedFromItsLocalCopy) {
    // The record is stored before the value is built, so the zero read after initialisation shows
    // that neither construction nor ReqInitialize looks at the local copy.
    SecurePrefs::SetFloat("CLOUD_BEST_RECORD", 12.5f);
    Float best("CLOUD_BEST_RECORD", CloudPersistence::HIGHEST, 0.0f, 0.0f);
    CloudValue::ReqInitialize();
    EXPECT_EQ(best.value(), 0.0f);
    CloudValue::ReqPullLocal();
    EXPECT_EQ(best.value(), 12.5f);
    EXPECT_TRUE(best.isLoaded());
}

// A cloud load merges the cloud copy into the variable by its policy, the local copy competing
// too: a cloud that never got the local best cannot lower it.
TEST_F(CloudValues, ACloudLoadSettlesByThePolicy) {
    // A case without a cloud number leaves the key out of the service's map, so the load finds
    // nothing to merge for it.
    struct Case {
        CloudPersistence policy;
        float local;
        std::optional<float> cloud;
        float expected;
    };
    const Case cases[] = {
        {CloudPersistence::HIGHEST, 12.5f, 30.0f, 30.0f},
        {CloudPersistence::HIGHEST, 50.0f, 20.0f, 50.0f},
        {CloudPersistence::HIGHEST, 12.5f, std::nullopt, 12.5f}, // an empty cloud (first start, fresh database)
        {CloudPersistence::LOWEST, 12.5f, 30.0f, 12.5f},
        {CloudPersistence::LOWEST, 50.0f, 20.0f, 20.0f},
        {CloudPersistence::LATEST, 12.5f, 30.0f, 30.0f}, // the cloud's write is later than an unstamped local copy
        {CloudPersistence::LATEST, 50.0f, 20.0f, 20.0f},
    };
    for (const Case& c : cases) {
        // Each case starts over, since values created after an initialisation would otherwise get
        // their variable at once from the previous case's service.
        Fresh();
        // SetGameServices takes a plain pointer, so the service must outlive the value using it.
        // Being declared first in the loop body, it is destroyed after the value.
        CloudTest::FakeGameServices cloudService;
        CloudValue::SetGameServices(&cloudService);
        SecurePrefs::SetFloat("CLOUD_MERGED", c.local);
        if (c.cloud)
            cloudService.cloud["CLOUD_MERGED"] = Platform::CloudEntry{*c.cloud, CloudValue::NowMs()};
        // A LOWEST variable starts high, or its first value could never be beaten.
        const float initial = c.policy == CloudPersistence::LOWEST ? 1000.0f : 0.0f;
        // With LOWEST, 12.5 local and 30 in the cloud, both beat the starting 1000 and the smaller
        // one, 12.5, remains. With HIGHEST, 50 local and 20 in the cloud, the start of 0 loses to
        // both and 50 remains.
        Float value("CLOUD_MERGED", c.policy, initial, 0.0f);
        CloudValue::ReqInitialize();
        // Load only queues the work. Poll merges the cloud entry into the variable, and
        // ReqPullCloud then brings the result into the value, so these calls must keep this order.
        cloudService.Load();
        cloudService.Poll();
        CloudValue::ReqPullCloud();
        CloudValue::ReqPushLocal();
        EXPECT_EQ(value.value(), c.expected) << "policy " << static_cast<int>(c.policy) << ", local " << c.local;
        EXPECT_EQ(SecurePrefs::GetFloat("CLOUD_MERGED"), c.expected) << "the local copy follows";
    }
}

TEST_F(CloudValues, AVariableOfAnotherTypeKeepsTheValueAndIsSaidOnce) {
    SecurePrefs::SetFloat("CLOUD_BEST_RECORD", 12.5f);
    // The key is taken first by a variable holding text. The service hands out the existing
    // variable when a key is asked for again, so initialisation gives the float value a variable
    // whose content it cannot read.
    services.CreateVariable("CLOUD_BEST_RECORD", Platform::CloudPolicy::Highest, std::string("garbage"), std::string());
    Float best("CLOUD_BEST_RECORD", CloudPersistence::HIGHEST, 0.0f, 0.0f);
    CloudValue::ReqInitialize();
    // The local load puts 12.5 in memory, which gives the failing cloud pulls a value to leave
    // untouched.
    CloudValue::ReqPullLocal();
    // Capturing starts after initialisation and the local load, so the text holds just what the
    // two cloud pulls print.
    testing::internal::CaptureStderr();
    CloudValue::ReqPullCloud();
    CloudValue::ReqPullCloud();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(best.value(), 12.5f);
    EXPECT_NE(said.find("CLOUD_BEST_RECORD"), std::string::npos);
    // The first and the last occurrence share a position only if the key is printed once. The
    // check above rules out the case where both searches find nothing.
    EXPECT_EQ(said.find("CLOUD_BEST_RECORD"), said.rfind("CLOUD_BEST_RECORD")) << said;
}

TEST_F(CloudValues, DateTimeLocalCopiesKeepTicksAndDropTheKind) {
    const Tolvan::DateTime utc(638000000000000000LL, Tolvan::DateTimeKind::Utc);
    Tolvan::CloudValueDateTime date("CLOUD_DATE", CloudPersistence::HIGHEST, Tolvan::DateTime(), Tolvan::DateTime());
    CloudValue::ReqInitialize();
    date.SetValue(utc);
    // The local copy is a bare tick count, which has no room for the kind; that is why the pull
    // below yields Unspecified instead of Utc.
    EXPECT_EQ(SecurePrefs::GetLong("CLOUD_DATE"), utc.Ticks());
    // Overwriting memory alone leaves the stored ticks in place, so the date read after the pull
    // must come from the local copy.
    date.value(Tolvan::DateTime());
    CloudValue::ReqPullLocal();
    EXPECT_EQ(date.value().Ticks(), utc.Ticks());
    EXPECT_EQ(date.value().Kind(), Tolvan::DateTimeKind::Unspecified);
}

TEST_F(CloudValues, DoublesTakeTheirInitialValueAsAWholeNumber) {
    // The whole-number 7 seeds the variable and 0.5 is the default. Keeping them different shows
    // which of the two reaches the variable and which reaches memory.
    Tolvan::CloudObEncDouble value("CLOUD_DOUBLE", CloudPersistence::LATEST, 7, 0.5);
    CloudValue::ReqInitialize();
    EXPECT_EQ(std::get<double>(value.cloudVariable()->value()), 7.0);
    CloudValue::ReqPullLocal();
    EXPECT_EQ(value.value(), 0.5) << "an absent local copy reads the default";
}

// CloudData turns this type into text through to_json and from_json, which the JSON library finds
// by argument-dependent lookup, so both must stay in the same namespace as the struct. The
// comparison is there for the checks.
struct Progress {
    int level = 0;
    std::string name;
    bool operator==(const Progress&) const = default;
};
void to_json(nlohmann::json& tree, const Progress& p) { tree = {{"level", p.level}, {"name", p.name}}; }
// The at calls throw when a field is missing, so incomplete text cannot quietly give a half-filled
// Progress.
void from_json(const nlohmann::json& tree, Progress& p) {
    tree.at("level").get_to(p.level);
    tree.at("name").get_to(p.name);
}

TEST_F(CloudValues, CloudDataTravelsAsTextThroughTheCloud) {
    Tolvan::CloudData<Progress> progress("CLOUD_PROGRESS", CloudPersistence::LATEST, Progress{}, Progress{1, "start"});
    EXPECT_EQ(progress.value(), (Progress{1, "start"})) << "built before initialisation: the default";
    CloudValue::ReqInitialize();
    CloudValue::ReqPullLocal();
    progress.SetValue(Progress{4, "cave"});
    const std::string text = SecurePrefs::GetString("CLOUD_PROGRESS");
    EXPECT_EQ(text, Tolvan::CloudData<Progress>::ToCloudString(Progress{4, "cave"}));
    // The commit moves the text into the variable; Save queues the upload and Poll copies it into
    // services.cloud, which the second device starts from.
    CloudValue::ReqCommitCloud();
    services.Save();
    services.Poll();

    Fresh(); // a second device
    // With the local copy gone, the restored progress can come from the cloud alone.
    SecurePrefs::DeleteKey("CLOUD_PROGRESS");
    CloudTest::FakeGameServices second;
    second.cloud = services.cloud;
    CloudValue::SetGameServices(&second);
    Tolvan::CloudData<Progress> restored("CLOUD_PROGRESS", CloudPersistence::LATEST, Progress{}, Progress{1, "start"});
    // Initialisation has to precede the load, because the service merges entries only into
    // variables that already exist.
    CloudValue::ReqInitialize();
    second.Load();
    second.Poll();
    CloudValue::ReqPullCloud();
    EXPECT_EQ(restored.value(), (Progress{4, "cave"}));
    // Text that cannot be decoded gives back the fallback passed as the second argument.
    EXPECT_EQ(Tolvan::CloudData<Progress>::ToCloudValue("not base64!", Progress{2, "x"}), (Progress{2, "x"}));
}

TEST_F(CloudValues, ADictionaryWritesItsLocalCopyOnlyOnceLoaded) {
    Tolvan::CloudDictionary<std::string, int> items("CLOUD_ITEMS", CloudPersistence::LATEST);
    CloudValue::ReqInitialize();
    // Unlike SetValue on a number, a dictionary change before loading stays in memory, although
    // the key is already known.
    items.Set("sword", 1);
    EXPECT_EQ(items.Count(), 1u);
    EXPECT_FALSE(SecurePrefs::HasKey("CLOUD_ITEMS"));

    CloudValue::ReqPullLocal(); // nothing stored: the empty default
    // The pull replaces the whole content, so the sword set before loading is gone and the later
    // Set creates it anew.
    EXPECT_EQ(items.Count(), 0u);
    items.Add("shield", 2);
    items.Set("sword", 3);
    // Add refuses a key already present and leaves its value at 3, as the stored text below
    // confirms; Set overwrites instead.
    EXPECT_THROW(items.Add("sword", 4), std::invalid_argument);
    EXPECT_TRUE(items.Contains(std::pair<const std::string, int>("shield", 99))) << "pairs match by key";
    EXPECT_FALSE(items.Remove("bow"));
    using Text = Tolvan::CloudData<std::map<std::string, int>>;
    // A dictionary is stored as the same text as a CloudData holding a map, so the expected text
    // is built from a plain map.
    const std::map<std::string, int> both{{"shield", 2}, {"sword", 3}};
    EXPECT_EQ(SecurePrefs::GetString("CLOUD_ITEMS"), Text::ToCloudString(both));
    // The pair carries 0 while the stored value is 2; removal goes by key alone, and the local
    // copy is rewritten at once.
    EXPECT_TRUE(items.Remove(std::pair<const std::string, int>("shield", 0)));
    int sword = 0;
    EXPECT_TRUE(items.TryGetValue("sword", sword));
    EXPECT_EQ(sword, 3);
    const std::map<std::string, int> one{{"sword", 3}};
    EXPECT_EQ(SecurePrefs::GetString("CLOUD_ITEMS"), Text::ToCloudString(one));
    EXPECT_THROW(items.IsReadOnly(), std::logic_error);
}

TEST_F(CloudValues, AValueGoneLeavesTheRequests) {
    CloudValue::ReqInitialize();
    {
        // Built after initialisation, this value is registered at once and must take itself out
        // again when the scope ends.
        Int gone("CLOUD_GONE", CloudPersistence::LATEST, 0, 0);
    }
    Int kept("CLOUD_KEPT", CloudPersistence::LATEST, 0, 0);
    SecurePrefs::SetInt("CLOUD_KEPT", 2);
    CloudValue::ReqPullLocal(); // would reach freed memory if the first stayed in the list
    // Reading 2 shows that the pull still reaches the values constructed after the one that is
    // gone.
    EXPECT_EQ(kept.value(), 2);
}

} // namespace
