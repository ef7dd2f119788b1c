#pragma once
// The declarations a cheat class and its cheat methods carry. They are plain records, handed to
// the class's registration (cheats/core/CheatRegistration.h) beside the class's code.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace vorsk {

enum class CheatMethodTypes : int32_t {
    None = 0,
    Operation = 1,
    DataGetter = 2,
    ImageGetter = 3,
    Listener = 4,
    Toggle = 5,
    Range = 6,
    Enumerator = 7,
    Message = 8,
};

enum class CheatMessageTypes : int32_t { None = 0, Info = 1, Warning = 2, Error = 3 };

enum class CheatColorSchemes : int32_t {
    None = 0,
    Custom = 1,
    RedAndWhite = 2,
    BlueAndWhite = 3,
    GreenAndWhite = 4,
    OrangeAndBlack = 5,
};

struct CheatMessageData {
    CheatMessageTypes MessageType = CheatMessageTypes::None;
    std::string Message;
    std::string ToString() const { return Message; }
};

struct CheatColorSchemeSettings {
    engine::Color PrimaryColor{1, 0, 1, 1};
    engine::Color SecondaryColor{1, 1, 1, 1};
};

class CheatAttribute {
  public:
    explicit CheatAttribute(std::string name) : _name(std::move(name)) {}
    CheatAttribute(std::string id, std::string name) : _id(std::move(id)), _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    const std::string& Id() const { return _id; }

  protected:
    std::string _id;
    std::string _name;
};

class CheatClass : public CheatAttribute {
  public:
    explicit CheatClass(std::string displayName) : CheatAttribute(std::move(displayName)) {}
};

class CheatGroup : public CheatAttribute {
  public:
    explicit CheatGroup(std::string name) : CheatAttribute(std::move(name)) {}
    CheatGroup(std::string id, std::string name) : CheatAttribute(std::move(id), std::move(name)) {}
};

class CheatEntryAttribute : public CheatAttribute {
  protected:
    using CheatAttribute::CheatAttribute;
};

class CheatMethod : public CheatEntryAttribute {
  public:
    explicit CheatMethod(std::string name) : CheatEntryAttribute(std::move(name)) {}
    CheatMethod(std::string id, std::string name) : CheatEntryAttribute(std::move(id), std::move(name)) {}
    CheatMethod(std::string id, std::string name, CheatMethodTypes methodType)
        : CheatEntryAttribute(std::move(id), std::move(name)), _methodType(methodType) {}
    CheatMethodTypes MethodType() const { return _methodType; }
    // A per-value copy keeps everything but takes a formatted name.
    CheatMethod WithName(std::string name) const {
        CheatMethod copy = *this;
        copy._name = std::move(name);
        return copy;
    }

  private:
    CheatMethodTypes _methodType = CheatMethodTypes::None;
};

// The key a class registers under; a class without one registers under the null key.
class CheatContext {
  public:
    CheatContext() = default;
    explicit CheatContext(std::string key) : Key(std::move(key)) {}
    std::optional<std::string> Key;  // unset reads "undefined"
    std::string KeyText() const { return Key ? *Key : std::string("undefined"); }
    bool operator==(const CheatContext& other) const { return Key == other.Key; }
    size_t Hash() const;
};

struct CheatSortingOrder {
    int32_t Value = 0;
};

struct HideCheatView {};

class CheatColorScheme {
  public:
    explicit CheatColorScheme(CheatColorSchemes scheme) : Scheme(scheme) {}
    // Two colours in HTML notation ("#FF8000", "red"): a custom scheme.
    CheatColorScheme(const std::string& primaryHTML, const std::string& secondaryHTML);
    CheatColorSchemes Scheme = CheatColorSchemes::None;
    CheatColorSchemeSettings Settings;
};

struct CheatDependencies {
    CheatDependencies(std::initializer_list<std::string> ids) : Dependencies(ids) {}
    std::vector<std::string> Dependencies;
};

struct LinkedCheat {
    int32_t LinkId = 0;
};

struct CheatQuickAccess {};

struct CustomCheatView {
    std::string ViewId;
};

// Names and default values of a cheat method's parameters, in order.
struct CheatParam {
    CheatParam(const char* name) : Name(name) {}  // NOLINT: reads as a plain name in lists
    CheatParam(const char* name, std::string defaultText) : Name(name), Default(std::move(defaultText)) {}
    std::string Name;
    std::optional<std::string> Default;  // as text, as the screen shows it
};
struct CheatParams {
    CheatParams(std::initializer_list<CheatParam> list) : Params(list) {}
    std::vector<CheatParam> Params;
};

// Parses "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name; false leaves `out` as it was.
bool TryParseHtmlColor(const std::string& text, engine::Color& out);

}  // namespace vorsk
