/*
 * Turns JSON scene and prefab documents into live objects, and copies live object trees. A
 * document is flattened into a list of entries, then built in passes: objects and components
 * first, then the hierarchy, then fields, then overrides on prefab instances, so a reference may
 * name an object that stands later in the document. A prefab entry runs the same build one level
 * deeper and hands back its root and its ids. Copying works in a similar order, creating the
 * objects and components before it carries field values over through JSON tokens. Both run inside
 * an engine batch, which holds callbacks back until the wiring is done. Installing the layer
 * registers the scene loader and fills the build list.
 */
#include "engine/assets/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/Prefab.h"
#include "engine/assets/Registry.h"
#include "engine/assets/Resources.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The document a build starts from has depth 0 and a prefab in it depth 1, so prefabs can nest
// eight levels down. An instance inside a document at depth 8 is refused.
constexpr int kMaxPrefabDepth = 8;

// Closes the engine's batch however the build ends, so Awake runs after the wiring.
class BatchGuard {
  public:
    explicit BatchGuard(Engine& e) : _engine(e) { _engine.BeginBatch(); }
    ~BatchGuard() { _engine.EndBatch(); }
    BatchGuard(const BatchGuard&) = delete;
    BatchGuard& operator=(const BatchGuard&) = delete;

  private:
    Engine& _engine;
};

// Ids of the objects of one file.
class FileContext : public FieldContext {
  public:
    // Filled while the objects are created and complete before any parent or field is resolved.
    // When an id repeats, the first object keeps it.
    std::unordered_map<std::string, Ref<GameObject>> ids;
    GameObject* LookupId(std::string_view id) override {
        auto it = ids.find(std::string(id));
        return it == ids.end() ? nullptr : it->second.get();
    }
};

// What one document yields. For a nested prefab the ids go into the outer Entry's innerIds and not
// into the outer document's own table, so two instances of one prefab do not clash.
struct BuildResult {
    std::vector<Ref<GameObject>> roots;
    std::unordered_map<std::string, Ref<GameObject>> ids;
};

// One object description on its way through the passes of Build. An entry whose object could not
// be made keeps a null `go`, and the later passes skip it.
struct Entry {
    // Points into the parsed document, which must stay alive and unchanged until the build ends.
    const Json* json = nullptr;
    // An index and not a pointer, because the vector of entries can reallocate while it grows. It
    // is -1 for an entry of the top-level list.
    int parentEntry = -1;  // the entry whose "children" holds it
    Ref<GameObject> go;
    std::string name;
    bool instance = false;
    std::unordered_map<std::string, Ref<GameObject>> innerIds;  // of a prefab instance
};

// A component that is already attached but whose fields are still unread. `data` points into the
// parsed document, like Entry::json.
struct PendingComponent {
    Ref<Component> component;
    const TypeInfo* type;
    const Json* data;
    std::string objectName;
};

