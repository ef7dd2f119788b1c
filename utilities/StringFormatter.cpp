/*
 * Turns amounts and durations into short display texts. Amounts go from ToIdleFormat through
 * FormatValueForUi to FormatForUi, which scales by a power of a thousand, prints with
 * GeneralFormat, cuts with DotFormat and appends an entry of prefix(); amounts under the threshold
 * go through NumberFormat instead. float and double share one template but keep 7 and 15
 * significant digits, so that binary noise is gone before decimals are cut. The suffix table is
 * the only shared state.
 */
#include "utilities/StringFormatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace vorsk {

namespace {

// GCC 12 reports a false -Wrestrict inside std::string assignment when optimising (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// Fills the whole table: 5 fixed entries and 4 blocks of 26 pairs make 109. Index 5 is "Aa", 31 is
// "Ba" and 108 is "Dz". A change of kPrefixCount has to be matched in these loops.
std::array<std::string, StringFormatter::kPrefixCount> BuildPrefixes() {
    std::array<std::string, StringFormatter::kPrefixCount> p;
    const char* const first[] = {"", "K", "M", "B", "T"};
    for (int i = 0; i < 5; ++i) p[static_cast<size_t>(i)] = first[i];
    const char upper[] = {'A', 'B', 'C', 'D'};
    // The braces build a string of two characters; parentheses would select the constructor that
    // takes a count and a character.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 26; ++j)
            p[static_cast<size_t>(5 + 26 * i + j)] = std::string{upper[i], static_cast<char>('a' + j)};
    return p;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Digits of |value| rounded half away from zero at `decimals` places, after first keeping 15
// significant digits as the culture's number formats do. Returns integer and fraction digits.
void RoundedDigits(double value, int decimals, int significant, std::string& integerPart,
                   std::string& fraction) {
    double a = std::fabs(value);
    std::string s;
    int point = 1;  // digits before the decimal point in s
    if (a == 0 || !std::isfinite(a)) {
        s = "0";
    } else {
        char buf[64];
        // One digit stands before the point in scientific form, hence significant - 1. Dropping
        // the binary tail first makes 1.005, which is stored slightly below that value, read as
        // 1.00500000000000, so at two decimals it rounds up to 1.01.
        auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, significant - 1);
        std::string sci(buf, res.ptr);
        size_t e = sci.find('e');
        int exponent = std::stoi(sci.substr(e + 1));
        for (size_t i = 0; i < e; ++i)
            if (sci[i] != '.') s += sci[i];
        point = exponent + 1;
    }
    // Values below one get leading zeros until one integer digit exists: 0.05 arrives with point
    // -1, so two zeros go in front and point becomes 1.
    if (point < 1) {
        s = std::string(static_cast<size_t>(1 - point), '0') + s;
        point = 1;
    }
    size_t keep = static_cast<size_t>(point + decimals);
    if (s.size() < keep + 1) s.append(keep + 1 - s.size(), '0');
    bool up = s[keep] >= '5';
    s.resize(keep);
    if (up) {
        int i = static_cast<int>(keep) - 1;
        for (; i >= 0; --i) {
            if (s[static_cast<size_t>(i)] == '9') {
                s[static_cast<size_t>(i)] = '0';
            } else {
                ++s[static_cast<size_t>(i)];
                break;
            }
        }
        // The carry ran through every kept digit, so the number gains one: 9.995 at two decimals
        // keeps 999, turns to 000 and becomes 1000 with point 2, giving 10.00.
        if (i < 0) {
            s = "1" + s;
            ++point;
        }
    }
    integerPart = s.substr(0, static_cast<size_t>(point));
    fraction = s.substr(static_cast<size_t>(point));
    size_t nz = integerPart.find_first_not_of('0');
    integerPart = nz == std::string::npos ? "0" : integerPart.substr(nz);
}

std::string Fixed(double value, int decimals, bool grouped, int significant) {
    std::string integerPart, fraction;
    RoundedDigits(value, decimals, significant, integerPart, fraction);
    if (grouped && integerPart.size() > 3) {
        std::string withGroups;
        size_t lead = integerPart.size() % 3;
        for (size_t i = 0; i < integerPart.size(); ++i) {
            if (i > 0 && (i - lead) % 3 == 0) withGroups += ',';
            withGroups += integerPart[i];
        }
        integerPart = std::move(withGroups);
    }
    // A value that rounds to zero loses its minus sign: -0.004 at two decimals gives 0.00, not
    // -0.00.
    bool zero = integerPart == "0" && fraction.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !zero) ? "-" : "";
    out += integerPart;
    if (decimals > 0) out += "." + fraction;
    return out;
}

