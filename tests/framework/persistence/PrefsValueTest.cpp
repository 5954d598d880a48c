// Read and write rules of the typed preference values over the protected store.

#include "framework/persistence/PrefsValue.h"
#include "framework/persistence/PrefsData.h"

#include "PersistenceFixture.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace Tolvan;

// Every test here starts from an empty in-memory store, since OnDisk() keeps its base answer of
// false.
class PrefsValueTest : public PersistenceTest::DataFolderFixture {};

// Records every value an event hands over.
template <class T> struct Recorder {
    // Shared between the recorder and its handlers, so both see one list and it outlives the
    // recorder if a handler is still held.
    std::shared_ptr<std::vector<T>> seen = std::make_shared<std::vector<T>>();
    // Each call makes a new handler object. A test that wants to unsubscribe must keep one in a
    // variable and pass that same one twice.
    EventEx::On<T> handler() const {
        // The lambda takes the pointer and not `this`, so it does not depend on where the recorder
        // lives.
        auto list = seen;
        return EventEx::On<T>([list](const T& value) { list->push_back(value); });
    }
};

enum class ControllerType { ARROW_KEY = 0, VIRTUAL_PAD = 1, GYRO = 2 };

TEST_F(PrefsValueTest, EmptyStoreAnswersDefaultsWithoutWriting) {
    PrefsInt frameRate("PREFS_FRAME_RATE", 0);
    PrefsDateTime lastFetched("PREFS_LAST_FETCHED_SERVER_TIME", DateTime::MinValue());
    PrefsData<ControllerType> controller("PREFS_CONTROLLER_TYPE", ControllerType::ARROW_KEY);

    // Construction alone reads nothing. The flag turns true through the Value() calls that follow.
    EXPECT_FALSE(frameRate.isInitialized());
    EXPECT_EQ(frameRate.Value(), 0);
    EXPECT_EQ(lastFetched.Value(), DateTime::MinValue());
    EXPECT_EQ(controller.Value(), ControllerType::ARROW_KEY);
    EXPECT_TRUE(frameRate.isInitialized());
    EXPECT_TRUE(controller.isInitialized());

    // Falling back to a default must leave the store untouched, or a mere read would turn the
    // default into a saved value.
    for (const char* key : {"PREFS_FRAME_RATE", "PREFS_LAST_FETCHED_SERVER_TIME", "PREFS_CONTROLLER_TYPE"})
        EXPECT_FALSE(StoredAtAll(key)) << key;
}

TEST_F(PrefsValueTest, IntWritesOnlyRealChangesAndCopiesSeeEachOther) {
    PrefsInt value("PREFS_INT", 7);
    // Holds no cached answer yet, so what it reports after the write to `value` has to come from
    // the store.
    PrefsInt copy = value; // copied before any read
    Recorder<std::int32_t> events;
    value.Subscribe(events.handler(), false);

    value.Value(7); // equal to the default read from the empty store
    EXPECT_FALSE(StoredAtAll("PREFS_INT"));
    EXPECT_TRUE(events.seen->empty());

    value.Value(12);
    // Two seals of one value differ, so finding the same text again later proves that no second
    // write took place.
    const std::string written = Stored("PREFS_INT");
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(*events.seen, (std::vector<std::int32_t>{12}));
    EXPECT_EQ(SecurePrefs::GetInt("PREFS_INT"), 12);

    value.Value(12); // the cache says no change: no new seal, no event
    EXPECT_EQ(Stored("PREFS_INT"), written);
    EXPECT_EQ(events.seen->size(), 1u);

    EXPECT_EQ(copy.Value(), 12);          // every int read asks the store
    // Goes past both preference objects, so 40 can only be seen by a read that does not trust the
    // cached 12.
    SecurePrefs::SetInt("PREFS_INT", 40); // another owner writes the key
    EXPECT_EQ(static_cast<std::int32_t>(value), 40);
}

