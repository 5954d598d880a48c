// The binary object form, its surrogates, and whole-file writes that leave the old file or the new.

#include "framework/persistence/Serializer.h"
#include "framework/persistence/UtilBytes.h"
#include "framework/persistence/UtilFile.h"

#include "platform/crypto/AtomicFile.h"
#include "platform/culture/Culture.h"

#include "PersistenceFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <thread>

namespace {

using namespace Tolvan;

class SerializerTest : public PersistenceTest::DataFolderFixture {
protected:
    // The value read from `bytes` (`fallback` on failure); `logged` counts its error lines.
    template <class T>
    static T ReadLogged(const std::vector<std::uint8_t>& bytes, const T& fallback, std::size_t& logged) {
        // Counting before and after lets the helper report this read alone, without clearing lines
        // a test may still want.
        const std::size_t before = LogCount("DeSerialize Error!!");
        // No formatter is passed, so the read goes through the serializer's default one.
        T value = Serializer::DeSerialize<T>(std::span<const std::uint8_t>(bytes), nullptr, fallback);
        logged = LogCount("DeSerialize Error!!") - before;
        return value;
    }
};

// CBOR bytes of a JSON tree, as another writer (or an older type) may have left them.
std::vector<std::uint8_t> Cbor(const Json& tree) {
    return Json::to_cbor(tree);
}

// Holds an engine vector next to a plain float, so it serialises only with a formatter that knows
// Vector2.
struct Waypoint {
    Engine::Vector2 at;
    float wait = 0.0f;
    bool operator==(const Waypoint&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Waypoint, at, wait)

TEST_F(SerializerTest, VectorsNeedTheirSurrogateInsideTheBinaryForm) {
    // The second wait is NaN, to see whether it survives the binary form.
    const std::vector<Waypoint> path{{{1.0f, 2.0f}, 0.5f},
                                     {{-3.0f, 0.25f}, std::numeric_limits<float>::quiet_NaN()}};

    EXPECT_THROW(BinaryFormatter().Serialize(path), SerializationError);
    // A surrogate covers its own vector type only: the Vector3 formatter still refuses the Vector2
    // inside a waypoint.
    EXPECT_THROW(Vector3Extensions::CreateBinaryFormatter()->Serialize(path), SerializationError);

    const auto formatter = Vector2Extensions::CreateBinaryFormatter();
    const std::vector<std::uint8_t> bytes = formatter->Serialize(path);
    const auto back = formatter->Deserialize<std::vector<Waypoint>>(bytes);
    // Asserted, because the lines below index both elements.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], path[0]);
    EXPECT_EQ(back[1].at, path[1].at);
    // NaN never equals itself, so the second waypoint cannot be compared as a whole and is checked
    // field by field.
    EXPECT_TRUE(std::isnan(back[1].wait)); // NaN survives the binary form
    EXPECT_EQ(formatter->ToJson(Engine::Vector2(1, 2)), (Json{{"x", 1.0}, {"y", 2.0}}));

    Vector2Extensions::AddVector2Surrogate(nullptr); // an absent selector: nothing happens
    EXPECT_EQ(Json(Engine::Vector3(1, 2, 3)), (Json{{"x", 1.0}, {"y", 2.0}, {"z", 3.0}})); // plain JSON form
}

TEST_F(SerializerTest, DeserialisationFailuresAnswerTheDefaultAndLog) {
    const auto formatter = Vector3Extensions::CreateBinaryFormatter();
    // A sound value of the wrong type: the bytes parse, but a text is no int.
    const std::vector<std::uint8_t> text = BinaryFormatter().Serialize(std::string("seven"));
    // Begins with the CBOR break code, which is not valid outside an open-ended item.
    const std::vector<std::uint8_t> garbage{0xff, 0x00, 0x13};
    const std::vector<std::uint8_t> trailing = [] {
        // The leading 7 would read well on its own, so a reader that stopped after the first value
        // would miss the fault.
        std::vector<std::uint8_t> bytes = BinaryFormatter().Serialize(7);
        bytes.push_back(0x01); // one byte too many
        return bytes;
    }();

    for (const auto* bytes : {&text, &garbage, &trailing}) {
        Lines().clear();
        EXPECT_EQ(Serializer::DeSerialize<int>(std::span<const std::uint8_t>(*bytes), formatter.get(), -1),
                  -1);
        // One line per failure: the log must not report both the cause and the fallback.
        ASSERT_EQ(Lines().size(), 1u);
        // Searching backwards from position 0 tests only the start of the line, so the message has
        // to begin with this text.
        EXPECT_EQ(Lines()[0].rfind("DeSerialize Error!! \n", 0), 0u);
        EXPECT_NE(Lines()[0].find("\nbyte[] = byte["), std::string::npos);
    }

    // An empty stream counts as a failure too, and its log line names a stream instead of a byte
    // array.
    std::istringstream empty;
    EXPECT_EQ(Serializer::DeSerialize<int>(empty, nullptr, 5), 5);
    EXPECT_EQ(LogCount("\nStream = "), 1u);

    const std::vector<std::uint8_t> null = BinaryFormatter().Serialize(std::shared_ptr<int>());
    std::istringstream nullStream(std::string(null.begin(), null.end()));
    // A stored null is a proper value for a pointer type. It comes back as null, and the default
    // pointing to 1 is not used.
    EXPECT_EQ(Serializer::DeSerialize<std::shared_ptr<int>>(nullStream, nullptr, std::make_shared<int>(1)),
              nullptr);
    std::istringstream nullAsInt(std::string(null.begin(), null.end()));
    EXPECT_EQ(Serializer::DeSerialize<int>(nullAsInt, nullptr, 3), 3); // an int cannot be absent
}

// One field each of a wide integer, a float and a narrow unsigned type, so each number rule can be
// broken inside a record.
struct Tally {
    std::int32_t count = 0;
    float share = 0.0f;
    std::uint8_t level = 0;
    bool operator==(const Tally&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Tally, count, share, level)

// A record whose reader defaults the fields a saved value lacks.
struct Evolving {
    std::int32_t count = 0;
    float share = 0.0f;
    // The 7 is what a reader supplies when a saved value has no level, so it shows up in the
    // results below.
    std::uint8_t level = 7;
    bool operator==(const Evolving&) const = default;
};
// This variant fills missing fields from a default-built record, where the plain macro used for
// Tally would throw.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Evolving, count, share, level)

enum class Mode { OFF = 0, ON = 1 };

TEST_F(SerializerTest, ANumberOfAnotherKindOrOneThatDoesNotFitIsAFailure) {
    const double huge = 1e300;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Overwritten by every ReadLogged call, so it speaks for the latest read only.
    std::size_t logged = 0;

    // Read as a 32-bit int: each of these answers the default with one log line.
    for (const Json& stored : {Json(3.75), Json(true), Json(5000000000LL), Json(-5000000000LL), Json(huge),
                               Json(-huge), Json(nan), Json(inf), Json(2147483648.0), Json("7"), Json(nullptr)}) {
        // The default -1 is none of the stored values, so a wrong conversion such as 3.75 to 3 or
        // true to 1 would be seen.
        EXPECT_EQ(ReadLogged<std::int32_t>(Cbor(stored), -1, logged), -1) << stored.dump();
        EXPECT_EQ(logged, 1u) << stored.dump();
    }
    // 4294967296 is one more than 32 unsigned bits can hold, and cutting it down would give 0.
    for (const Json& stored : {Json(-1), Json(4294967296LL), Json(0.5)})
        EXPECT_EQ(ReadLogged<std::uint32_t>(Cbor(stored), 9u, logged), 9u) << stored.dump();
    // 256 is one past the largest byte value and would wrap round to 0.
    for (const Json& stored : {Json(256), Json(-1), Json(1e20)})
        EXPECT_EQ(ReadLogged<std::uint8_t>(Cbor(stored), 9, logged), 9) << stored.dump();
    // An integer is refused for a float even when it would fit, as 5 does. The double 0.1 is
    // refused because no float holds it exactly.
    for (const Json& stored : {Json(5), Json(huge), Json(0.1), Json(false)})
        EXPECT_EQ(ReadLogged<float>(Cbor(stored), -1.0f, logged), -1.0f) << stored.dump();
    // An enum is read by its whole number, so neither 1.5 nor the name "ON" is taken.
    for (const Json& stored : {Json(1.5), Json("ON")})
        EXPECT_EQ(ReadLogged<Mode>(Cbor(stored), Mode::OFF, logged), Mode::OFF) << stored.dump();
    EXPECT_EQ(ReadLogged<bool>(Cbor(Json(1)), false, logged), false);

    // A field of a record is held to the same rule, also when the float meets an int field.
    const Json tally{{"count", 3}, {"share", 0.25}, {"level", 2}};
    EXPECT_EQ(ReadLogged<Tally>(Cbor(tally), Tally{}, logged), (Tally{3, 0.25f, 2}));
    EXPECT_EQ(logged, 0u);
    // Each case spoils one field and leaves the other two sound.
    for (const auto& [field, value] : {std::pair<const char*, Json>{"count", Json(1e12)}, {"count", Json(3.5)},
                                       {"level", Json(300)}, {"level", Json(-1e300)}, {"share", Json(1e300)},
                                       {"share", Json(1)}, {"count", Json(true)}}) {
        Json changed = tally;
        changed[field] = value;
        // One bad field rejects the whole record: the answer is the untouched default, not a Tally
        // with the sound fields filled in.
        EXPECT_EQ(ReadLogged<Tally>(Cbor(changed), Tally{}, logged), Tally{}) << changed.dump();
        EXPECT_EQ(logged, 1u) << changed.dump();
    }

    // A record saved by a version with a field more, or one less (its reader defaults it), reads.
    Json older = tally;
    older.erase("level");
    // count and share come from the saved value, while level takes the 7 of the type itself.
    EXPECT_EQ(ReadLogged<Evolving>(Cbor(older), Evolving{}, logged), (Evolving{3, 0.25f, 7}));
    Json newer = tally;
    newer["added"] = "later";
    // The unknown field is ignored, and level is the saved 2 and not the default 7.
    EXPECT_EQ(ReadLogged<Evolving>(Cbor(newer), Evolving{}, logged), (Evolving{3, 0.25f, 2}));
    EXPECT_EQ(logged, 0u);

    // Exact values of each type still read back.
    EXPECT_EQ(ReadLogged<std::int32_t>(Cbor(Json(-7)), 0, logged), -7);
    // The same number that was too large for 32 bits above is fine for 64.
    EXPECT_EQ(ReadLogged<std::int64_t>(Cbor(Json(5000000000LL)), 0, logged), 5000000000LL);
    EXPECT_EQ(ReadLogged<std::uint8_t>(Cbor(Json(255)), 0, logged), 255);
    EXPECT_EQ(ReadLogged<float>(Cbor(Json(3.75)), 0.0f, logged), 3.75f);
    EXPECT_EQ(ReadLogged<float>(Cbor(Json(-40000.5)), 0.0f, logged), -40000.5f);
    // Infinity exists as a float and is kept, although the int reader above refuses it.
    EXPECT_TRUE(std::isinf(ReadLogged<float>(Cbor(Json(inf)), 0.0f, logged)));
    EXPECT_EQ(ReadLogged<double>(Cbor(Json(huge)), 0.0, logged), huge);
    EXPECT_EQ(ReadLogged<Mode>(Cbor(Json(1)), Mode::OFF, logged), Mode::ON);
    // Widening 1e30f gives a double that a float holds exactly. A plain 1e30 would be a slightly
    // different number and could be refused like 0.1.
    EXPECT_EQ(ReadLogged<Tally>(Cbor(Json{{"count", -2}, {"share", double{1e30f}}, {"level", 0}}), Tally{}, logged),
              (Tally{-2, 1e30f, 0}));
    EXPECT_EQ(logged, 0u);
}

TEST_F(SerializerTest, ValuesNestedPastTheLimitAreRefusedWithoutRecursingIntoThem) {
    // Arrays of one element, maps of one entry and open-ended arrays, nested far too deep.
    const auto nested = [](std::size_t depth, std::vector<std::uint8_t> open, std::vector<std::uint8_t> close) {
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < depth; ++i)
            bytes.insert(bytes.end(), open.begin(), open.end());
        bytes.push_back(0x00);
        for (std::size_t i = 0; i < depth; ++i)
            bytes.insert(bytes.end(), close.begin(), close.end());
        return bytes;
    };
    std::size_t logged = 0;
    // 0x81 opens an array of one, 0xa1 0x61 'k' a map with the single key k, and 0x9f an
    // open-ended array that 0xff closes. At 200000 levels a reader that called itself for each
    // level would risk running out of stack.
    for (const auto& bytes : {nested(200000, {0x81}, {}), nested(200000, {0xa1, 0x61, 'k'}, {}),
                              nested(200000, {0x9f}, {0xff})}) {
        EXPECT_EQ(ReadLogged<Json>(bytes, Json("fallback"), logged), Json("fallback"));
        EXPECT_EQ(logged, 1u);
        // Checks that the depth limit was the reason, since any other parse error would also
        // answer the fallback.
        EXPECT_EQ(LogCount("nested deeper than 64 levels"), logged);
        Lines().clear();
    }
    // At the limit a value still reads.
    const Json deepest = ReadLogged<Json>(nested(64, {0x81}, {}), Json(), logged);
    EXPECT_EQ(logged, 0u);
    EXPECT_EQ(deepest.dump(), std::string(64, '[') + "0" + std::string(64, ']'));
}

TEST_F(SerializerTest, FilesRoundTripAndReportFailures) {
    const std::filesystem::path file = folder() / "sub" / "value.bin";
    // The missing surrogate is reported as false here, where calling the formatter directly
    // throws.
    EXPECT_TRUE(Serializer::Serialize(file, Waypoint{{}, 2.0f}) == false); // a vector without surrogate
    // The failed attempt must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(file));
    // The folder "sub" is not created by the test, so the write has to provide it.
    EXPECT_TRUE(Serializer::Serialize(file, std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Serializer::DeSerialize<std::vector<int>>(file, nullptr, {}), (std::vector<int>{1, 2, 3}));

    Lines().clear();
    EXPECT_EQ(Serializer::DeSerialize<int>(folder() / "missing.bin", nullptr, 9), 9);
    EXPECT_EQ(LogCount("file path = " + (folder() / "missing.bin").string()), 1u);

    const std::map<std::string, int> table{{"a", 1}, {"b", 2}};
    Serializer::Serialize(folder() / "table.bin", table);
    EXPECT_EQ((Serializer::DeSerialize<std::map<std::string, int>>(folder() / "table.bin", nullptr, {})),
              table);
    std::filesystem::create_directories(folder() / "taken");
    // A target that cannot be replaced throws, unlike a value that cannot be serialised. Callers
    // have to expect both kinds of failure.
    EXPECT_THROW(Serializer::Serialize(folder() / "taken", table), std::filesystem::filesystem_error);
}

// The names in `folder` other than `keep`: leftovers of a write.
std::vector<std::string> Leftovers(const std::filesystem::path& folder, const std::string& keep) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != keep)
            names.push_back(entry.path().filename().string());
    return names;
}

TEST_F(SerializerTest, AFailedReplacementKeepsTheOldFile) {
    const std::filesystem::path target = folder() / "old";
    Platform::WriteFileAtomically(target, std::string_view("old content"));
    // The inner folder makes "blocker" non-empty, so no rename can replace it.
    std::filesystem::create_directories(folder() / "blocker" / "inside");
    // Renaming a file over a non-empty folder fails after the temporary file is fully written.
    EXPECT_THROW(Platform::WriteFileAtomically(folder() / "blocker", std::string_view("new")),
                 std::filesystem::filesystem_error);
    // The earlier file in the same folder is unharmed by the failed write next to it.
    EXPECT_EQ(*Platform::ReadWholeFile(target),
              (std::vector<std::uint8_t>{'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'}));
    std::vector<std::string> left = Leftovers(folder(), "old");
    // Only the folder itself is listed, so the temporary file was removed on the way out.
    EXPECT_EQ(left, (std::vector<std::string>{"blocker"}));
}

// A writer process replacing one file with ever new full contents is killed at random moments:
// the file must then hold one whole content, never a mix or a cut.
TEST_F(SerializerTest, AKilledWriterLeavesTheOldFileOrTheNew) {
    const std::filesystem::path target = folder() / "saved.json";
    const auto contentFor = [](int generation) {
        // Each content is one repeated letter, and the length shifts by up to 6. Generation 8, for
        // example, is 262145 times 'i', so a mix of two generations would show a second letter.
        return std::string(256 * 1024 + generation % 7, static_cast<char>('a' + generation % 26));
    };
    // A whole file has to exist before the first kill, or a writer killed early would leave
    // nothing to load.
    UtilFile::SaveObjectToJson(contentFor(0), target, false);

    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Runs until the parent kills it, so the child never reaches the rest of the test.
            for (int generation = 1;; ++generation)
                UtilFile::SaveObjectToJson(contentFor(generation), target, false);
        }
        // Waits of 3 to 25 ms over the rounds spread the kill across different points of a write.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + round * 2));
        ::kill(child, SIGKILL);
        // The wait makes sure the writer is gone before the file is read.
        int status = 0;
        ::waitpid(child, &status, 0);