// What an unnamed prefab instance is called in messages before its prefab is loaded.
std::string PrefabName(const Json& path) {
    // "props/Crate" gives "Crate", and a path without a slash is returned whole.
    std::string p = path.get<std::string>();
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Writes the tree in preorder, each parent before its children. For [A with child B, C] the result
// is A at 0 with parent -1, B at 1 with parent 0, and C at 2 with parent -1. Values that are not
// objects get an entry too, so Build can report them by their flattened position.
void Flatten(const Json& list, int parent, std::vector<Entry>& out) {
    for (const Json& e : list) {
        // Taken before the push, so it is the position the new entry will have. The recursion
        // below hands it to the children as their parent.
        int index = static_cast<int>(out.size());
        Entry entry;
        entry.json = &e;
        entry.parentEntry = parent;
        out.push_back(std::move(entry));
        if (e.is_object() && e.contains("children") && e["children"].is_array())
            Flatten(e["children"], index, out);
    }
}

// Name, placement, activity, layer and tag: each only when the entry gives it.
void ApplyObjectProperties(GameObject& go, const Json& j, FieldContext& ctx) {
    // Serves both an entry of a document and an override on an instance. The placement values are
    // local, and Build can set them before the hierarchy exists because it later attaches objects
    // with SetParent(..., false), which keeps local values.
    Transform& t = go.transform();
    if (j.contains("position")) {
        FieldScope s(ctx, "position");
        Vector3 p = t.localPosition();
        // A failed read leaves the current placement untouched. The other properties here follow
        // the same rule.
        if (ReadField(j["position"], p, ctx)) t.SetLocalPosition(p);
    }
    if (j.contains("rotation")) {
        FieldScope s(ctx, "rotation");
        Quaternion q = t.localRotation();
        if (ReadField(j["rotation"], q, ctx)) t.SetLocalRotation(q);
    }
    if (j.contains("scale")) {
        FieldScope s(ctx, "scale");
        const Json& v = j["scale"];
        // A single number scales all three axes alike: 2 becomes (2, 2, 2).
        if (v.is_number()) {
            float f = v.get<float>();
            t.SetLocalScale({f, f, f});
        } else {
            Vector3 sc = t.localScale();
            if (ReadField(v, sc, ctx)) t.SetLocalScale(sc);
        }
    }
    if (j.contains("layer")) {
        FieldScope s(ctx, "layer");
        const Json& v = j["layer"];
        if (v.is_string()) {
            // A negative result means that no layer has this name; the object then keeps the layer
            // it had.
            int l = LayerMask::NameToLayer(v.get<std::string>());
            if (l < 0)
                ctx.Error("unknown layer '" + v.get<std::string>() + "'");
            else
                go.SetLayer(l);
        } else if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < layers::kCount) {
            go.SetLayer(v.get<int>());
        } else {
            ctx.Error("expected a layer name or a number 0..31, got " + JsonKind(v));
        }
    }
    if (j.contains("tag")) {
        FieldScope s(ctx, "tag");
        std::string tag;
        if (ReadField(j["tag"], tag, ctx)) go.SetTag(tag);
    }
    if (j.contains("active")) {
        FieldScope s(ctx, "active");
        bool active = true;
        if (ReadField(j["active"], active, ctx)) go.SetActive(active);
    }
}

// The component type of an entry's "type", or null after one error.
const TypeInfo* ComponentType(const Json& c, FieldContext& ctx) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        ctx.Error("a component needs {\"type\": \"TypeName\", ...}");
        return nullptr;
    }
    std::string name = c["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(name);
    if (!type || type->kind != TypeKind::Component) {
        // Placement belongs to the object's own properties, so a rejected "Transform" gets a
        // message that points there and not the one for an unknown type.
        ctx.Error(name == "Transform" ? std::string("the transform is set by position, rotation and scale")
                                      : "unknown component type '" + name + "'");
        return nullptr;
    }
    return type;
}

// Sets the enabled flag and then the registered fields. The component name in the context labels
// errors and is cleared at the end, so that later errors about the object do not carry it.
void ReadComponent(Component& c, const TypeInfo& type, const Json& data, FieldContext& ctx) {
    ctx.component = type.name;
    if (data.contains("enabled")) {
        FieldScope s(ctx, "enabled");
        bool enabled = true;
        if (ReadField(data["enabled"], enabled, ctx)) c.SetEnabled(enabled);
    }
    // The registered fields work on an untyped address, so castComponent first turns the base
    // pointer into one for the concrete type.
    ReadFields(type, type.castComponent(&c), data, ctx);
    ctx.component.clear();
}

// Sets fields on an object's existing component of the entry's type, adding one when it has none.
void OverrideComponent(GameObject& go, const Json& data, FieldContext& ctx) {
    const TypeInfo* type = ComponentType(data, ctx);
    if (!type) return;
    Component* target = nullptr;
    // An exact type match goes first. Otherwise a derived component that stands earlier in the
    // list would receive data meant for a component of the named type itself.
    for (const auto& c : go.components())
        if (const Component& comp = *c;
            std::type_index(typeid(comp)) == type->type && !comp.engineState().destroyQueued) {
            target = c.get();
            break;
        }
    // With no exact match, a component derived from the named type is accepted. This lets an
    // override name a base type, even an abstract one.
    if (!target)
        for (const auto& c : go.components())
            if (type->IsInstance(*c) && !c->engineState().destroyQueued) {
                target = c.get();
                break;
            }
    if (!target) {
        // Only reached when nothing on the object matches, so an abstract type is an error here
        // but not when a derived component was found.
        if (!type->createComponent) {
            ctx.Error(type->name + " is abstract and cannot be added");
            return;
        }
        target = go.AttachComponent(type->createComponent());
    }
    ReadComponent(*target, *type, data, ctx);
}