// Banker's rounding to `decimals` places.
double RoundToEven(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    double scaled = value * scale;
    double r = std::nearbyint(scaled);  // default rounding mode: ties to even
    return r / scale;
}

template <class F>
std::string FormatForUi(F amount, bool toNearest, int digits, int skipThousand, bool useDotsInFormat,
                        int precision) {
    // The negated comparison catches NaN too; zero, negative and infinite amounts also give "0".
    if (!(amount > 0) || !std::isfinite(amount)) return "0";
    // In single precision log10 rounds amounts just below a decade up to it (999999.6f gave
    // "0.99M"), so the exponent alone is taken in double precision.
    int e = static_cast<int>(std::trunc(std::log10(static_cast<double>(amount))));
    // skipThousand is compared with the power of ten here. This branch rounds to two decimals
    // before it cuts, even without toNearest: 9.999 with skipThousand 1 and two digits becomes
    // 10.00 and then 10.
    if (e < skipThousand) {
        std::string text =
            StringFormatter::DotFormat(StringFormatter::NumberFormat(amount, 2, precision), digits);
        if (useDotsInFormat) std::replace(text.begin(), text.end(), ',', '.');
        return text;
    }
    // g is the thousand group and also the suffix index: 1234567 has e = 6 and g = 2, scales to
    // 1.234567 and, with two digits, is cut to 1.23M.
    int g = e / 3;
    amount = static_cast<F>(amount / std::pow(static_cast<F>(10), static_cast<F>(3 * g)));
    // Here skipThousand is compared with the group, so with 1 the amounts from 10 to below 1000
    // lose their decimals: 12.7 gives 12.
    int decimals = g < skipThousand ? 0 : digits;
    // Without this step the decimals are only cut: 1999 at two digits gives 1.99K, with it 2K.
    if (toNearest) amount = static_cast<F>(RoundToEven(amount, decimals));
    int k = std::clamp(g, 0, StringFormatter::kPrefixCount - 1);
    std::string text =
        StringFormatter::DotFormat(StringFormatter::GeneralFormat(amount, precision), decimals);
    return text + StringFormatter::prefix()[static_cast<size_t>(k)];
}

std::string Two(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

}  // namespace

const std::array<std::string, StringFormatter::kPrefixCount>& StringFormatter::prefix() {
    static const auto table = BuildPrefixes();
    return table;
}

std::string StringFormatter::ToIdleFormat(double value, bool toNearest, int digits, int skipThousand,
                                          bool useDotsInFormat) {
    return FormatValueForUi(value, toNearest, digits, skipThousand, useDotsInFormat);
}
std::string StringFormatter::ToIdleFormat(float value, bool toNearest, int digits, int skipThousand,
                                          bool useDotsInFormat) {
    return FormatValueForUi(value, toNearest, digits, skipThousand, useDotsInFormat);
}
std::string StringFormatter::ToIdleFormat(int32_t value, bool toNearest, int digits, int skipThousand,
                                          bool useDotsInFormat) {
    // Integers take the single-precision path; above 2^24 the cast itself can round, as 16777217
    // becomes 16777216.
    return FormatValueForUi(static_cast<float>(value), toNearest, digits, skipThousand, useDotsInFormat);
}
// An int as the second argument picks this form, a bool the five-argument one. Decimals are cut,
// not rounded: 1999 with skipThousand 0 gives 1K.
std::string StringFormatter::ToIdleFormat(double value, int skipThousand, bool useDotsInFormat) {
    return ToIdleFormat(value, false, 0, skipThousand, useDotsInFormat);
}
std::string StringFormatter::ToIdleFormat(float value, int skipThousand, bool useDotsInFormat) {
    return ToIdleFormat(value, false, 0, skipThousand, useDotsInFormat);
}
std::string StringFormatter::ToIdleFormat(int32_t value, int skipThousand, bool useDotsInFormat) {
    return ToIdleFormat(value, false, 0, skipThousand, useDotsInFormat);
}

