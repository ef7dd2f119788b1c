/*
 * Builds animator controllers, clips and override controllers from JSON and links them for
 * playback. A controller is filled by name first, then Finish turns the names into hashes and
 * indices and checks them; the animator relies on those derived fields, so controllers assembled
 * by hand need that call too. Override controllers wrap another controller and swap clips by name
 * at lookup time, leaving the graph itself untouched. Loaders registered at startup connect these
 * parsers to resource paths, and failures come back as a null result plus a message.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <array>
#include <set>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Each entry is the outcome of eight bitwise CRC steps for one byte value, so that StringToHash
// needs a single lookup per character.
std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

using Json = nlohmann::json;

// Keeps the first message when several problems are found, and accepts a null error. The constant
// false result lets callers report and fail in one expression.
bool Fail(std::string* error, const std::string& message) {
    if (error && error->empty()) *error = message;
    return false;
}

// The fallback covers a missing key and an explicit null. A value of the wrong type throws
// instead, which the FromJson functions catch and turn into an error message.
template <class T>
T Get(const Json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    return it->get<T>();
}

// Names must match exactly, including case; out is left alone when none does.
bool ParseMode(const std::string& s, AnimatorConditionMode& out) {
    static const std::pair<const char*, AnimatorConditionMode> modes[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    for (auto& [name, m] : modes)
        if (s == name) {
            out = m;
            return true;
        }
    return false;
}

bool ParseType(const std::string& s, AnimatorControllerParameterType& out) {
    if (s == "Float")
        out = AnimatorControllerParameterType::Float;
    else if (s == "Int")
        out = AnimatorControllerParameterType::Int;
    else if (s == "Bool")
        out = AnimatorControllerParameterType::Bool;
    else if (s == "Trigger")
        out = AnimatorControllerParameterType::Trigger;
    else
        return false;
    return true;
}
}  // namespace

// CRC-32 of the bytes, so the same name gives the same id in every run, and case matters. The
// result is reinterpreted as a signed int: negative ids are ordinary values and must not be taken
// for "not found".
int StringToHash(const std::string& name) {
    // Built on the first call, so hashing also works from the initializers of other static
    // objects, whatever their order.
    static const auto table = MakeCrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : name) c = table[(c ^ ch) & 0xFF] ^ (c >> 8);
    return static_cast<int>(c ^ 0xFFFFFFFFu);
}

// Clips.

void AnimationClip::AddEvent(AnimationEvent e) {
    // Keeps events sorted by time. The upper bound puts an event after those with an equal time,
    // so simultaneous events fire in the order they were added.
    auto pos = std::upper_bound(_events.begin(), _events.end(), e.time,
                                [](float t, const AnimationEvent& x) { return t < x.time; });
    _events.insert(pos, std::move(e));
}

// Missing fields get defaults: a length of 1 second, no looping, 60 frames per second. Any failure
// gives null, with the reason in error if one was passed.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, std::string* error) {
    try {
        if (!j.is_object()) {
            Fail(error, "a clip must be an object");
            return nullptr;
        }
        auto clip = std::make_shared<AnimationClip>();
        clip->SetName(Get<std::string>(j, "name", ""));
        clip->SetLength(Get<float>(j, "length", 1.0f));
        clip->SetLooping(Get<bool>(j, "loop", false));
        clip->SetFrameRate(Get<float>(j, "frameRate", 60.0f));
        if (auto ev = j.find("events"); ev != j.end())
            for (const Json& e : *ev) {
                AnimationEvent a;
                a.time = Get<float>(e, "time", 0.0f);
                a.functionName = Get<std::string>(e, "function", "");
                a.stringParameter = Get<std::string>(e, "string", "");
                a.floatParameter = Get<float>(e, "float", 0.0f);
                a.intParameter = Get<int>(e, "int", 0);
                // One event without a function name rejects the whole clip rather than being
                // dropped silently.
                if (a.functionName.empty()) {
                    Fail(error, "clip '" + clip->name() + "': an event has no \"function\"");
                    return nullptr;
                }
                clip->AddEvent(std::move(a));
            }
        return clip;
    } catch (const std::exception& e) {
        Fail(error, std::string("clip: ") + e.what());
        return nullptr;
    }
}

// Controllers.

int AnimatorControllerLayer::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}
// Accepts either form of a state's name, so both "Run" and "Base Layer.Run" find the state Run of
// the layer Base Layer. The hashes exist only after Finish.
int AnimatorControllerLayer::FindStateByHash(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

// Each clip object appears once, in order of first use by a state. Comparison is by pointer, so
// two different clips that share a name are both listed.
std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    for (auto& l : layers)
        for (auto& s : l.states)
            if (s.motion && std::find(out.begin(), out.end(), s.motion) == out.end()) out.push_back(s.motion);
    return out;
}

// Compares hashes rather than text, and so agrees with the lookups the animator makes by id.
int AnimatorController::FindParameter(const std::string& n) const {
    return FindParameterByHash(StringToHash(n));
}
int AnimatorController::FindParameterByHash(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].nameHash == hash) return static_cast<int>(i);
    return -1;
}
int AnimatorController::FindLayer(const std::string& n) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == n) return static_cast<int>(i);
    return -1;
}

// The hash is set here, so the parameter can be looked up before Finish. The returned reference
// points into the vector and is good only until the next parameter is added; the same holds for
// AddLayer and AddState with their own lists.
AnimatorControllerParameter& AnimatorController::AddParameter(std::string n,
                                                              AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.nameHash = StringToHash(n);
    p.name = std::move(n);
    p.type = type;
    parameters.push_back(std::move(p));
    return parameters.back();
}
AnimatorControllerLayer& AnimatorController::AddLayer(std::string n) {
    layers.push_back({});
    layers.back().name = std::move(n);
    return layers.back();
}
// Throws std::out_of_range when the layer does not exist. The state has no hashes until Finish
// runs.
AnimatorState& AnimatorController::AddState(int layer, std::string n, std::shared_ptr<AnimationClip> clip) {
    AnimatorState s;
    s.name = std::move(n);
    s.motion = std::move(clip);
    layers.at(layer).states.push_back(std::move(s));
    return layers.at(layer).states.back();
}

// Fills in everything derived from names and validates the graph. It goes on after a problem, so
// the other entries are still linked, while Fail keeps just the first message. It can be run again
// after a change, and has to be after renaming or reordering anything, since the old hashes and
// indices would be stale.
bool AnimatorController::Finish(std::string* error) {
    bool ok = true;
    std::set<std::string> names;
    for (auto& p : parameters) {
        // Hashed again because the name may have changed since AddParameter.
        p.nameHash = StringToHash(p.name);
        if (!names.insert(p.name).second) ok = Fail(error, "parameter '" + p.name + "' is declared twice");
    }
    // Destinations are indices within the same layer, so a transition cannot lead into another
    // one. A condition on an unknown parameter keeps the index -1, which makes the animator's
    // check fail.
    auto resolve = [&](AnimatorStateTransition& t, const AnimatorControllerLayer& l,
                       const std::string& from) {
        if (t.destinationState < 0 || t.destinationState >= static_cast<int>(l.states.size()))
            ok = Fail(error, "layer '" + l.name + "': a transition from " + from + " has no destination");
        for (auto& c : t.conditions) {
            c.parameterIndex = FindParameter(c.parameter);
            if (c.parameterIndex < 0)
                ok = Fail(error, "layer '" + l.name + "': a transition from " + from +
                                     " tests unknown parameter '" + c.parameter + "'");
        }
    };
    for (auto& l : layers) {
        if (l.states.empty()) ok = Fail(error, "layer '" + l.name + "' has no states");
        // A default state out of range falls back to the first state instead of being an error.
        if (l.defaultState < 0 || l.defaultState >= static_cast<int>(l.states.size())) l.defaultState = 0;
        for (auto& s : l.states) {
            s.nameHash = StringToHash(s.name);
            // For the layer Base Layer and the state Run this hashes "Base Layer.Run", which tells
            // apart states of the same name in different layers.
            s.fullPathHash = StringToHash(l.name + "." + s.name);
            s.tagHash = StringToHash(s.tag);
            // -1 stands for no speed parameter, and the state then plays at its own speed.
            s.speedParameterIndex = s.speedParameter.empty() ? -1 : FindParameter(s.speedParameter);
            if (!s.speedParameter.empty() && s.speedParameterIndex < 0)
                ok =
                    Fail(error, "state '" + s.name + "': unknown speed parameter '" + s.speedParameter + "'");
            for (auto& t : s.transitions) resolve(t, l, "state '" + s.name + "'");
        }
        for (auto& t : l.anyStateTransitions) resolve(t, l, "any state");
    }
    return ok;
}

namespace {
// Turns the destination's name into an index, so all states of the layer must already have been
// added. Conditions keep their parameter as a name; Finish resolves it.
bool ReadTransition(const Json& j, const AnimatorControllerLayer& layer, AnimatorStateTransition& t,
                    std::string* error) {
    std::string to = Get<std::string>(j, "to", "");
    t.destinationState = layer.FindState(to);
    if (t.destinationState < 0)
        return Fail(error, "layer '" + layer.name + "': transition to unknown state '" + to + "'");
    t.hasExitTime = Get<bool>(j, "hasExitTime", false);
    t.exitTime = Get<float>(j, "exitTime", 1.0f);
    // A negative duration is treated as an immediate switch.
    t.duration = std::max(0.0f, Get<float>(j, "duration", 0.0f));
    t.hasFixedDuration = Get<bool>(j, "fixedDuration", true);
    t.offset = Get<float>(j, "offset", 0.0f);
    // Only any-state transitions are tested against this flag by the animator; a state's own
    // transition may always lead back to itself.
    t.canTransitionToSelf = Get<bool>(j, "canTransitionToSelf", true);
    if (auto cs = j.find("conditions"); cs != j.end())
        for (const Json& cj : *cs) {
            AnimatorCondition c;
            c.parameter = Get<std::string>(cj, "parameter", "");
            std::string mode = Get<std::string>(cj, "mode", "If");
            if (!ParseMode(mode, c.mode)) return Fail(error, "unknown condition mode '" + mode + "'");
            c.threshold = Get<float>(cj, "threshold", 0.0f);
            t.conditions.push_back(std::move(c));
        }
    return true;
}
}  // namespace

// Reads parameters, then clips, then layers, because states refer to clips. Any error drops the
// half-built controller and returns null, with the message prefixed by the source.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& source,
                                                                 std::string* error) {
    std::string why;
    // Unlike Fail this overwrites error, since it is the last word on the load; the details from
    // the helpers are collected in why.
    auto fail = [&](const std::string& m) -> std::shared_ptr<AnimatorController> {
        if (error) *error = source + ": " + m;
        return nullptr;
    };
    try {
        if (!j.is_object()) return fail("an animator controller must be a JSON object");
        auto c = std::make_shared<AnimatorController>();
        c->SetName(Get<std::string>(j, "name", source));
        if (auto ps = j.find("parameters"); ps != j.end())
            for (const Json& pj : *ps) {
                std::string type = Get<std::string>(pj, "type", "Float");
                // The parameter is added with a provisional type and corrected in place. The
                // reference holds for this iteration, as nothing else is added during it.
                auto& p =
                    c->AddParameter(Get<std::string>(pj, "name", ""), AnimatorControllerParameterType::Float);
                if (!ParseType(type, p.type))
                    return fail("parameter '" + p.name + "' has unknown type '" + type + "'");
                if (auto d = pj.find("default"); d != pj.end()) {
                    if (d->is_boolean())
                        p.defaultBool = d->get<bool>();
                    else if (d->is_number()) {
                        // A number fills all three slots, so whichever one the type reads is set:
                        // 2.7 gives float 2.7, int 2 and bool true. A boolean default sets only
                        // the bool.
                        p.defaultFloat = d->get<float>();
                        p.defaultInt = static_cast<int>(d->get<double>());
                        p.defaultBool = p.defaultFloat != 0;
                    }
                }
            }
        // Clips by name for this load only. A clip declared in the file but used by no state is
        // released when the function returns.
        std::vector<std::shared_ptr<AnimationClip>> clips;
        if (auto cs = j.find("clips"); cs != j.end())
            for (const Json& cj : *cs) {
                auto clip = AnimationClip::FromJson(cj, &why);
                if (!clip) return fail(why);
                clips.push_back(std::move(clip));
            }
        // Clips from the file take precedence over assets of the same name. Anything else is taken
        // as a resource path and remembered. The loader's own message is dropped, since the caller
        // reports the clip as unknown.
        auto findClip = [&](const std::string& name) -> std::shared_ptr<AnimationClip> {
            for (auto& cl : clips)
                if (cl->name() == name) return cl;
            std::string loadError;
            auto asset = Resources::TryLoad<AnimationClip>(name, &loadError);
            if (asset) clips.push_back(asset);
            return asset;
        };
        auto ls = j.find("layers");
        if (ls == j.end() || !ls->is_array() || ls->empty()) return fail("no \"layers\"");
        for (const Json& lj : *ls) {
            auto& layer = c->AddLayer(Get<std::string>(lj, "name", "Base Layer"));
            layer.defaultWeight = Get<float>(lj, "weight", 1.0f);
            auto ss = lj.find("states");
            if (ss == lj.end() || !ss->is_array() || ss->empty())
                return fail("layer '" + layer.name + "' has no states");
            for (const Json& sj : *ss) {
                AnimatorState s;
                s.name = Get<std::string>(sj, "name", "");
                if (s.name.empty()) return fail("layer '" + layer.name + "': a state has no name");
                // Names must be unique within a layer because transitions and the default state
                // are resolved by name, and FindState would give the first match only.
                if (layer.FindState(s.name) >= 0)
                    return fail("layer '" + layer.name + "': state '" + s.name + "' twice");
                s.speed = Get<float>(sj, "speed", 1.0f);
                s.tag = Get<std::string>(sj, "tag", "");
                s.speedParameter = Get<std::string>(sj, "speedParameter", "");
                std::string clipName = Get<std::string>(sj, "clip", "");
                if (!clipName.empty()) {
                    s.motion = findClip(clipName);
                    // With no clip and no timing the state keeps a null motion; the animator then
                    // plays it as a non-looping state of 1 second without events.
                    if (!s.motion) return fail("state '" + s.name + "': unknown clip '" + clipName + "'");
                } else if (sj.contains("length") || sj.contains("loop")) {
                    // Timing given on the state itself: a clip of the state's name.
                    s.motion = std::make_shared<AnimationClip>(s.name, Get<float>(sj, "length", 1.0f),
                                                               Get<bool>(sj, "loop", false));
                }
                if (auto bs = sj.find("behaviours"); bs != sj.end())
                    for (const Json& bj : *bs) {
                        std::string type =
                            bj.is_string() ? bj.get<std::string>() : Get<std::string>(bj, "type", "");
                        // An unknown behaviour type costs only that behaviour, with a warning. The
                        // controller still loads, whereas an unknown clip rejects it.
                        if (!StateMachineBehaviourRegistry::Has(type)) {
                            Log::Warning(source + ": state '" + s.name + "': unknown state behaviour type '" +
                                         type + "'");
                            continue;
                        }
                        s.behaviours.push_back(type);
                    }
                layer.states.push_back(std::move(s));
            }
            // Defaults to the first state. An unknown name gives -1, which the maximum turns into
            // the first state as well.
            layer.defaultState =
                std::max(0, layer.FindState(Get<std::string>(lj, "defaultState", layer.states[0].name)));
            // A second pass, since a transition may name a state that comes later in the file.
            // Entry i of the JSON array is state i of the layer, because the first pass either
            // added each entry or gave up.
            for (size_t i = 0; i < ss->size(); ++i) {
                const Json& sj = (*ss)[i];
                if (auto ts = sj.find("transitions"); ts != sj.end())
                    for (const Json& tj : *ts) {
                        AnimatorStateTransition t;
                        if (!ReadTransition(tj, layer, t, &why)) return fail(why);
                        layer.states[i].transitions.push_back(std::move(t));
                    }
            }
            if (auto as = lj.find("anyState"); as != lj.end())
                for (const Json& tj : *as) {
                    AnimatorStateTransition t;
                    if (!ReadTransition(tj, layer, t, &why)) return fail(why);
                    layer.anyStateTransitions.push_back(std::move(t));
                }
        }
        // Links conditions and speed parameters, and catches what the reading above let through,
        // such as a parameter declared twice.
        if (!c->Finish(&why)) return fail(why);
        return c;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text,
                                                              const std::string& source, std::string* error) {
    // The false argument turns off exceptions, so malformed text comes back as a discarded value
    // to be tested.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = source + ": is not valid JSON";
        return nullptr;
    }
    return FromJson(j, source, error);
}

// Override controllers.

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> controller)
    : _base(std::move(controller)) {
    // Takes over the base's name at this moment; changing the base later does not rename it.
    if (_base) SetName(_base->name());
}

// Overrides are kept when the base changes. They are stored by clip name, so they apply to any
// clip of the new base with a matching name.
void AnimatorOverrideController::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> c) {
    _base = std::move(c);
}

// Gives null for a clip without an override and adds no entry, unlike the map's own operator.
std::shared_ptr<AnimationClip> AnimatorOverrideController::operator[](const std::string& originalName) const {
    auto it = _overrides.find(originalName);
    return it == _overrides.end() ? nullptr : it->second;
}
// A null replacement removes the override, so the original clip plays again.
void AnimatorOverrideController::Set(const std::string& originalName,
                                     std::shared_ptr<AnimationClip> replacement) {
    if (replacement)
        _overrides[originalName] = std::move(replacement);
    else
        _overrides.erase(originalName);
}
// One pair for each clip of the base, with null as the second part where nothing is overridden.
// ApplyOverrides takes the same form and treats that null as a removal.
void AnimatorOverrideController::GetOverrides(std::vector<Pair>& out) const {
    out.clear();
    if (!_base) return;
    for (auto& clip : _base->animationClips()) out.emplace_back(clip, (*this)[clip->name()]);
}
void AnimatorOverrideController::ApplyOverrides(const std::vector<Pair>& overrides) {
    for (auto& [original, replacement] : overrides)
        if (original) Set(original->name(), replacement);
}
// Counts the base's distinct clips, whether or not they are overridden, so it equals the number of
// pairs from GetOverrides.
int AnimatorOverrideController::overridesCount() const {
    return _base ? static_cast<int>(_base->animationClips().size()) : 0;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorOverrideController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    if (!_base) return out;
    for (auto& clip : _base->animationClips()) {
        auto r = Resolve(clip);
        // Two originals may resolve to the same replacement, which is then listed once.
        if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    }
    return out;
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::Resolve(
    const std::shared_ptr<AnimationClip>& original) const {
    if (!original) return original;
    // The base may itself be an override: resolve through it first.
    auto clip = _base ? _base->Resolve(original) : original;
    // The lookup uses the original's name, not that of the clip the base resolved to, and the
    // outermost override wins. If the base maps Run to RunA and this one maps Run to RunB, the
    // result is RunB; without an entry here it is RunA.
    if (auto it = _overrides.find(original->name()); it != _overrides.end()) return it->second;
    return clip;
}

// The base is loaded through the resource cache as either kind of controller, so overrides can be
// stacked. A base or a replacement clip that cannot be loaded fails the whole asset. The override
// names are not checked against the base's clips.
std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::FromJson(const Json& j,
                                                                                 const std::string& source,
                                                                                 std::string* error) {
    try {
        std::string basePath = Get<std::string>(j, "controller", "");
        std::string why;
        auto base = Resources::TryLoad<RuntimeAnimatorController>(basePath, &why);
        if (!base) {
            if (error) *error = source + ": base controller '" + basePath + "': " + why;
            return nullptr;
        }
        auto o = std::make_shared<AnimatorOverrideController>(base);
        o->SetName(Get<std::string>(j, "name", source));
        if (auto ov = j.find("overrides"); ov != j.end())
            for (auto& [original, clipPath] : ov->items()) {
                auto clip = Resources::TryLoad<AnimationClip>(clipPath.get<std::string>(), &why);
                if (!clip) {
                    if (error) *error = source + ": override of '" + original + "': " + why;
                    return nullptr;
                }
                o->Set(original, clip);
            }
        return o;
    } catch (const std::exception& e) {
        if (error) *error = source + ": " + e.what();
        return nullptr;
    }
}

// Loading by resource path: controllers and override controllers are JSON files; clips too.
namespace {
// Shared by the loaders below. Unreadable files and malformed JSON give separate messages, each
// naming the file.
std::optional<Json> ReadJson(const AssetFile& f, std::string* error) {
    auto text = Resources::LoadText(f.path);
    if (!text) {
        if (error) *error = f.fileName + ": cannot be read";
        return std::nullopt;
    }
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = f.fileName + ": is not valid JSON";
        return std::nullopt;
    }
    return j;
}

// The variable exists only so that the loaders are registered during static initialization.
const bool registered = [] {
    Resources::RegisterLoader<AnimatorController>(
        {"json"}, [](const AssetFile& f, std::string* error) -> std::shared_ptr<AnimatorController> {
            auto j = ReadJson(f, error);
            if (!j) return nullptr;
            // The "controller" key marks an override file. Testing for it here gives a clear
            // message in place of a complaint about missing layers.
            if (j->contains("controller")) {
                if (error) *error = f.fileName + ": is an override controller, not an animator controller";
                return nullptr;
            }
            return AnimatorController::FromJson(*j, f.fileName, error);
        });
    Resources::RegisterLoader<AnimatorOverrideController>(
        {"json"}, [](const AssetFile& f, std::string* error) -> std::shared_ptr<AnimatorOverrideController> {
            // An asset is cached only once loaded, so a base that leads back to this file would
            // load it again without end.
            static std::vector<std::string> loading;
            // The list holds the override files being loaded at this moment, outermost first. If A
            // is based on B and B on A, loading A reaches A again through B, finds it listed and
            // fails, and that failure passes back up through B.
            if (std::find(loading.begin(), loading.end(), f.path) != loading.end()) {
                if (error) *error = f.fileName + ": its base controller leads back to itself";
                return nullptr;
            }
            auto j = ReadJson(f, error);
            if (!j) return nullptr;
            // Added only after the file was read, so the early returns above have nothing to undo.
            loading.push_back(f.path);
            std::shared_ptr<AnimatorOverrideController> o;
            try {
                o = AnimatorOverrideController::FromJson(*j, f.fileName, error);
            } catch (...) {
                // The entry must go on this path too, or every later load of the file would be
                // refused as circular.
                loading.pop_back();
                throw;
            }
            loading.pop_back();
            return o;
        });
    Resources::RegisterLoader<RuntimeAnimatorController>(
        {"json"}, [](const AssetFile& f, std::string* error) -> std::shared_ptr<RuntimeAnimatorController> {
            // Read here only to learn which kind of file it is; the typed loader that follows does
            // its own parsing.
            auto j = ReadJson(f, error);
            if (!j) return nullptr;
            // Through the typed loaders so each file stays one shared object.
            if (j->contains("controller"))
                return Resources::TryLoad<AnimatorOverrideController>(f.path, error);
            return Resources::TryLoad<AnimatorController>(f.path, error);
        });
    Resources::RegisterLoader<AnimationClip>(
        {"json"}, [](const AssetFile& f, std::string* error) -> std::shared_ptr<AnimationClip> {
            auto j = ReadJson(f, error);
            if (!j) return nullptr;
            std::string why;
            auto clip = AnimationClip::FromJson(*j, &why);
            if (!clip) {
                if (error) *error = f.fileName + ": " + why;
                return nullptr;
            }
            // A clip without a name takes the last part of its path, so "clips/Run" becomes "Run";
            // a path without a slash is used whole, because npos + 1 wraps to 0. The name matters
            // since overrides find clips by it.
            if (clip->name().empty()) clip->SetName(f.path.substr(f.path.find_last_of('/') + 1));
            return clip;
        });
    return true;
}();
}  // namespace

}  // namespace engine