// Builds one document and, by recursion, the prefabs nested in it. The error total and the chain
// of open prefabs are shared by all levels, while each Build call has its own ids and its own
// error context.
class Builder {
  public:
    // `prefabPath` is the prefab being instantiated, when it is one.
    Builder(Engine& engine, Scene* scene, int& errors, std::string prefabPath = {})
        : _engine(engine), _scene(scene), _errors(errors) {
        // The prefab being instantiated counts as open from the start, so an instance of itself
        // inside it is caught at the first repeat.
        if (!prefabPath.empty()) _chain.push_back(std::move(prefabPath));
    }

    // `parent` receives the root objects and may be null. `prefab` turns on the rule of a single
    // root. Errors are reported and the affected part is skipped; only a document without an
    // "objects" array ends the build early.
    BuildResult Build(const Json& doc, const std::string& fileName, Transform* parent, int depth,
                      bool prefab) {
        BuildResult result;
        FileContext ctx;
        ctx.file = fileName;
        // Adds this document's errors to the shared total on every way out, exceptions included.
        // It is declared after `ctx` and so destroyed before it, which keeps the reference valid.
        struct Count {
            FileContext& c;
            int& total;
            ~Count() { total += c.errorCount(); }
        } count{ctx, _errors};
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            ctx.Error("expected {\"objects\": [...]}");
            return result;
        }
        std::vector<Entry> entries;
        // The list does not grow after this call, so the Entry references taken in the loops below
        // stay valid.
        Flatten(doc["objects"], -1, entries);
        std::vector<PendingComponent> pending;

        // Objects and their components.
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            // Without this, an error about a malformed entry would be reported under the name of
            // the object before it.
            ctx.object.clear();
            ctx.component.clear();
            const Json& j = *e.json;
            if (!j.is_object()) {
                ctx.Error("object #" + std::to_string(i) + " is not a JSON object");
                continue;
            }
            std::string id;
            if (j.contains("id")) {
                if (j["id"].is_string())
                    id = j["id"].get<std::string>();
                else {
                    FieldScope s(ctx, "id");
                    ctx.Error("expected a string, got " + JsonKind(j["id"]));
                }
            }
            // The fallback order is "name", "id", the last part of the prefab path, and
            // "GameObject". A "name" in the entry replaces this value below.
            e.name = !id.empty()                                       ? id
                     : j.contains("prefab") && j["prefab"].is_string() ? PrefabName(j["prefab"])
                                                                       : "GameObject";
            if (j.contains("name")) {
                if (j["name"].is_string())
                    e.name = j["name"].get<std::string>();
                else {
                    ctx.object = e.name;
                    FieldScope s(ctx, "name");
                    ctx.Error("expected a string, got " + JsonKind(j["name"]));
                }
            }
            ctx.object = e.name;