std::string StringFormatter::FormatValueForUi(double amount, bool toNearest, int digits, int skipThousand,
                                              bool useDotsInFormat) {
    return FormatForUi<double>(amount, toNearest, digits, skipThousand, useDotsInFormat, 15);
}
std::string StringFormatter::FormatValueForUi(float amount, bool toNearest, int digits, int skipThousand,
                                              bool useDotsInFormat) {
    return FormatForUi<float>(amount, toNearest, digits, skipThousand, useDotsInFormat, 7);
}

std::string StringFormatter::GeneralFormat(double value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    std::string out(buf, res.ptr);
    // Exponents print upper case with a sign and at least two digits, as in "1.5E+20".
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

std::string StringFormatter::NumberFormat(double value, int decimals, int significant) {
    return Fixed(value, decimals, true, significant);
}
std::string StringFormatter::FixedFormat(double value, int decimals, int significant) {
    return Fixed(value, decimals, false, significant);
}

std::string StringFormatter::DotFormat(double value, int digits, std::string_view stringFormat) {
    std::string text;
    // Reads the number after the format letter. from_chars leaves v alone when it finds no number,
    // so "N" and "Nx" both give the fallback.
    auto precisionOf = [&](int fallback) {
        if (stringFormat.size() < 2) return fallback;
        int v = fallback;
        std::from_chars(stringFormat.data() + 1, stringFormat.data() + stringFormat.size(), v);
        return v;
    };
    if (stringFormat.empty()) {
        text = GeneralFormat(value, 15);
    } else if (stringFormat[0] == 'N' || stringFormat[0] == 'n') {
        text = NumberFormat(value, precisionOf(2));
    } else if (stringFormat[0] == 'F' || stringFormat[0] == 'f') {
        text = FixedFormat(value, precisionOf(2));
    } else {
        text = GeneralFormat(value, precisionOf(15));
    }
    return DotFormat(text, digits);
}

std::string StringFormatter::DotFormat(float value, int digits, std::string_view stringFormat) {
    if (stringFormat.empty()) return DotFormat(GeneralFormat(value, 7), digits);
    return DotFormat(static_cast<double>(value), digits, stringFormat);
}

std::string StringFormatter::DotFormat(std::string_view text, int digits) {
    std::string_view separator = text.find('.') != std::string_view::npos ? "." : ",";
    return DotFormat(text, separator, digits);
}

std::string StringFormatter::DotFormat(std::string_view text, std::string_view separator, int digits) {
    size_t i = separator.empty() ? std::string_view::npos : text.find(separator);
    if (i == std::string_view::npos) return std::string(text);
    // The separator stays in the cut so that it shields the integer part from the stripping of
    // zeros: 10.50 at zero digits becomes "10." and then 10, not 1. Negative digits count as zero.
    size_t keep = std::min(text.size(), i + 1 + static_cast<size_t>(std::max(digits, 0)));
    std::string out(text.substr(0, keep));
    while (!out.empty() && out.back() == '0') out.pop_back();
    while (!out.empty() && separator.find(out.back()) != std::string_view::npos) out.pop_back();
    return out;
}

std::string StringFormatter::ToHumanTimeFormat(TimeSpan duration) {
    // Days are dropped by the modulo and seconds by the cast: 25 hours, 1 minute and 59 seconds
    // give 01:01.
    long long totalMinutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count();
    long long hours = (totalMinutes / 60) % 24;
    long long minutes = totalMinutes % 60;
    return Two(hours) + ":" + Two(minutes);
}

std::string StringFormatter::ToHumanTimeFormat(double seconds) {
    // Rounding to milliseconds first lets a value a hair under a whole second count as that
    // second: 59.9996 gives 01:00, while 59.9 still gives 59.
    long long ms = std::llround(seconds * 1000.0);
    long long totalSeconds = ms / 1000;
    long long days = totalSeconds / 86400;
    long long hours = (totalSeconds / 3600) % 24;
    long long minutes = (totalSeconds / 60) % 60;
    long long secs = totalSeconds % 60;
    // Once a larger unit is shown the smaller ones stay, even at zero: 86405 seconds give 01
    // 00:00:05.
    if (days > 0) return Two(days) + " " + Two(hours) + ":" + Two(minutes) + ":" + Two(secs);
    if (hours > 0) return Two(hours) + ":" + Two(minutes) + ":" + Two(secs);
    if (minutes > 0) return Two(minutes) + ":" + Two(secs);
    return Two(secs);
}

std::string StringFormatter::ToHumanTimeFormat(float seconds) {
    return ToHumanTimeFormat(static_cast<double>(seconds));
}

}  // namespace vorsk