TEST_F(PrefsValueTest, BoolReadsIntsAboveZeroAndKeepsItsFirstAnswer) {
    struct Case {
        std::int32_t stored;
        bool expected;
    };
    for (const Case& c : {Case{5, true}, Case{1, true}, Case{0, false}, Case{-1, false}}) {
        SecurePrefs::SetInt("PREFS_BOOL", c.stored);
        // The default is the opposite of the expected answer. For -1 the default is true and false
        // is expected, so a read that ignored the stored int would fail.
        EXPECT_EQ(PrefsBool("PREFS_BOOL", !c.expected).Value(), c.expected) << c.stored;
    }

    // With the entry gone, the reader below answers its default and caches that false.
    SecurePrefs::DeleteKey("PREFS_BOOL");
    PrefsBool reader("PREFS_BOOL", false);
    EXPECT_FALSE(reader.Value());
    // A separate object on the same key: its write changes the store but not what the reader has
    // already cached.
    PrefsBool writer("PREFS_BOOL", false);
    writer.Value(true);
    // The flag is kept as an int entry, which is why the cases above can plant 5 or -1 under the
    // key.
    EXPECT_EQ(SecurePrefs::GetInt("PREFS_BOOL"), 1);
    EXPECT_FALSE(reader.Value()); // a copy that has read keeps its cache
    EXPECT_TRUE(PrefsBool("PREFS_BOOL", false).Value());
    EXPECT_TRUE(PrefsBool::IntToBool(3));
    EXPECT_EQ(PrefsBool::BoolToInt(false), 0);
}

TEST_F(PrefsValueTest, FloatNaNAlwaysCountsAsAChange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PrefsFloat value("PREFS_FLOAT", 0.0f);
    Recorder<float> events;
    value.Subscribe(events.handler(), false);

    value.Value(nan);
    value.Value(nan);
    value.Value(1.5f);
    value.Value(1.5f);
    // Four writes give three events. NaN differs from everything, itself included, so both NaN
    // writes count, while the second 1.5 equals the cached value and is dropped.
    ASSERT_EQ(events.seen->size(), 3u);
    EXPECT_TRUE(std::isnan((*events.seen)[0]));
    EXPECT_TRUE(std::isnan((*events.seen)[1]));
    EXPECT_EQ((*events.seen)[2], 1.5f);

    value.Value(nan);
    // A fresh object with the default 0 has no cache to answer from, so the NaN must have been
    // stored.
    EXPECT_TRUE(std::isnan(PrefsFloat("PREFS_FLOAT", 0.0f).Value())); // NaN survives the store
    // The setter and Equals follow different rules: NaN written over NaN is a change, yet two
    // preferences holding NaN are equal. The default 3 would show if the stored NaN were not read.
    EXPECT_TRUE(value.Equals(PrefsFloat("PREFS_FLOAT", 3.0f)));       // Equals treats NaN as equal to itself
}