            if (j.contains("prefab")) {
                // On failure `go` stays null and this entry is dropped, but the entries after it
                // are still built.
                if (!BuildInstance(e, j, ctx, depth)) continue;
            } else {
                e.go = _engine.CreateObject(e.name, nullptr, _scene);
            }
            GameObject& go = *e.go;
            ApplyObjectProperties(go, j, ctx);
            if (!id.empty()) {
                // The second object with an id is still built with its properties and components;
                // it just cannot be found by that id.
                if (ctx.ids.count(id)) {
                    FieldScope s(ctx, "id");
                    ctx.Error("duplicate id '" + id + "'");
                } else {
                    ctx.ids[id] = &go;
                }
            }
            // On an instance, "components" holds overrides of what the prefab already made. They
            // wait for the last pass, when the objects they may refer to exist.
            if (e.instance || !j.contains("components")) continue;
            FieldScope s(ctx, "components");
            if (!j["components"].is_array()) {
                ctx.Error("expected an array, got " + JsonKind(j["components"]));
                continue;
            }
            const Json& comps = j["components"];
            for (size_t k = 0; k < comps.size(); ++k) {
                FieldScope sk(ctx, k);
                const TypeInfo* type = ComponentType(comps[k], ctx);
                if (!type) continue;
                if (!type->createComponent) {
                    ctx.Error(type->name + " is abstract and cannot be created");
                    continue;
                }
                Component* c = go.AttachComponent(type->createComponent());
                // Only the attaching happens now. A field may refer to an object further down the
                // document that has not been created yet.
                pending.push_back({c, type, &comps[k], e.name});
            }
        }

        // The hierarchy, in file order.
        for (Entry& e : entries) {
            if (!e.go) continue;
            ctx.object = e.name;
            const Json& j = *e.json;
            Transform* to = nullptr;
            bool isRoot = true;
            // An explicit "parent" wins over nesting in a "children" list. A null one counts as
            // absent, so a nested entry then falls back to the entry that holds it.
            if (j.contains("parent") && !j["parent"].is_null()) {
                // Cleared before the id is looked up, so an object whose parent cannot be resolved
                // is reported but not passed off as a root.
                isRoot = false;
                FieldScope s(ctx, "parent");
                if (!j["parent"].is_string()) {
                    ctx.Error("expected an object id, got " + JsonKind(j["parent"]));
                } else if (GameObject* p = ctx.FindObject(j["parent"].get<std::string>())) {
                    to = &p->transform();
                } else {
                    ctx.Error("dangling reference '" + j["parent"].get<std::string>() + "'");
                }
            } else if (e.parentEntry >= 0) {
                isRoot = false;
                if (GameObject* p = entries[e.parentEntry].go.get()) to = &p->transform();
            }
            if (isRoot) {
                // The false keeps the local placement read from the document, which is now
                // relative to the new parent.
                if (parent) e.go->transform().SetParent(parent, false);
                result.roots.push_back(e.go);
            } else if (to) {
                e.go->transform().SetParent(to, false);
            }
        }
        // Callers take one object for a prefab, so extra roots are moved below the first. Roots A,
        // B and C give two errors and the single root A, with B and C as its children.
        if (prefab && result.roots.size() > 1) {
            ctx.object = result.roots[0]->name();
            for (size_t i = 1; i < result.roots.size(); ++i) {
                ctx.Error("a prefab has one root object; '" + result.roots[i]->name() + "' is put under it");
                if (result.roots[i])
                    result.roots[i]->transform().SetParent(&result.roots[0]->transform(), false);
            }
            result.roots.resize(1);
        }

        // Fields, now that every object of the file exists.
        for (auto& p : pending) {
            Component* c = p.component.get();
            if (!c) continue;
            ctx.object = p.objectName;
            ReadComponent(*c, *p.type, *p.data, ctx);
        }
        ctx.component.clear();

        // Prefab instances: overrides of their components and inner objects.
        for (Entry& e : entries) {
            // This pass runs last: the nested Build has already applied the prefab's own values,
            // and what is written here replaces them.
            if (!e.instance || !e.go) continue;
            ctx.object = e.name;
            const Json& j = *e.json;
            if (j.contains("components")) {
                FieldScope s(ctx, "components");
                if (!j["components"].is_array())
                    ctx.Error("expected an array, got " + JsonKind(j["components"]));
                else
                    for (size_t k = 0; k < j["components"].size(); ++k) {
                        FieldScope sk(ctx, k);
                        OverrideComponent(*e.go, j["components"][k], ctx);
                    }
            }
            if (j.contains("overrides")) {
                FieldScope s(ctx, "overrides");
                if (!j["overrides"].is_array()) {
                    ctx.Error("expected an array, got " + JsonKind(j["overrides"]));
                    continue;
                }
                for (size_t k = 0; k < j["overrides"].size(); ++k) {
                    FieldScope sk(ctx, k);
                    const Json& o = j["overrides"][k];
                    GameObject* target = OverrideTarget(e, o, ctx);
                    if (!target) continue;
                    // A "type" makes the element a component override; without it the element
                    // changes the object itself. So {"target": "lid", "active": false} deactivates
                    // the inner object whose id is "lid".
                    if (o.contains("type"))
                        OverrideComponent(*target, o, ctx);
                    else
                        ApplyObjectProperties(*target, o, ctx);
                }
            }
        }
        result.ids = std::move(ctx.ids);
        return result;
    }

  private:
    // Loads the prefab, builds it and stores its root, ids and instance mark in the entry. It
    // returns false after reporting an error, and `go` is then still null.
    bool BuildInstance(Entry& e, const Json& j, FileContext& ctx, int depth) {
        FieldScope s(ctx, "prefab");
        if (!j["prefab"].is_string()) {
            ctx.Error("expected a resource path, got " + JsonKind(j["prefab"]));
            return false;
        }
        std::string path = j["prefab"].get<std::string>();
        if (depth >= kMaxPrefabDepth) {
            ctx.Error("prefab '" + path + "' is nested too deep (a prefab that contains itself?)");
            return false;
        }
        std::string error;
        auto prefab = Resources::TryLoad<Prefab>(path, &error);
        if (!prefab) {
            ctx.Error(error.empty() ? "missing prefab '" + path + "'" : error);
            return false;
        }
        // A prefab inside its own copy would repeat until the depth limit, each level multiplying
        // the objects made; the first repeat is the error.
        if (std::find(_chain.begin(), _chain.end(), prefab->path()) != _chain.end()) {
            ctx.Error("prefab '" + path + "' is nested too deep: it contains itself");
            return false;
        }
        // Only prefabs that are open at this moment are on the chain, so the same prefab may
        // appear many times side by side. An exception skips the pop, but it also leaves the whole
        // Builder, since nothing inside it catches.
        _chain.push_back(prefab->path());
        // The copy is built without a parent; the hierarchy pass of the outer document places its
        // root afterwards.
        BuildResult inner = Build(prefab->data(), prefab->fileName(), nullptr, depth + 1, true);
        _chain.pop_back();
        if (inner.roots.empty() || !inner.roots[0]) {
            ctx.Error("prefab '" + path + "' has no object");
            return false;
        }
        e.go = inner.roots[0];
        e.instance = true;
        e.innerIds = std::move(inner.ids);
        // Only an explicit "name" renames the copy. An id does not: the entry then takes over the
        // name of the prefab's root, and later messages use that.
        if (j.contains("name") && j["name"].is_string())
            e.go->SetName(e.name);
        else
            e.name = e.go->name();
        ctx.object = e.name;
        return true;
    }

    // An override's "target": an id of the prefab's own file or a child path; none for the root.
    GameObject* OverrideTarget(Entry& e, const Json& o, FieldContext& ctx) {
        if (!o.is_object()) {
            ctx.Error("expected an object, got " + JsonKind(o));
            return nullptr;
        }
        if (!o.contains("target")) return e.go.get();
        if (!o["target"].is_string()) {
            ctx.Error("\"target\" must be an id or a child path");
            return nullptr;
        }
        std::string t = o["target"].get<std::string>();
        // Ids of the prefab's own document come before child paths, so an id hides a path with the
        // same text.
        if (auto it = e.innerIds.find(t); it != e.innerIds.end() && it->second) return it->second.get();
        if (Transform* c = e.go->transform().Find(t)) return &c->gameObject();
        ctx.Error("prefab '" + e.name + "' has no object '" + t + "'");
        return nullptr;
    }

    Engine& _engine;
    Scene* _scene;
    int& _errors;
    std::vector<std::string> _chain;  // prefabs being built, outermost first
};

