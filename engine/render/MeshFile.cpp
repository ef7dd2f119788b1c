/*
 * Fills MeshPartSpec entries straight from the text of a mesh file by moving one cursor, _i, over
 * a string view, with no document tree in between. ReadMeshParts makes a Reader and calls
 * Document, which walks the outer object. Object handles braces, keys and commas and hands each
 * key to a lambda that has to consume the value behind it. A false from any reading step travels
 * straight up and ends the read, and the caller is then left with an empty list.
 */
#include "engine/render/MeshFile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// A value as far as mesh parts need it: a number, a string, an array of numbers or anything else
// (skipped when its member is not one a part reads).
class Reader {
  public:
    // The text is viewed, not copied, so it has to outlive the reader.
    explicit Reader(std::string_view text) : _s(text) {}

    bool Document(std::vector<MeshPartSpec>& parts) {
        Space();
        if (!Peek('{')) return false;
        // The whole file is either {"parts": [...], ...} or one part.
        const size_t start = _i;
        // Members may come in any order, so only a complete walk shows that "parts" is absent. A
        // single-part file is therefore walked twice: once to check it, then again from start to
        // read it. The file {} passes both walks and gives one part with all defaults and an empty
        // shape.
        bool hasParts = false;
        if (!Object([&](std::string_view key) {
                if (key != "parts") return SkipValue();
                hasParts = true;
                // When "parts" is repeated, the last list replaces the earlier ones.
                parts.clear();
                return PartList(parts);
            }))
            return false;
        Space();
        // Anything but white space after the closing brace fails the file.
        if (_i != _s.size()) return false;
        if (hasParts) return true;
        _i = start;
        MeshPartSpec part;
        if (!Part(part)) return false;
        parts.assign(1, std::move(part));
        return true;
    }

  private:
    bool PartList(std::vector<MeshPartSpec>& parts) {
        Space();
        if (!Take('[')) return false;
        Space();
        // An empty list is a success with no parts, not a failure.
        if (Take(']')) return true;
        for (;;) {
            MeshPartSpec part;
            Space();
            if (!Peek('{') || !Part(part)) return false;
            parts.push_back(std::move(part));
            Space();
            if (Take(']')) return true;
            if (!Take(',')) return false;
        }
    }

    // Fields whose keys are absent keep what p already holds, here the defaults of MeshPartSpec. A
    // repeated key overwrites the earlier value.
    bool Part(MeshPartSpec& p) {
        return Object([&](std::string_view key) {
            if (key == "shape") return String(p.shape);
            if (key == "size") return Vec3(p.size, {1, 1, 1});
            if (key == "position") return Vec3(p.position, {0, 0, 0});
            if (key == "rotation") return Vec3(p.rotation, {0, 0, 0});
            if (key == "segments") return Int(p.segments);
            if (key == "sides") return Int(p.sides);
            if (key == "subMesh") return Int(p.subMesh);
            if (key == "tube") {
                double v;
                if (!Number(v)) return false;
                p.tube = static_cast<float>(v);
                return true;
            }
            if (key == "color") return ColorValue(p.color);
            return SkipValue();
        });
    }

    // Calls `member` with each key, the reader standing before its value.
    template <class F>
    bool Object(F&& member) {
        // The member callback must stop right after its value, because the next character has to
        // be a comma or the closing brace. After a comma a quoted key is required, so {"a": 1,} is
        // refused. The key passed on is a view of a local string and is valid only during the
        // call.
        if (!Take('{')) return false;
        Space();
        if (Take('}')) return true;
        for (;;) {
            Space();
            std::string key;
            if (!String(key)) return false;
            Space();
            if (!Take(':')) return false;
            Space();
            if (!member(std::string_view(key))) return false;
            Space();
            if (Take('}')) return true;
            if (!Take(',')) return false;
        }
    }

