/*
 * Keeps one process-wide table from type names to factories; creating a behaviour looks up its
 * name and runs the stored factory.
 */
#include "engine/animation/StateMachineBehaviour.h"

#include <unordered_map>

namespace engine {

namespace {
std::unordered_map<std::string, StateMachineBehaviourRegistry::Factory>& Factories() {
    // Built on first call, so static initialisers in other source files can register in any order.
    static std::unordered_map<std::string, StateMachineBehaviourRegistry::Factory> map;
    return map;
}
}  // namespace

void StateMachineBehaviourRegistry::Register(std::string name, Factory factory) {
    // Registering a name again replaces its earlier factory.
    Factories()[std::move(name)] = std::move(factory);
}
std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::Create(const std::string& name) {
    auto it = Factories().find(name);
    return it == Factories().end() ? nullptr : it->second();
}
bool StateMachineBehaviourRegistry::Has(const std::string& name) {
    return Factories().count(name) > 0;
}

}  // namespace engine