// Turns a parse exception into one logged error and an empty result, so callers need no try block
// for it.
std::optional<Json> Parse(const std::string& text, const std::string& fileName) {
    try {
        return ParseJsonBounded<Json>(text);
    } catch (const std::exception& e) {
        Log::Error(fileName + ": malformed JSON: " + e.what());
        return std::nullopt;
    }
}

// ---- cloning live objects --------------------------------------------------------------------

class CloneContext : public FieldContext {
  public:
    // The two maps translate originals into positions when a field is written, and `clones`
    // translates positions back into copies when it is read. They must be complete before the
    // first field is copied.
    std::unordered_map<const GameObject*, int> objectIndex;                 // original → k
    std::unordered_map<const Component*, std::pair<int, int>> componentAt;  // original → (k, clone slot)
    std::vector<GameObject*> clones;                                        // k → copy
    // Objects outside the copied tree. The index in a "$object" token points into this list, so
    // the list has to live as long as the tokens do.
    std::vector<Ref<Object>> external;
    std::vector<std::shared_ptr<void>> assets;

    // Reverses the "#k" made by ObjectToJson: "#3" is the fourth object in preorder. Text that is
    // not a number makes stoul throw, which Clone catches for the field in question.
    GameObject* LookupId(std::string_view id) override {
        if (id.size() < 2 || id[0] != '#') return nullptr;
        size_t k = std::stoul(std::string(id.substr(1)));
        return k < clones.size() ? clones[k] : nullptr;
    }
    Object* ExternalObject(const Json& token) override {
        size_t n = token["$object"].get<size_t>();
        return n < external.size() ? external[n].get() : nullptr;
    }
    // Decides whether a reference moves to the copy. With A at 0 and B at 1 in the copied tree, a
    // field that holds B becomes {"ref": "#1"} and is read back as the copy of B. An object
    // outside the tree becomes {"$object": 0}, if it is the first, and still means the original.
    Json ObjectToJson(Object* o) override {
        if (!o) return nullptr;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            if (auto it = objectIndex.find(go); it != objectIndex.end())
                return {{"ref", "#" + std::to_string(it->second)}};
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            auto owner = objectIndex.find(&c->gameObject());
            if (owner != objectIndex.end()) {
                // The transform is slot 0 of its object, so no entry in componentAt is needed for
                // a plain one.
                if (dynamic_cast<Transform*>(c))
                    return {{"ref", "#" + std::to_string(owner->second)}, {"slot", 0}};
                auto it = componentAt.find(c);
                // The owner is in the tree but this component has no copy. Null keeps the new tree
                // from pointing back into the original one.
                if (it == componentAt.end()) return nullptr;  // a component that was not copied
                return {{"ref", "#" + std::to_string(it->second.first)}, {"slot", it->second.second}};
            }
        }
        external.emplace_back(o);
        return {{"$object", external.size() - 1}};
    }
    // The pointer itself is kept and only its index goes into the JSON, so original and copy share
    // the asset.
    Json AssetToJson(const std::shared_ptr<void>& asset) override {
        assets.push_back(asset);
        return {{"$asset", assets.size() - 1}};
    }
    std::shared_ptr<void> AssetFromToken(const Json& token) override {
        size_t n = token["$asset"].get<size_t>();
        return n < assets.size() ? assets[n] : nullptr;
    }
};