    // [x, y, z] or one number for all three; anything else is the fallback, as the general
    // reader has it.
    bool Vec3(Vector3& out, Vector3 fallback) {
        // A well-formed array of the wrong length is not an error: "size": [2, 3] gives the
        // fallback 1, 1, 1, while "size": 2 gives 2, 2, 2. A malformed array fails the whole file.
        if (Peek('[')) {
            std::vector<double> v;
            std::optional<bool> allNumbers = NumberArray(v);
            if (!allNumbers) return false;
            out = *allNumbers && v.size() == 3
                      ? Vector3{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])}
                      : fallback;
            return true;
        }
        if (Peek('-') || (_i < _s.size() && std::isdigit(static_cast<unsigned char>(_s[_i])))) {
            double v;
            if (!Number(v)) return false;
            out = Vector3(static_cast<float>(v));
            return true;
        }
        out = fallback;
        return SkipValue();
    }

    bool ColorValue(Color& out) {
        if (!Peek('[')) {
            out = Color::White();
            return SkipValue();
        }
        std::vector<double> v;
        std::optional<bool> allNumbers = NumberArray(v);
        if (!allNumbers) return false;
        // Length is tested before element kind, so ["red"] gives white while ["red", 0, 0] fails
        // the file.
        if (v.size() < 3) {
            out = Color::White();
            return true;
        }
        if (!*allNumbers) return false;  // the general reader refuses a part of another kind
        // Alpha is 1 when only three numbers are given; elements after the fourth are ignored.
        out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
               v.size() > 3 ? static_cast<float>(v[3]) : 1.0f};
        return true;
    }

    // Nullopt when malformed; false when some element is not a number (then `v` holds one entry
    // per element all the same, so its size is the array's).
    std::optional<bool> NumberArray(std::vector<double>& v) {
        if (!Take('[')) return std::nullopt;
        bool all = true;
        Space();
        if (Take(']')) return all;
        for (;;) {
            Space();
            double x = 0;
            if (Peek('-') || (_i < _s.size() && std::isdigit(static_cast<unsigned char>(_s[_i])))) {
                if (!Number(x)) return std::nullopt;
            } else {
                // Other kinds are skipped but still checked, and x goes in as 0 to hold their
                // place.
                all = false;
                if (!SkipValue()) return std::nullopt;
            }
            v.push_back(x);
            Space();
            if (Take(']')) return all;
            if (!Take(',')) return std::nullopt;
        }
    }

    bool Int(int& out) {
        double v;
        // The range is tested before the cast because converting a double that does not fit an int
        // is undefined. Both ends are exclusive. A fraction is cut towards zero, so 12.7 becomes
        // 12.
        if (!Number(v) || !(v > -2147483648.0 && v < 2147483648.0)) return false;
        out = static_cast<int>(v);
        return true;
    }

    // A JSON number, checked to the grammar, converted as the general reader converts it (to a
    // double; integers beyond 2^53 are left to it).
    bool Number(double& out) {
        const size_t start = _i;
        bool integer = true;
        Take('-');
        // A leading zero ends the integer part. In 012 the cursor stops before the 1, and the
        // caller fails on finding a digit where it needs a comma or a bracket.
        if (Take('0')) {
        } else if (!Digits()) {
            return false;
        }
        if (Take('.')) {
            integer = false;
            if (!Digits()) return false;
        }
        if (Take('e') || Take('E')) {
            integer = false;
            if (!Take('+')) Take('-');
            if (!Digits()) return false;
        }
        auto [end, ec] = std::from_chars(_s.data() + start, _s.data() + _i, out);
        // A value outside the range of a double, such as 1e999, is reported by from_chars and
        // refused here.
        if (ec != std::errc() || end != _s.data() + _i || !std::isfinite(out)) return false;
        if (integer && out == 0) out = 0;  // "-0" is the integer 0 there, not a negative zero
        // The size limit applies only to numbers written as integers: 1e20 passes, the same value
        // written out in digits does not.
        return !integer || std::fabs(out) <= 9007199254740992.0;
    }

    // False when there is not even one digit, which is how "-", "1." and "1e" are refused.
    bool Digits() {
        const size_t start = _i;
        while (_i < _s.size() && _s[_i] >= '0' && _s[_i] <= '9') ++_i;
        return _i > start;
    }

    // Strings without escapes; an escape sends the file to the general reader.
    bool String(std::string& out) {
        if (!Take('"')) return false;
        const size_t start = _i;
        while (_i < _s.size() && _s[_i] != '"') {
            // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as a
            // control character without this cast.
            const auto c = static_cast<unsigned char>(_s[_i]);
            if (c == '\\' || c < 0x20) return false;
            ++_i;
        }
        // The text ended before the closing quote.
        if (_i == _s.size()) return false;
        out.assign(_s.substr(start, _i - start));
        ++_i;
        return true;
    }

    // Skipping still parses: nested values go through the same readers, so an error deep inside an
    // unused member fails the file too.
    bool SkipValue() {
        Space();
        if (_i >= _s.size()) return false;
        const char c = _s[_i];
        if (c == '"') {
            std::string ignored;
            return String(ignored);
        }
        if (c == '{') return Object([this](std::string_view) { return SkipValue(); });
        if (c == '[') {
            ++_i;
            Space();
            if (Take(']')) return true;
            for (;;) {
                if (!SkipValue()) return false;
                Space();
                if (Take(']')) return true;
                if (!Take(',')) return false;
            }
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            double ignored;
            return Number(ignored);
        }
        // Only the leading letters are compared. For "trueish" the cursor stops after "true" and
        // the caller fails on the rest.
        for (std::string_view word : {"true", "false", "null"})
            if (_s.substr(_i, word.size()) == word) {
                _i += word.size();
                return true;
            }
        return false;
    }

    void Space() {
        while (_i < _s.size() && (_s[_i] == ' ' || _s[_i] == '\n' || _s[_i] == '\r' || _s[_i] == '\t')) ++_i;
    }
    bool Peek(char c) const { return _i < _s.size() && _s[_i] == c; }
    // The cursor moves only on a match, so callers can try one character after another at the same
    // place.
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++_i;
        return true;
    }

    std::string_view _s;
    size_t _i = 0;
};

}  // namespace

bool ReadMeshParts(std::string_view text, std::vector<MeshPartSpec>& parts) {
    parts.clear();
    Reader reader(text);
    if (reader.Document(parts)) return true;
    // Parts read before the failure may already be in the list, so it is emptied again.
    parts.clear();
    return false;
}

}  // namespace engine
