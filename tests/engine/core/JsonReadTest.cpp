// Integer fields refuse JSON numbers they cannot hold; deep documents are refused at parse time.
#include "engine/core/JsonRead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Turns a std::invalid_argument from the reader into nullopt, so refused input can stand in the
// same tables as accepted values. Other exceptions pass through: nlohmann's parse_error does not
// derive from std::invalid_argument, so a malformed literal in a case fails the test instead of
// counting as a refusal.
template <class Int> std::optional<Int> Read(const char* json) {
    try {
        return Engine::JsonInteger<Int>(nlohmann::json::parse(json), "field");
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

TEST(JsonRead, IntegerFieldsTakeOnlyNumbersInTheirRange) {
    struct Case {
        const char* json;
        std::optional<int> value;
    };
    // The range is checked against the truncated value: 2147483647.9 is cut to 2147483647 and
    // fits, while 2147483648.0 is still one too large. The lowest int is written as -2147483647 -
    // 1 because 2147483648 is not an int literal.
    const Case ints[] = {
        {"7", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"2147483647.9", 2147483647}, // the fraction is cut off, as a plain conversion does
        {"-3.7", -3},
        {"-2147483648.9", -2147483647 - 1},
        {"1e300", std::nullopt},
        {"-1e300", std::nullopt},
        {"2147483648.0", std::nullopt},
        {"\"3\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
    };
    for (const Case& c : ints)
        EXPECT_EQ(Read<int>(c.json), c.value) << c.json;

    // -0.5 is cut to 0 and fits an unsigned; -1 and -1.0 are still negative after the cut.
    EXPECT_EQ(Read<unsigned>("-0.5"), 0u);
    EXPECT_EQ(Read<unsigned>("-1"), std::nullopt);
    EXPECT_EQ(Read<unsigned>("-1.0"), std::nullopt);
    EXPECT_EQ(Read<unsigned>("4294967295"), 4294967295u);
    EXPECT_EQ(Read<std::int64_t>("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(Read<std::int64_t>("9.3e18"), std::nullopt);
    EXPECT_EQ(Read<std::int64_t>("-9.2e18"), std::int64_t{-9200000000000000000});
    EXPECT_EQ(Read<std::uint64_t>("1.8e19"), std::uint64_t{18000000000000000000u});

    // Read would swallow the message, so this case calls the reader directly.
    try {
        Engine::JsonInteger<int>(nlohmann::json::parse("1e300"), "layer");
        ADD_FAILURE() << "1e300 read as an int";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "\"layer\" 1e+300 does not fit a signed 32-bit integer");
    }
}

TEST(JsonRead, NestingPastTheLimitIsRefused) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(Engine::ParseJsonLimited(nested(8), 8));
    EXPECT_THROW(Engine::ParseJsonLimited(nested(9), 8), std::invalid_argument);
    // Without a second argument the function's default limit applies.
    EXPECT_THROW(Engine::ParseJsonLimited(nested(100000)), std::invalid_argument);
    // Truncated text within the depth limit keeps the parser's own exception type, which tells it
    // apart from text that is too deep.
    EXPECT_THROW(Engine::ParseJsonLimited("{\"a\": [1,"), nlohmann::json::parse_error);
}

} // namespace