        const std::optional<std::string> saved = UtilFile::LoadJsonToObject<std::string>(target);
        // A file that was cut short would not parse as JSON and would come back as absent.
        ASSERT_TRUE(saved.has_value()) << "round " << round;
        ASSERT_GE(saved->size(), 256u * 1024u);
        const char letter = (*saved)[0];
        // Every character must match the first one; anything else would be a mix of two writes.
        EXPECT_EQ(saved->find_first_not_of(letter), std::string::npos) << "round " << round;
    }
}

TEST(UtilFileText, LengthTexts) {
    // 1152 is 1.125 KB and rounds up to 1.13. 1048575 is one byte short of 1 MB: its unit is
    // chosen before rounding, so it reads 1024 KB and not 1 MB. Negative lengths stay in bytes.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 Bytes"},     {1023, "1023 Bytes"}, {1024, "1 KB"},
        {1536, "1.5 KB"},   {1152, "1.13 KB"},    {1048575, "1024 KB"},
        {1048576, "1 MB"},  {1073741824, "1 GB"}, {1099511627776LL * 3 / 2, "1.5 TB"},
        {-20, "-20 Bytes"},
    };
    for (const auto& [length, text] : cases)
        EXPECT_EQ(UtilFile::FileLengthToString(length), text) << length;
}

