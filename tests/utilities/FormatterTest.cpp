/*
 * Checks how amounts, durations and JSON values are turned into text or typed values. Most number
 * and time tests walk tables of inputs and expected texts, with a trace of the input so that a
 * failure names its row. The object tests cover two ways to fail: simple types throw to the
 * caller, while records log warnings and give an empty optional. They capture the log to count
 * those warnings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "utilities/ObjectFormatter.h"
#include "utilities/StringFormatter.h"
#include "utilities/TimeFormatter.h"

using namespace vorsk;

namespace {

// One amount with its text from three calls: with the value alone decimals are cut, with true they
// are rounded, and with 0 none are kept. 1234.5 is 1.2345K and shows as 1.23K or 1K. 999999 shows
// as 999.99K when cut and as 1000K when rounded, so rounding does not move it on to the next
// suffix.
struct IdleRow {
    double value;
    const char* defaults;
    const char* toNearest;
    const char* threeArgument;
};

// The reference table of idle-game texts.
const std::vector<IdleRow> kIdleTable = {
    {0, "0", "0", "0"},
    {-5, "0", "0", "0"},
    {0.5, "0.5", "0.5", "0"},
    {7, "7", "7", "7"},
    {9.999, "10", "10", "9"},
    {12.7, "12", "13", "12"},
    {999.99, "999", "1000", "999"},
    {1000, "1K", "1K", "1K"},
    {1234.5, "1.23K", "1.23K", "1K"},
    {999999, "999.99K", "1000K", "999K"},
    {123456789, "123.45M", "123.46M", "123M"},
    {2.5e9, "2.5B", "2.5B", "2B"},
    {1.5e15, "1.5Aa", "1.5Aa", "1Aa"},
    {1e18, "1Ab", "1Ab", "1Ab"},
};

TEST(StringFormatterTest, IdleFormatTable) {
    for (const auto& row : kIdleTable) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(StringFormatter::ToIdleFormat(row.value), row.defaults);
        EXPECT_EQ(StringFormatter::ToIdleFormat(row.value, true), row.toNearest);
        // The literal 0 is an int and selects the digit count, where the bool in the line above
        // selects rounding. For 0.5 the two give "0" and "0.5".
        EXPECT_EQ(StringFormatter::ToIdleFormat(row.value, 0), row.threeArgument);
    }
}

TEST(StringFormatterTest, SinglePrecisionAndIntegerOverloadsAgreeOnTheTable) {
    // Values a float holds exactly enough to give the same texts.
    struct Row {
        float value;
        const char* defaults;
    };
    for (const Row& row : std::vector<Row>{{0.5f, "0.5"},
                                           {7, "7"},
                                           {1000, "1K"},
                                           {1234.5f, "1.23K"},
                                           {2.5e9f, "2.5B"},
                                           {1.5e15f, "1.5Aa"}}) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(StringFormatter::ToIdleFormat(row.value), row.defaults);
    }
    EXPECT_EQ(StringFormatter::ToIdleFormat(int32_t{1234567}), "1.23M");
    EXPECT_EQ(StringFormatter::ToIdleFormat(int32_t{1234567}, 0), "1M");
    EXPECT_EQ(StringFormatter::ToIdleFormat(int32_t{0}), "0");
}

TEST(StringFormatterTest, SinglePrecisionPicksTheSuffixJustBelowADecade) {
    // In single precision log10 rounds these up to the next decade, which gave "0.99M" and "0.99B".
    struct Row {
        float value;
        const char* defaults;
        const char* toNearest;
    };
    // For 999999.6 the logarithm is about 5.9999998, but floats just below 6 are some 0.0000005
    // apart, so it becomes 6 and would select M. The amount has to stay on K until it really
    // reaches 1000000.
    for (const Row& row : std::vector<Row>{
             {999999.6f, "999.99K", "1000K"}, {99999.99f, "99.99K", "100K"}, {1e6f, "1M", "1M"}}) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(StringFormatter::ToIdleFormat(row.value), row.defaults);
        EXPECT_EQ(StringFormatter::ToIdleFormat(row.value, true), row.toNearest);
    }
    struct IntRow {
        int32_t value;
        const char* defaults;
    };
    // Covers values just under a suffix change, one exactly on it, and the largest int32_t, whose
    // 2.147 is cut to 2.14 and not rounded up.
    for (const IntRow& row : std::vector<IntRow>{
             {999999900, "999.99M"}, {999999, "999.99K"}, {1000000000, "1B"}, {2147483647, "2.14B"}}) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(StringFormatter::ToIdleFormat(row.value), row.defaults);
    }
}

TEST(StringFormatterTest, NonFiniteAmountsShowZero) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // No decade can be taken from these values, so each overload has to answer "0" before it picks
    // a suffix.
    for (double value : {inf, -inf, nan}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(StringFormatter::ToIdleFormat(value), "0");
        EXPECT_EQ(StringFormatter::ToIdleFormat(value, true, 2, 1, true), "0");
        EXPECT_EQ(StringFormatter::ToIdleFormat(static_cast<float>(value)), "0");
        EXPECT_EQ(StringFormatter::ToIdleFormat(static_cast<float>(value), 0), "0");
    }
}

TEST(StringFormatterTest, PrefixTableFollowsTheLetterRule) {
    const auto& p = StringFormatter::prefix();
    // The index is the power of one thousand, with no suffix for amounts below 1000; 4 stands for
    // 10^12 and 5 for 10^15.
    EXPECT_EQ(p[0], "");
    EXPECT_EQ(p[4], "T");
    EXPECT_EQ(p[5], "Aa");
    // Index 5 + 26i + j: "Az" closes the A row and "Ba" opens the next at 31.
    EXPECT_EQ(p[30], "Az");
    EXPECT_EQ(p[31], "Ba");
    // 5 + 26 * 3 + 25 = 108, the end of the D row.
    EXPECT_EQ(p[108], "Dz");
    // The largest doubles stay on their own suffix (10^306 is suffix 102).
    EXPECT_EQ(StringFormatter::ToIdleFormat(1e306), "1" + p[102]);
}

TEST(StringFormatterTest, PlainFormGroupsThousandsAndTurnsCommasToDots) {
    // With skipThousand above the amount's magnitude the plain, grouped form is used.
    EXPECT_EQ(StringFormatter::FormatValueForUi(1234.5, false, 2, 5, true), "1.234.5");
    EXPECT_EQ(StringFormatter::FormatValueForUi(1234.5, false, 2, 5, false), "1,234.5");
    // The plain form rounds half away from zero at two decimals before cutting.
    EXPECT_EQ(StringFormatter::FormatValueForUi(0.125), "0.13");
    // The stored double is slightly below 2.675, so rounding its exact binary value would give
    // 2.67.
    EXPECT_EQ(StringFormatter::FormatValueForUi(2.675), "2.68");
}

TEST(StringFormatterTest, DotFormatCutsDecimals) {
    struct Row {
        const char* text;
        int digits;
        const char* expected;
    };
    // Digits are cut and never rounded, and zeros at the end of the decimals go, along with a
    // separator left bare. Zeros of a whole number stay, as in "1005" and "10". A comma counts as
    // the separator when there is no dot.
    for (const Row& row : std::vector<Row>{{"12.50", 2, "12.5"},
                                           {"12.00", 2, "12"},
                                           {"1005", 2, "1005"},
                                           {"100.7", 0, "100"},
                                           {"1,239", 1, "1,2"},
                                           {"3.14159", 3, "3.141"},
                                           {"10", 0, "10"}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(StringFormatter::DotFormat(std::string(row.text), row.digits), row.expected);
    }
    EXPECT_EQ(StringFormatter::DotFormat("7;25", ";", 1), "7;2");
    EXPECT_EQ(StringFormatter::DotFormat(12.3456, 2), "12.34");
    // The N2 text is "1,234.50". The cut has to be made at the dot, since one digit after the
    // comma would leave "1,2".
    EXPECT_EQ(StringFormatter::DotFormat(1234.5, 1, "N2"), "1,234.5");
}

TEST(StringFormatterTest, HumanTimeFormat) {
    using namespace std::chrono;
    // The duration overload shows hours and minutes only and drops whole days: 26 h 5 min is one
    // day plus 02:05.
    EXPECT_EQ(StringFormatter::ToHumanTimeFormat(duration_cast<TimeSpan>(hours(26) + minutes(5))), "02:05");
    struct Row {
        double seconds;
        const char* expected;
    };
    // Leading units that are zero are left out, but seconds always show. 90061 is 86400 + 3600 +
    // 60 + 1, one of each unit. 59.9996 rounds up to a full minute before it is split, so no "60"
    // or "59" appears. The last row is 10800000 s, or 125 days, which shows that days may take
    // more than two digits.
    for (const Row& row : std::vector<Row>{{90061, "01 01:01:01"},
                                           {86400, "01 00:00:00"},
                                           {3600, "01:00:00"},
                                           {75, "01:15"},
                                           {5, "05"},
                                           {0, "00"},
                                           {59.9996, "01:00"},
                                           {864000 * 12.5, "125 00:00:00"}}) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(StringFormatter::ToHumanTimeFormat(row.seconds), row.expected);
    }
    EXPECT_EQ(StringFormatter::ToHumanTimeFormat(75.0f), "01:15");
}

TEST(TimeFormatterTest, VectorsBecomeDurations) {
    using namespace std::chrono;
    // Fractions are dropped per component and a part above its usual limit carries over: 1.9 and
    // 90.7 become 1 h and 90 min, or 2 h 30 min in total.
    EXPECT_EQ(TimeFormatter::ToTimeSpan(engine::Vector2(1.9f, 90.7f)),
              duration_cast<TimeSpan>(hours(1) + minutes(90)));
    EXPECT_EQ(TimeFormatter::ToTimeSpan(engine::Vector2Int{2, 3}),
              duration_cast<TimeSpan>(hours(2) + minutes(3)));
    EXPECT_EQ(TimeFormatter::ToTimeSpan(engine::Vector3(0, 1, 75.5f)),
              duration_cast<TimeSpan>(minutes(1) + seconds(75)));
    EXPECT_EQ(TimeFormatter::ToTimeSpan(glm::ivec3(1, 2, 3)),
              duration_cast<TimeSpan>(hours(1) + minutes(2) + seconds(3)));
    // Four components start with days, so 1 day and 2 hours make the 26 hours expected here.
    EXPECT_EQ(TimeFormatter::ToTimeSpan(engine::Vector4(1, 2, 3, 4)),
              duration_cast<TimeSpan>(hours(26) + minutes(3) + seconds(4)));
    // Fractions are cut toward zero, so -1.5 gives -1 hour and not -2.
    EXPECT_EQ(TimeFormatter::ToTimeSpan(engine::Vector2(-1.5f, 0)), duration_cast<TimeSpan>(hours(-1)));
}

}  // namespace

namespace formatter_test {
// Kept in a named namespace so that from_json is found through the type's own namespace and the
// warning text has a stable type name.
struct Record {
    int a = 0;
    std::string b;
};
void from_json(const nlohmann::json& j, Record& r) {
    // at() throws on a missing key and get_to() on a wrong type, which is what drives the failure
    // path of the record tests.
    j.at("a").get_to(r.a);
    j.at("b").get_to(r.b);
}
}  // namespace formatter_test

namespace {
using formatter_test::Record;

TEST(ObjectFormatterTest, DirectConversions) {
    using nlohmann::json;
    EXPECT_EQ(ObjectFormatter::Cast<std::string>(json("abc")), "abc");
    EXPECT_EQ(ObjectFormatter::Cast<std::string>(json(12.5)), "12.5");
    EXPECT_EQ(ObjectFormatter::Cast<std::string>(json(true)), "True");
    EXPECT_EQ(ObjectFormatter::Cast<bool>(json("true")), true);
    EXPECT_EQ(ObjectFormatter::Cast<bool>(json(0)), false);
    EXPECT_EQ(ObjectFormatter::Cast<int32_t>(json("42")), 42);
    // A tie goes to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4.
    EXPECT_EQ(ObjectFormatter::Cast<int32_t>(json(2.5)), 2);  // half to even
    EXPECT_EQ(ObjectFormatter::Cast<int32_t>(json(3.5)), 4);
    EXPECT_EQ(ObjectFormatter::Cast<int64_t>(json(10000000000LL)), 10000000000LL);
    EXPECT_FLOAT_EQ(*ObjectFormatter::Cast<float>(json("1.25")), 1.25f);
}

TEST(ObjectFormatterTest, UnconvertibleDirectValuesFailTheCaller) {
    using nlohmann::json;
    EXPECT_THROW(ObjectFormatter::Cast<int32_t>(json("abc")), ObjectFormatter::CastError);
    // 10000000000 is above the int32_t maximum of 2147483647 and must be refused, not wrapped; the
    // same number is fine as int64_t above.
    EXPECT_THROW(ObjectFormatter::Cast<int32_t>(json(10000000000LL)), ObjectFormatter::CastError);
    EXPECT_THROW(ObjectFormatter::Cast<bool>(json("yes")), ObjectFormatter::CastError);
    EXPECT_THROW(ObjectFormatter::Cast<float>(json::array()), ObjectFormatter::CastError);
}

TEST(ObjectFormatterTest, RecordsAreReadFromTheirJsonText) {
    engine::LogCapture log;
    auto r = ObjectFormatter::Cast<Record>(nlohmann::json{{"a", 3}, {"b", "x"}});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->a, 3);
    EXPECT_EQ(r->b, "x");
    // Text holding JSON is read too.
    auto fromText = ObjectFormatter::Cast<Record>(nlohmann::json(R"({"a": 4, "b": "y"})"));
    ASSERT_TRUE(fromText.has_value());
    EXPECT_EQ(fromText->a, 4);
    // A successful read must stay silent, whichever of the two forms it came from.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST(ObjectFormatterTest, FailedRecordWarnsAndAnswersNone) {
    engine::LogCapture log;
    EXPECT_FALSE(ObjectFormatter::Cast<Record>(nlohmann::json{{"a", "not a number"}}).has_value());
    auto warnings = log.Texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    // rfind with position 0 can match only at the very start, so this tests for a prefix. The rest
    // of that line carries the cause of the failure and is left open.
    EXPECT_EQ(warnings[0].rfind("[Type Formatter] ", 0), 0u);
    EXPECT_EQ(warnings[1], "Unsupported type of reflection formatter_test.Record");

    log.Clear();
    // With false as the second argument the detailed warning is left out and only the one that
    // names the type remains.
    EXPECT_FALSE(ObjectFormatter::Cast<Record>(nlohmann::json("{broken"), false).has_value());
    warnings = log.Texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Unsupported type of reflection formatter_test.Record");
}

}  // namespace