TEST_F(PrefsValueTest, DateTimeDropsItsKindAndComparesTicks) {
    const DateTime utc(638000000000000000LL, DateTimeKind::Utc);
    PrefsDateTime value("PREFS_DATE", DateTime::MinValue());
    Recorder<DateTime> events;
    value.Subscribe(events.handler(), false);

    value.Value(utc);
    const DateTime read = PrefsDateTime("PREFS_DATE", DateTime::MinValue()).Value();
    EXPECT_EQ(read.Ticks(), utc.Ticks());
    // Only the tick count is stored, as a long, so the Utc mark cannot come back and the kind
    // reads as Unspecified.
    EXPECT_EQ(read.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(SecurePrefs::GetLong("PREFS_DATE"), utc.Ticks());

    // The change check looks at ticks alone, so going from Utc to Local neither writes nor raises
    // an event.
    value.Value(DateTime(utc.Ticks(), DateTimeKind::Local)); // same ticks: no change
    EXPECT_EQ(events.seen->size(), 1u);

    SecurePrefs::SetLong("PREFS_DATE", -5); // no date-time: the cache stands
    // A negative count lies below the earliest date-time, so the value cached by the write above
    // is answered and not the constructor's default.
    EXPECT_EQ(value.Value().Ticks(), utc.Ticks());
    // Seven fraction digits give the text the resolution of one tick, and it ends without a zone
    // mark.
    EXPECT_EQ(detail::PrefsText(DateTime(630822816000000000LL)), "2000-01-01T00:00:00.0000000");
}

TEST_F(PrefsValueTest, StringTellsAbsentFromEmpty) {
    PrefsString value("PREFS_TEXT", std::nullopt);
    Recorder<std::optional<std::string>> events;
    value.Subscribe(events.handler(), false);

    // Absent equals the absent default, so this first write is no change.
    value.Value(std::nullopt);
    EXPECT_TRUE(events.seen->empty());
    // An empty text is a value of its own. Going from absent to "" therefore raises the first
    // event.
    value.Value(std::string());
    value.Value(std::string("abc"));
    EXPECT_EQ(PrefsString("PREFS_TEXT", std::nullopt).Value(), std::optional<std::string>("abc"));
    value.Value(std::nullopt); // removes the entry
    EXPECT_FALSE(StoredAtAll("PREFS_TEXT"));
    EXPECT_EQ(PrefsString("PREFS_TEXT", std::string("fallback")).Value(),
              std::optional<std::string>("fallback"));
    // The three events are "", "abc" and absent. The opening write of absent added none.
    EXPECT_EQ(events.seen->size(), 3u);
    // `value` is absent by now and OTHER falls back to its empty default, so this shows that
    // absent sorts before the empty text.
    EXPECT_EQ(value.CompareTo(PrefsString("OTHER", std::string(""))), -1);
}

TEST_F(PrefsValueTest, SubscribeCallsAtOnceOnlyWhenAsked) {
    SecurePrefs::SetLong("PREFS_LONG", 99);
    PrefsLong value("PREFS_LONG", 0);
    Recorder<std::int64_t> now;
    Recorder<std::int64_t> later;

    // The immediate call hands over the stored 99 and not the default 0, so subscribing with true
    // also reads the store.
    value.Subscribe(now.handler(), true);
    value.Subscribe(later.handler(), false);
    value.Subscribe(EventEx::On<std::int64_t>(), true); // nothing to call
    EXPECT_EQ(*now.seen, (std::vector<std::int64_t>{99}));
    EXPECT_TRUE(later.seen->empty());

    value.Value(100);
    EXPECT_EQ(later.seen->size(), 1u);
    // Kept in a variable because Unsubscribe needs the very handler that was subscribed.
    const EventEx::On<std::int64_t> handler = later.handler();
    value.Subscribe(handler, false);
    value.Unsubscribe(handler);
    value.Value(101);
    // The subscription made earlier from another handler object stays, so writing 101 takes the
    // count from 1 to 2. It would be 3 if Unsubscribe had done nothing, and 1 if it had removed
    // both.
    EXPECT_EQ(later.seen->size(), 2u);
}

TEST_F(PrefsValueTest, ComparisonsFollowTheValues) {
    SecurePrefs::SetInt("A", 3);
    SecurePrefs::SetInt("B", 5);
    const PrefsInt a("A", 0);
    const PrefsInt b("B", 0);
    EXPECT_EQ(a.CompareTo(b), -1);
    EXPECT_EQ(b.CompareTo(a), 1);
    // Both name the key A, but preferences of different types are not compared by value; the
    // answer is a fixed 1.
    EXPECT_EQ(a.CompareTo(PrefsFloat("A", 0.0f)), 1); // another preference type
    EXPECT_FALSE(a.Equals(std::string("3")));
    // The default 9 plays no part, because A is stored and both sides read 3.
    EXPECT_TRUE(a == PrefsInt("A", 9));
    EXPECT_EQ(a.ToString(), "3");
    EXPECT_EQ(a.GetHashCode(), std::hash<std::int32_t>()(3));
    // The shortest text that names the float is expected, not the longer digits that 0.1f shows
    // once widened to a double.
    EXPECT_EQ(PrefsFloat("F", 0.1f).ToString(), "0.1");
    EXPECT_EQ(PrefsBool("BOOL", true).ToString(), "True");
}

// Mixes text, engine vectors and a list, so one round trip covers nested objects as well as plain
// fields.
struct Record {
    std::string name;
    Engine::Vector3 position;
    Engine::Vector2 offset;
    std::vector<int> scores;
    bool operator==(const Record&) const = default;
};
// This form of the macro requires every field when reading; a missing one makes the conversion
// throw.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, name, position, offset, scores)

TEST_F(PrefsValueTest, DataWritesEvenAnUnchangedValue) {
    // Unlike the simple preferences, this setter does not compare first: both writes below equal
    // the default, and each still stores and raises an event.
    PrefsData<ControllerType> value("PREFS_CONTROLLER_TYPE", ControllerType::ARROW_KEY);
    Recorder<ControllerType> events;
    value.Subscribe(events.handler(), false);

    value.Value(ControllerType::ARROW_KEY);
    const std::string first = Stored("PREFS_CONTROLLER_TYPE");
    value.Value(ControllerType::ARROW_KEY);
    EXPECT_FALSE(first.empty());
    EXPECT_NE(Stored("PREFS_CONTROLLER_TYPE"), first); // written again (a fresh seal)
    EXPECT_EQ(events.seen->size(), 2u);

    value.Value(ControllerType::GYRO);
    EXPECT_EQ(PrefsData<ControllerType>("PREFS_CONTROLLER_TYPE", ControllerType::ARROW_KEY).Value(),
              ControllerType::GYRO);
}

TEST_F(PrefsValueTest, DataTextFormReadsBackEqualWithVectors) {
    const Record record{"hero", {1.5f, -2.0f, 3.25f}, {0.5f, 8.0f}, {3, 1, 4}};
    const std::string text = PrefsData<Record>::ToPrefsString(record);
    // Base64 with padding comes in groups of four characters.
    EXPECT_EQ(text.size() % 4, 0u); // padded Base64
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // The default is an empty record, unequal to `record`, so a failed decode cannot pass for a
    // good one.
    EXPECT_EQ(PrefsData<Record>::ToPrefsValue(text, Record{}), record);

    PrefsData<Record>("PREFS_RECORD", Record{}).Value(record);
    PrefsData<Record> fresh("PREFS_RECORD", Record{});
    EXPECT_EQ(fresh.Value(), record);
    // Keys come out in alphabetical order, not in the order of the fields: offset stands before
    // position.
    EXPECT_EQ(
        fresh.ToString(),
        R"({"name":"hero","offset":{"x":0.5,"y":8.0},"position":{"x":1.5,"y":-2.0,"z":3.25},"scores":[3,1,4]})");
}

TEST_F(PrefsValueTest, DataTextThatIsNoValueAnswersTheDefault) {
    // Its name sets it apart from an empty Record, so a half-read or blank result is not mistaken
    // for the default.
    const Record fallback{"default", {}, {}, {}};
    struct Case {
        const char* text;
        const char* logPart;
    };
    // Well-formed Base64 around a well-formed value, so the failure comes from the type and not
    // from the encoding.
    const std::string otherType = PrefsData<std::string>::ToPrefsString("a text, not a record");
    // A record whose int list holds a float: another type of number, not a score of 3.
    Json tree = PrefsData<Record>::defaultBinaryFormatter().ToJson(Record{"name", {}, {}, {3}});
    // A plain JSON conversion would cut 3.75 down to 3 without complaint. The reader is expected
    // to refuse the whole record.
    tree["scores"][0] = 3.75;
    const std::vector<std::uint8_t> cbor = Json::to_cbor(tree);
    const std::string floatScore = Platform::Base64Encode(cbor);
    for (const Case& c :
         {Case{"", nullptr}, Case{"not base64!", "not a Base64 text"}, Case{"AAAA", "DeSerialize Error!!"},
          Case{otherType.c_str(), "DeSerialize Error!!"}, Case{floatScore.c_str(), "DeSerialize Error!!"}}) {
        // Cleared for each case so that the count of 1 below belongs to this text alone.
        Lines().clear();
        EXPECT_EQ(PrefsData<Record>::ToPrefsValue(c.text, fallback), fallback) << c.text;
        // A null part marks the empty text, for which only the answer is checked and not the log.
        if (c.logPart != nullptr) {
            EXPECT_EQ(LogCount(c.logPart), 1u) << c.text;
        }
    }

    SecurePrefs::SetString("PREFS_RECORD", "AAAA");
    PrefsData<Record> value("PREFS_RECORD", fallback);
    EXPECT_EQ(value.Value(), fallback); // a stored text that is no Record: the cache stands
}

TEST_F(PrefsValueTest, DataAbsentReferenceIsTheEmptyText) {
    using Shared = std::shared_ptr<Record>;
    EXPECT_EQ(PrefsData<Shared>::ToPrefsString(nullptr), "");
    PrefsData<Shared>("PREFS_SHARED", std::make_shared<Record>()).Value(nullptr);
    // Writing null keeps an entry that holds the empty text. It does not delete the key, unlike
    // writing an absent PrefsString.
    EXPECT_TRUE(SecurePrefs::HasKey("PREFS_SHARED"));
    EXPECT_EQ(SecurePrefs::GetString("PREFS_SHARED", "x"), "");

    const Shared fallback = std::make_shared<Record>(Record{"fallback", {}, {}, {}});
    // The empty text reads as the default, so a saved null gives back the fallback object itself;
    // shared pointers compare by address.
    EXPECT_EQ(PrefsData<Shared>("PREFS_SHARED", fallback).Value(), fallback);

    const Shared stored = std::make_shared<Record>(Record{"kept", {1, 2, 3}, {4, 5}, {6}});
    PrefsData<Shared>("PREFS_SHARED", nullptr).Value(stored);
    const Shared read = PrefsData<Shared>("PREFS_SHARED", nullptr).Value();
    ASSERT_NE(read, nullptr);
    // Compares the records and not the pointers, since reading builds a new object.
    EXPECT_EQ(*read, *stored);
}

} // namespace
