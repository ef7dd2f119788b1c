#pragma once
// References the cheat registry builds; the classes themselves are in cheats/core/CheatReferences.h.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorsk {

class CheatClassReference;
class CheatMethodReference;
class CheatGroupReference;

using CheatClassReferencePtr = std::shared_ptr<CheatClassReference>;
using CheatMethodReferencePtr = std::shared_ptr<CheatMethodReference>;
using CheatGroupReferencePtr = std::shared_ptr<CheatGroupReference>;

// Registers keyed by class reference, in registration order.
using CheatsRegisterMap =
    std::vector<std::pair<CheatClassReferencePtr, std::vector<CheatMethodReferencePtr>>>;
using CheatGroupsMap = std::vector<std::pair<CheatClassReferencePtr, std::vector<CheatGroupReferencePtr>>>;

// The context key a cheat class registers under; none is the null key.
using CheatContextKey = std::optional<std::string>;

}  // namespace vorsk