// A parent always comes before its children, and Clone needs that to find the parent's copy. A
// child that is dead or queued for destruction is left out with everything below it.
void CollectPreorder(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* c : go.transform().children())
        if (c->gameObject().alive() && !c->gameObject().destroyQueued())
            CollectPreorder(c->gameObject(), out);
}

// Copies the tree below `original`: objects first, then components, then field values. When `map`
// is given, it receives the copy made for each copied component.
GameObject* Clone(GameObject& original, Transform* parent, bool worldPositionStays,
                  std::unordered_map<const Component*, Component*>* map) {
    if (!original.alive()) return nullptr;
    Engine& engine = Engine::Get();
    // Declared before the other locals it protects, so it is destroyed after them and the batch
    // closes once the field copying is over.
    BatchGuard batch(engine);
    CloneContext ctx;
    ctx.file = "Instantiate(" + original.name() + ")";

    std::vector<GameObject*> originals;
    CollectPreorder(original, originals);
    for (size_t k = 0; k < originals.size(); ++k) ctx.objectIndex[originals[k]] = static_cast<int>(k);

    for (size_t k = 0; k < originals.size(); ++k) {
        GameObject* o = originals[k];
        GameObject* copy;
        if (k == 0) {
            copy = engine.CreateObject(o->name() + "(Clone)", nullptr, nullptr);
            // The copy starts without a parent, so the world position and rotation are written as
            // local values. Only the scale is taken as the local one.
            copy->transform().SetLocalPosition(o->transform().position());
            copy->transform().SetLocalRotation(o->transform().rotation());
            copy->transform().SetLocalScale(o->transform().localScale());
        } else {
            // Preorder guarantees that the parent already has an index and a copy when its child
            // is reached.
            Transform* p = &ctx.clones[ctx.objectIndex[&o->transform().parent()->gameObject()]]->transform();
            copy = engine.CreateObject(o->name(), p, nullptr);
            copy->transform().SetLocalPosition(o->transform().localPosition());
            copy->transform().SetLocalRotation(o->transform().localRotation());
            copy->transform().SetLocalScale(o->transform().localScale());
        }
        copy->SetLayer(o->layer());
        copy->SetTag(o->tag());
        // Copies the object's own flag and not the state inherited from its parents.
        if (!o->activeSelf()) copy->SetActive(false);
        ctx.clones.push_back(copy);
    }
    GameObject* root = ctx.clones[0];
    if (parent) {
        // Take an original at local (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0).
        // The copy stands at (11, 0, 0); with worldPositionStays it remains there, otherwise it
        // ends at local (1, 0, 0) below the new parent.
        if (worldPositionStays) {
            root->transform().SetParent(parent, true);
        } else {
            root->transform().SetParent(parent, false);
            // SetParent(..., false) kept the world values written above as local ones, so the
            // original's local values have to be put back.
            root->transform().SetLocalPosition(original.transform().localPosition());
            root->transform().SetLocalRotation(original.transform().localRotation());
        }
    }

    struct Pair {
        Component* from;
        Ref<Component> to;
        const TypeInfo* type;
    };
    std::vector<Pair> pairs;
    // Type names already reported, so a type that occurs many times in the tree is logged once.
    std::set<std::string> warned;
    // All components are created before any field is copied, because a field may refer to a
    // component of an object that comes later in the tree.
    for (size_t k = 0; k < originals.size(); ++k) {
        GameObject* o = originals[k];
        // A derived transform (a rect transform) replaces the copy's plain one, in the same slot.
        Transform& ot = o->transform();
        if (std::type_index(typeid(ot)) != std::type_index(typeid(Transform))) {
            const TypeInfo* type = TypeRegistry::Of(ot);
            if (type && type->createComponent) {
                Component* copy = ctx.clones[k]->AttachComponent(type->createComponent());
                ctx.componentAt[&ot] = {static_cast<int>(k), 0};
                pairs.push_back({&ot, copy, type});
                if (map) (*map)[&ot] = copy;
            } else if (warned.insert(ot.typeName()).second) {
                Log::Warning("Instantiate: " + ot.typeName() + " on '" + o->name() +
                             "' is not a registered component; copied as a plain Transform");
            }
        }
        // Callbacks of copies are batched, so the original's list cannot change meanwhile.
        for (const auto& c : o->components()) {
            if (dynamic_cast<Transform*>(c.get()) || c->engineState().destroyQueued) continue;
            const TypeInfo* type = TypeRegistry::Of(*c);
            if (!type || !type->createComponent) {
                std::string name = c->typeName();
                if (warned.insert(name).second)
                    Log::Warning("Instantiate: " + name + " on '" + o->name() +
                                 "' is not a registered component; not copied");
                continue;
            }
            Component* copy = ctx.clones[k]->AttachComponent(type->createComponent());
            if (!c->enabled()) copy->SetEnabled(false);
            // The slot is counted on the copy, since skipped components shift the positions. If an
            // original holds a transform, an unregistered component and B, then B is at 2 there
            // but at slot 1 on the copy.
            ctx.componentAt[c.get()] = {static_cast<int>(k),
                                        static_cast<int>(ctx.clones[k]->components().size()) - 1};
            pairs.push_back({c.get(), copy, type});
            if (map) (*map)[c.get()] = copy;
        }
    }
    for (auto& p : pairs) {
        Component* to = p.to.get();
        if (!to) continue;
        ctx.object = p.from->gameObject().name();
        ctx.component = p.type->name;
        const void* from = p.type->castComponent(p.from);
        void* self = p.type->castComponent(to);
        for (const FieldInfo& f : p.type->allFields()) {
            FieldScope s(ctx, f.name);
            try {
                // The value leaves the original as JSON and enters the copy from it, with
                // references passing through the tokens of the context. Since the try block covers
                // one field, a failure costs that field and the others are still copied.
                f.read(self, f.write(from, ctx), ctx);
            } catch (const std::exception& e) {
                ctx.Error(e.what());
            }
        }
    }
    return root;
}