TEST(UtilFileText, LengthTextsFollowTheCurrentCulture) {
    // Remembered so that the last line can restore it; later tests expect a decimal point.
    const std::string saved = Platform::Culture::CurrentName();
    ASSERT_TRUE(Platform::Culture::SetCurrent("de-DE"));
    EXPECT_EQ(UtilFile::FileLengthToString(1536), "1,5 KB");
    EXPECT_EQ(UtilFile::FileLengthToString(1152), "1,13 KB");
    EXPECT_EQ(UtilFile::FileLengthToString(1048575), "1024 KB"); // no group separator
    EXPECT_EQ(UtilFile::FileLengthToString(1023), "1023 Bytes");
    Platform::Culture::SetCurrent(saved);
}

TEST_F(SerializerTest, JsonFilesRoundTripOrGiveAbsent) {
    const std::filesystem::path file = folder() / "waypoint.json";
    UtilFile::SaveObjectToJson(Waypoint{{1.0f, 2.0f}, 3.0f}, file, true);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The true passed to the save asks for indented output, four spaces to a level.
    EXPECT_NE(text.find("\n    \"at\": {"), std::string::npos);
    EXPECT_EQ(UtilFile::LoadJsonToObject<Waypoint>(file), (Waypoint{{1.0f, 2.0f}, 3.0f}));

    EXPECT_EQ(UtilFile::LoadJsonToObject<Waypoint>(folder() / "missing.json"), std::nullopt);
    // Valid JSON that is no Waypoint: `at` is a number and `wait` is missing.
    Platform::WriteFileAtomically(file, std::string_view("{\"at\": 5}"));
    EXPECT_EQ(UtilFile::LoadJsonToObject<Waypoint>(file), std::nullopt);
    // The log names this file once. The missing file above has a path of its own and does not
    // count here.
    EXPECT_EQ(LogCount("UtilFile.LoadObject( " + file.string() + " ) - failed read json data"), 1u);
}

