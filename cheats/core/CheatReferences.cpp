/*
 * Turns loosely typed cheat input into calls on cheat methods, and holds the process-wide list of
 * registered cheat classes. A call starts in Execute, where Convert makes one std::any slot per
 * parameter and the method's bound invoker unpacks them. The readers of numbers, booleans and
 * colours report bad text through their return value instead of throwing. The class list is kept
 * sorted as entries are added, so readers can walk it as it is.
 */
#include "cheats/core/CheatReferences.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unordered_map>

#include "engine/core/Log.h"

// --- values -------------------------------------------------------------------------------------

namespace vorsk {

namespace cheats_detail {

std::string FloatText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The whole text has to be a finite number: "12abc" fails because strtod stops early, and "inf" or
// "1e999" fail the isfinite test. strtod would skip leading spaces, hence the check before it.
// `out` may be overwritten even when the result is false.
bool ParseDouble(const std::string& text, double& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    const char* b = text.c_str();
    char* end = nullptr;
    out = std::strtod(b, &end);
    return end == b + text.size() && std::isfinite(out);
}

// Ignores case but does not trim spaces. The comma expressions assign `out` and then return true;
// on false `out` is left alone.
bool ParseBool(const std::string& text, bool& out) {
    std::string t = text;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    if (t == "true" || t == "1") return out = true, true;
    if (t == "false" || t == "0") return out = false, true;
    return false;
}

}  // namespace cheats_detail

// A stored number reader has the last word. Text is tried as a number first and then as a boolean,
// so "2.5" gives 2.5 and "true" gives 1. Use `out` only when the result is true.
bool CheatValue::TryNumber(double& out) const {
    if (_number) return _number(_value, out);
    if (const std::string* s = As<std::string>()) {
        bool b = false;
        if (cheats_detail::ParseDouble(*s, out)) return true;
        if (cheats_detail::ParseBool(*s, b)) return out = b ? 1 : 0, true;
    }
    return false;
}

// Anything that is not a bool counts as true when it reads as a non-zero number: "0.5" is true,
// while "false" and unreadable text are false.
bool CheatValue::ToBool() const {
    if (const bool* b = As<bool>()) return *b;
    double d = 0;
    return TryNumber(d) && d != 0;
}

float CheatValue::ToFloat() const {
    double d = 0;
    return TryNumber(d) ? static_cast<float>(d) : 0.0f;
}

// --- declarations -------------------------------------------------------------------------------

size_t CheatContext::Hash() const {
    // An unset key contributes 0, so two contexts without a key, which compare equal, also hash
    // alike.
    const size_t own = std::hash<std::string>()("CheatContext");
    const size_t key = Key ? std::hash<std::string>()(*Key) : 0;
    return (own * 397) ^ key;
}

// `out` is written only on success; CheatColorScheme relies on this to keep its default colours.
// Names are looked up in lower case, so new entries in the table need lower-case keys.
bool TryParseHtmlColor(const std::string& text, engine::Color& out) {
    static const std::unordered_map<std::string, engine::Color> names = {
        {"red", {1, 0, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"blue", {0, 0, 1, 1}},
        {"darkblue", {0, 0, 0.627f, 1}},
        {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
        {"purple", {0.502f, 0, 0.502f, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"fuchsia", {1, 0, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"silver", {0.753f, 0.753f, 0.753f, 1}},
        {"grey", {0.502f, 0.502f, 0.502f, 1}},
        {"gray", {0.502f, 0.502f, 0.502f, 1}},
        {"black", {0, 0, 0, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"maroon", {0.502f, 0, 0, 1}},
        {"green", {0, 0.502f, 0, 1}},
        {"olive", {0.502f, 0.502f, 0, 1}},
        {"navy", {0, 0, 0.502f, 1}},
        {"teal", {0, 0.502f, 0.502f, 1}},
        {"aqua", {0, 1, 1, 1}}};
    if (text.empty()) return false;
    if (text[0] != '#') {
        std::string t = text;
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
        auto it = names.find(t);
        if (it == names.end()) return false;
        out = it->second;
        return true;
    }
    const std::string hex = text.substr(1);
    // Checking the digits here keeps stoi below from throwing. A lone "#" passes, as there is
    // nothing to check, and is turned down later by its length.
    if (!std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); })) return false;
    auto digit = [&](size_t i) { return static_cast<float>(std::stoi(hex.substr(i, 1), nullptr, 16)); };
    auto pair = [&](size_t i) {
        return static_cast<float>(std::stoi(hex.substr(i, 2), nullptr, 16)) / 255.0f;
    };
    // In the short form a digit stands for itself doubled, and d * 17 equals the pair dd: F gives
    // 255 and 8 gives 136. So "#F80" becomes about (1, 0.533, 0) with alpha 1. A fourth digit sets
    // the alpha.
    if (hex.size() == 3 || hex.size() == 4) {
        out = {digit(0) * 17 / 255.0f, digit(1) * 17 / 255.0f, digit(2) * 17 / 255.0f,
               hex.size() == 4 ? digit(3) * 17 / 255.0f : 1.0f};
        return true;
    }
    if (hex.size() == 6 || hex.size() == 8) {
        out = {pair(0), pair(2), pair(4), hex.size() == 8 ? pair(6) : 1.0f};
        return true;
    }
    return false;
}

CheatColorScheme::CheatColorScheme(const std::string& primaryHTML, const std::string& secondaryHTML)
    : Scheme(CheatColorSchemes::Custom) {
    Settings.PrimaryColor = {1, 0, 1, 1};
    Settings.SecondaryColor = {1, 1, 1, 1};
    // The two colours are parsed separately, so one bad text logs a warning and keeps its default
    // without affecting the other.
    if (!TryParseHtmlColor(primaryHTML, Settings.PrimaryColor))
        engine::Log::Warning("Couldn't parse cheat color " + primaryHTML);
    if (!TryParseHtmlColor(secondaryHTML, Settings.SecondaryColor))
        engine::Log::Warning("Couldn't parse cheat color " + secondaryHTML);
}

// --- registry of classes ------------------------------------------------------------------------

namespace {
// A function-local static is built on first use, so registrations made by statics in other source
// files can run before this file's own statics are set up.
std::vector<std::shared_ptr<CheatClassInfo>>& Classes() {
    static std::vector<std::shared_ptr<CheatClassInfo>> classes;
    return classes;
}
}  // namespace

// This is the live list, not a copy: Add and Remove invalidate iterators into it.
const std::vector<std::shared_ptr<CheatClassInfo>>& CheatClassRegistry::All() {
    return Classes();
}
void CheatClassRegistry::Add(std::shared_ptr<CheatClassInfo> info) {
    auto& classes = Classes();
    // upper_bound lands after entries with the same order, which preserves registration order
    // among equals: adding 20 to 10, 20, 30 puts it just before 30.
    const auto at = std::upper_bound(classes.begin(), classes.end(), info->Order,
                                     [](int order, const auto& c) { return order < c->Order; });
    classes.insert(at, std::move(info));
}
void CheatClassRegistry::Remove(const CheatClassInfo* info) {
    // Matches by address, so an unknown pointer removes nothing. Other holders of the shared
    // pointer keep the info alive.
    std::erase_if(Classes(), [info](const auto& c) { return c.get() == info; });
}

// --- references ---------------------------------------------------------------------------------

std::vector<std::any> CheatMethodReference::Convert(const std::vector<CheatParameterInfo>& parameters,
                                                    size_t first, const CheatArgs& arguments) {
    // The comparison keeps the unsigned subtraction from wrapping when `first` is past the end.
    const size_t count = parameters.size() > first ? parameters.size() - first : 0;
    std::vector<std::any> out(count);
    // Surplus arguments are ignored. Missing or empty ones leave an empty slot, which ArgAt turns
    // into a default-constructed value; the declared default texts are not applied here. With
    // three parameters, `first` = 1 and one argument, slot 0 is filled from parameter 1 and slot 1
    // stays empty.
    for (size_t i = 0; i < arguments.size() && i < count; ++i) {
        const CheatParameterInfo& p = parameters[first + i];
        if (!arguments[i].HasValue()) continue;
        out[i] = p.IsInterface ? arguments[i].Any() : p.Convert(arguments[i]);
    }
    return out;
}

CheatValue CheatMethodReference::Execute(const CheatArgs& arguments) {
    return Method.Invoke(Convert(ParametersInfo, 0, arguments));
}

std::vector<CheatParameterInfo> CheatMethodReferenceEnum::InputParameters() const {
    if (ParametersInfo.empty()) return {};
    return {ParametersInfo.begin() + 1, ParametersInfo.end()};
}

CheatValue CheatMethodReferenceEnum::Execute(const CheatArgs& arguments) {
    std::vector<std::any> args = Convert(ParametersInfo, 1, arguments);
    // The fixed value takes the place of parameter 0, which Convert skipped. It goes in without
    // conversion, so it must already hold the type the method expects, or the any_cast in ArgAt
    // throws.
    if (!ParametersInfo.empty()) args.insert(args.begin(), Value.Any());
    return Template ? Template->Method.Invoke(args) : Method.Invoke(args);
}

// "Buy {0} for {1:N0}" with "Axe" and "50" gives "Buy Axe for 50". A placeholder that is not a
// plain number, or whose index has no text, stays as written. Inserted texts are not scanned
// again, so braces inside them are harmless.
std::string FormatCheatText(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            size_t close = format.find('}', i);
            if (close != std::string::npos) {
                std::string inner = format.substr(i + 1, close - i - 1);
                std::string index = inner.substr(0, inner.find(':'));
                if (!index.empty() && std::all_of(index.begin(), index.end(), ::isdigit)) {
                    size_t n = std::stoul(index);
                    if (n < args.size()) {
                        out += args[n];
                        // The loop's own increment then steps past the closing brace.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += format[i];
    }
    return out;
}

}  // namespace vorsk