// The new objects go into the scene of `parent`, or are created with a null scene when there is no
// parent. An exception during the build is logged and leaves the result empty, which ends in a
// null return.
GameObject* InstantiatePrefab(const Prefab& prefab, Transform* parent) {
    Engine& engine = Engine::Get();
    Scene* scene = parent ? parent->gameObject().scene() : nullptr;
    int errors = 0;
    BuildResult result;
    {
        // The inner block closes the batch before the root is tested and returned.
        BatchGuard batch(engine);
        try {
            result = Builder(engine, scene, errors, prefab.path())
                         .Build(prefab.data(), prefab.fileName(), parent, 0, true);
        } catch (const std::exception& e) {
            Log::Error(prefab.fileName() + ": " + e.what());
        }
    }
    if (result.roots.empty() || !result.roots[0]) {
        Log::Error("Instantiate: prefab '" + prefab.path() + "' holds no object");
        return nullptr;
    }
    return result.roots[0].get();
}

// The loader that Install gives to the scene manager. When the data cannot be found or read, it
// logs an error and adds nothing to the scene.
void LoadSceneFile(Scene& scene, const std::string& path) {
    auto file = Resources::Resolve(path, {"json"});
    std::string fileName = Resources::FileNameOf(path, {"json"});
    if (!file) {
        Log::Error("Scene '" + scene.name() + "': no scene data at '" + path + "'");
        return;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // A stream that failed to open is in the fail state here.
    if (!in) {
        Log::Error(fileName + ": cannot be read");
        return;
    }
    assets::LoadSceneObjects(scene, ss.str(), fileName);
}

}  // namespace