TEST(UtilBytesTest, PacksAndUnpacksHalves) {
    // The low half comes first in the arguments, so 0x5678 ends up on top.
    EXPECT_EQ(UtilBytes::MakeLong(0x1234, 0x5678), 0x56781234);
    // Widening -1 with its sign would fill the upper half with ones and spoil whatever the high
    // argument holds.
    EXPECT_EQ(UtilBytes::MakeLong(-1, 0), 0x0000FFFF); // the low half is taken unsigned
    EXPECT_EQ(UtilBytes::MakeLong(0, -1), static_cast<std::int32_t>(0xFFFF0000u));
    // 0xABCD has its top bit set, so as a signed 16-bit value the half is negative; the bits are
    // kept, not the magnitude.
    EXPECT_EQ(UtilBytes::LoWord(0x1234ABCD), static_cast<std::int16_t>(0xABCD));
    EXPECT_EQ(UtilBytes::HiWord(static_cast<std::int32_t>(0xABCD1234u)), static_cast<std::int16_t>(0xABCD));
    // As with MakeLong, the low part is given first: 0x34 and 0x92 make 0x9234.
    EXPECT_EQ(UtilBytes::MakeWord(0x34, 0x92), static_cast<std::int16_t>(0x9234));
    EXPECT_EQ(UtilBytes::LoByte(static_cast<std::int16_t>(0x9234)), 0x34);
    EXPECT_EQ(UtilBytes::HiByte(static_cast<std::int16_t>(0x9234)), 0x92);
    // Bytes come back unsigned, so the upper byte of -1 is 255 and not -1.
    EXPECT_EQ(UtilBytes::HiByte(-1), 0xFF);
}

} // namespace
