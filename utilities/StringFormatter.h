#pragma once
// Idle-game texts: amounts with letter suffixes (1.23K, 4.5M, 1Aa) and clock texts for durations.
// The culture is fixed: "." decimals, "," thousands.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "utilities/TimeSpan.h"

namespace vorsk {

class StringFormatter {
  public:
    static constexpr int kPrefixCount = 109;
    // Suffix k stands for a factor of 10^(3k).
    static const std::array<std::string, kPrefixCount>& prefix();

    // Five-argument form: suffix path from 10^skipThousand on, `digits` decimals cut (or rounded to
    // even with toNearest) once past the first thousand group.
    static std::string ToIdleFormat(double value, bool toNearest = false, int digits = 2,
                                    int skipThousand = 1, bool useDotsInFormat = true);
    static std::string ToIdleFormat(float value, bool toNearest = false, int digits = 2, int skipThousand = 1,
                                    bool useDotsInFormat = true);
    static std::string ToIdleFormat(int32_t value, bool toNearest = false, int digits = 2,
                                    int skipThousand = 1, bool useDotsInFormat = true);
    // Three-argument form: no decimals. skipThousand has no default here, or a call with the value
    // alone could not tell the two forms apart; pass 0 for the usual short text.
    static std::string ToIdleFormat(double value, int skipThousand, bool useDotsInFormat = true);
    static std::string ToIdleFormat(float value, int skipThousand, bool useDotsInFormat = true);
    static std::string ToIdleFormat(int32_t value, int skipThousand, bool useDotsInFormat = true);

    static std::string FormatValueForUi(double amount, bool toNearest = false, int digits = 2,
                                        int skipThousand = 1, bool useDotsInFormat = true);
    static std::string FormatValueForUi(float amount, bool toNearest = false, int digits = 2,
                                        int skipThousand = 1, bool useDotsInFormat = true);

    // The value in the general format (or `stringFormat`), cut to `digits` decimals.
    // stringFormat: "N" or "N<d>" (grouped, fixed decimals), "F<d>" (fixed), "G<p>" or empty (general).
    static std::string DotFormat(double value, int digits = 2, std::string_view stringFormat = "");
    static std::string DotFormat(float value, int digits = 2, std::string_view stringFormat = "");
    // Cuts the decimals after "." (or "," when the text has no point), then trailing zeros and the
    // separator. The separator has no default in the second form, for the same reason as above.
    static std::string DotFormat(std::string_view text, int digits = 2);
    static std::string DotFormat(std::string_view text, std::string_view separator, int digits = 2);

    // HH:MM of the day part of a duration.
    static std::string ToHumanTimeFormat(TimeSpan duration);
    // DD HH:MM:SS, HH:MM:SS, MM:SS or SS by the largest non-zero unit.
    static std::string ToHumanTimeFormat(double seconds);
    static std::string ToHumanTimeFormat(float seconds);

    // Culture formats used above, exposed for the other formatters.
    // General format with `precision` significant digits ("G15" for double, "G7" for float).
    static std::string GeneralFormat(double value, int precision);
    // Grouped fixed format ("N<decimals>"): first kept to `significant` digits, then rounded half
    // away from zero.
    static std::string NumberFormat(double value, int decimals, int significant = 15);
    // Fixed format ("F<decimals>") with the same rounding.
    static std::string FixedFormat(double value, int decimals, int significant = 15);
};

}  // namespace vorsk