// ---- public ----------------------------------------------------------------------------------

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return InstantiatePrefab(prefab, parent);
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* go = InstantiatePrefab(prefab, parent);
    if (go) {
        // Replaces the world position and rotation that the prefab's root got from its own data
        // and from `parent`; the scale stays as built.
        go->transform().SetPosition(position);
        go->transform().SetRotation(rotation);
    }
    return go;
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab is null");
        return nullptr;
    }
    return InstantiatePrefab(*prefab, parent);
}

GameObject* Instantiate(GameObject& original, Transform* parent, bool worldPositionStays) {
    return Clone(original, parent, worldPositionStays, nullptr);
}

namespace detail {
// Copies the whole object that owns the component, with its children, and returns the counterpart
// of `original`. The result is null when that component itself was not copied.
Component* InstantiateComponent(Component& original, Transform* parent, bool worldPositionStays) {
    std::unordered_map<const Component*, Component*> map;
    GameObject* root = Clone(original.gameObject(), parent, worldPositionStays, &map);
    if (!root) return nullptr;
    // A plain transform never enters the map, so transforms are answered from the root.
    if (dynamic_cast<Transform*>(&original)) return &root->transform();  // the copy's, plain or derived
    auto it = map.find(&original);
    return it == map.end() ? nullptr : it->second;
}
}  // namespace detail

namespace assets {

LoadedObjects LoadSceneObjects(Scene& scene, const std::string& jsonText, const std::string& fileName) {
    LoadedObjects out;
    auto doc = Parse(jsonText, fileName);
    if (!doc) {
        // A document that cannot be parsed counts as one error, so callers can test the count
        // alone.
        out.errors = 1;
        return out;
    }
    Engine& engine = Engine::Get();
    BatchGuard batch(engine);
    try {
        // `out.errors` is passed by reference, so errors reported before an exception are still
        // counted and the catch below adds one more. The roots and ids stay empty in that case.
        BuildResult r = Builder(engine, &scene, out.errors).Build(*doc, fileName, nullptr, 0, false);
        out.roots = std::move(r.roots);
        out.ids = std::move(r.ids);
    } catch (const std::exception& e) {
        ++out.errors;
        Log::Error(fileName + ": " + e.what());
    }
    return out;
}

bool Install(Engine& engine, const std::string& assetsRoot) {
    std::error_code ec;
    // The error_code overload reports a failed query as false instead of throwing.
    if (!std::filesystem::is_directory(assetsRoot, ec)) {
        Log::Error("Assets folder '" + assetsRoot + "' not found");
        return false;
    }
    // Has to come before the build list is read, because LoadJson looks the file up below this
    // root.
    Resources::SetRoot(assetsRoot);
    engine.scenes().SetLoader(&LoadSceneFile);
    std::vector<SceneInfo> list;
    auto settings = Resources::LoadJson("BuildSettings");
    if (!settings) {
        if (!Resources::Exists("BuildSettings")) Log::Error("BuildSettings.json: not found in " + assetsRoot);
        // Clears any earlier list, so scenes from a previous setup do not remain.
        engine.scenes().SetBuildList({});
        return false;
    }
    bool ok = true;
    if (!settings->is_object() || !settings->contains("scenes") || !(*settings)["scenes"].is_array()) {
        Log::Error("BuildSettings.json: expected {\"scenes\": [{\"name\": ..., \"path\": ...}]}");
        ok = false;
    } else {
        const Json& scenes = (*settings)["scenes"];
        for (size_t i = 0; i < scenes.size(); ++i) {
            const Json& s = scenes[i];
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("path") ||
                !s["path"].is_string()) {
                Log::Error("BuildSettings.json: scenes[" + std::to_string(i) +
                           "] needs \"name\" and \"path\"");
                // A bad element is skipped and the rest are kept, so false can go together with a
                // usable list. If the second of three scenes lacks a path, the list holds two and
                // the third one moves to index 1.
                ok = false;
                continue;
            }
            list.push_back({s["name"].get<std::string>(), s["path"].get<std::string>()});
        }
    }
    engine.scenes().SetBuildList(std::move(list));
    return ok;
}

}  // namespace assets

}  // namespace engine
