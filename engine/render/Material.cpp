/*
 * Stores shader property values in lists keyed by small integer ids, and builds shaders and
 * materials from assets. One process-wide table turns a name into its id, and both materials and
 * the global values keep their data in a ShaderProperties searched by that id. Shaders are loaded
 * by name and cached, so materials that name the same shader share one object. The loader at the
 * end ties these together: it parses a material's JSON, resolves the shader first, then stores
 * each colour, float, vector and texture through the name-based setters.
 */
#include "engine/render/Material.h"

#include <map>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The two members mirror each other: names[id] is the string whose entry in ids holds that id.
// Entries are only added, so an id keeps its meaning for the whole run.
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
// Built on the first call, so a static initialiser in another file can ask for an id before this
// file's own constants are set up.
PropertyNames& Names() {
    static PropertyNames n;
    return n;
}
ShaderProperties& Globals() {
    static ShaderProperties g;
    return g;
}

}  // namespace

int Shader::PropertyToID(const std::string& name) {
    auto& n = Names();
    auto it = n.ids.find(name);
    if (it != n.ids.end()) return it->second;
    // The next id is the current count: the first name gets 0, the second 1. Ids therefore depend
    // on the order of first use and must not be saved between runs.
    int id = static_cast<int>(n.names.size());
    n.names.push_back(name);
    n.ids.emplace(name, id);
    return id;
}

// An id outside the table gives an empty string. The reference for a known id points into the
// names vector, so copy it before registering a new name, which may move the strings.
const std::string& Shader::IdToName(int id) {
    static const std::string empty;
    auto& n = Names();
    return id >= 0 && id < static_cast<int>(n.names.size()) ? n.names[id] : empty;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Shader>> cache;
    // Only successful loads are kept, so a missing shader is looked up and logged again on each
    // call.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string path = "Shaders/" + name;
    auto text = Resources::LoadText(path);
    if (!text) {
        Log::Error("Shader '" + name + "' not found (no " + path + ".shader)");
        return nullptr;
    }
    // "#queue Transparent" in the source picks the default queue.
    int queue = text->find("#queue Transparent") != std::string::npos ? render_queue::Transparent
                                                                      : render_queue::Geometry;
    auto shader = std::make_shared<Shader>(name, queue);
    shader->SetSource(*text);
    cache.emplace(name, shader);
    return shader;
}

void Shader::SetGlobalFloat(int id, float v) {
    Globals().SetFloat(id, v);
}
void Shader::SetGlobalColor(int id, Color c) {
    Globals().SetColor(id, c);
}
void Shader::SetGlobalVector(int id, Vector4 v) {
    Globals().SetVector(id, v);
}
void Shader::SetGlobalFloatArray(int id, const std::vector<float>& values) {
    Globals().SetFloatArray(id, values);
}
// Takes the pointer by value and moves it on, so the table shares ownership of the texture until
// it is replaced or cleared.
void Shader::SetGlobalTexture(int id, std::shared_ptr<Texture2D> t) {
    Globals().SetTexture(id, std::move(t));
}
std::optional<float> Shader::GetGlobalFloat(int id) {
    return Globals().Float(id);
}
// Colours live in the vector list too, so a value set with SetGlobalColor reads back here with r,
// g, b, a as x, y, z, w.
std::optional<Vector4> Shader::GetGlobalVector(int id) {
    return Globals().Vector(id);
}
const std::vector<float>* Shader::GetGlobalFloatArray(int id) {
    return Globals().FloatArray(id);
}
std::shared_ptr<Texture2D> Shader::GetGlobalTexture(int id) {
    return Globals().Texture(id);
}
// Tests for an entry, not for a texture: an id that was set to null still counts as present,
// whereas GetGlobalTexture returns null in both cases.
bool Shader::HasGlobalTexture(int id) {
    for (const auto& [k, v] : Globals().textures())
        if (k == id) return true;
    return false;
}
// Drops the values only; the name table is untouched, so ids already handed out stay valid.
void Shader::ClearGlobals() {
    Globals().Clear();
}

// Replaces in place when the id exists, which keeps each id at most once in the list; the lookups
// rely on that and stop at the first match.
void ShaderProperties::SetFloatArray(int id, const std::vector<float>& v) {
    for (auto& [k, val] : _arrays)
        if (k == id) {
            val.assign(v.begin(), v.end());  // keeps the capacity: no allocation in a steady frame
            return;
        }
    _arrays.emplace_back(id, v);
}

std::optional<float> ShaderProperties::Float(int id) const {
    for (const auto& [k, v] : _floats)
        if (k == id) return v;
    return std::nullopt;
}
std::optional<Vector4> ShaderProperties::Vector(int id) const {
    for (const auto& [k, v] : _vectors)
        if (k == id) return v;
    return std::nullopt;
}
// Colours have no list of their own, so a vector stored under the same id is returned as a colour
// and a later SetVector overwrites a SetColor.
std::optional<Color> ShaderProperties::ColorValue(int id) const {
    if (auto v = Vector(id)) return Color{v->x, v->y, v->z, v->w};
    return std::nullopt;
}
std::shared_ptr<Texture2D> ShaderProperties::Texture(int id) const {
    for (const auto& [k, v] : _textures)
        if (k == id) return v;
    return nullptr;
}
// The pointer refers to the stored array, not a copy. Adding another array or clearing the set can
// invalidate it, so use it before changing the set.
const std::vector<float>* ShaderProperties::FloatArray(int id) const {
    for (const auto& [k, v] : _arrays)
        if (k == id) return &v;
    return nullptr;
}
bool ShaderProperties::Has(int id) const {
    for (const auto& [k, v] : _floats)
        if (k == id) return true;
    for (const auto& [k, v] : _vectors)
        if (k == id) return true;
    for (const auto& [k, v] : _textures)
        if (k == id) return true;
    for (const auto& [k, v] : _arrays)
        if (k == id) return true;
    return false;
}
void ShaderProperties::Clear() {
    _floats.clear();
    _vectors.clear();
    _textures.clear();
    _arrays.clear();
}

Material::Material(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) {}

// Any negative value counts as unset and falls back to the shader's queue, then to Geometry when
// there is no shader. Zero is a real queue.
int Material::renderQueue() const {
    if (_renderQueue >= 0) return _renderQueue;
    return _shader ? _shader->renderQueue() : render_queue::Geometry;
}

// The name is looked up once and the id kept, which holds because ids never change during a run.
int Material::ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}
int Material::MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}
// White when unset, so an untinted material leaves its texture unchanged if the two are
// multiplied; GetColor falls back to Color::Clear() instead.
Color Material::color() const {
    return _props.ColorValue(ColorId()).value_or(Color::White());
}
void Material::SetColorMain(Color c) {
    _props.SetColor(ColorId(), c);
}
std::shared_ptr<Texture2D> Material::mainTexture() const {
    return _props.Texture(MainTexId());
}
void Material::SetMainTexture(std::shared_ptr<Texture2D> t) {
    _props.SetTexture(MainTexId(), std::move(t));
}

namespace {

const bool kMaterialLoader = [] {
    Resources::RegisterLoader<Material>(
        {"mat"}, [](const AssetFile& f, std::string* error) -> std::shared_ptr<Material> {
            auto text = Resources::LoadText(f.path);
            // With exceptions turned off, bad JSON yields a discarded value, which the check below
            // turns into an error. Unreadable text is parsed as an empty string and ends there
            // too.
            nlohmann::json j = nlohmann::json::parse(text ? *text : std::string(), nullptr, false);
            auto fail = [&](const std::string& why) -> std::shared_ptr<Material> {
                if (error) *error = f.fileName + ": " + why;
                return nullptr;
            };
            if (j.is_discarded() || !j.is_object()) return fail("not a material (expected a JSON object)");
            auto mat = std::make_shared<Material>();
            // Keeps the part after the last slash: "Materials/Hotel" becomes "Hotel". Without a
            // slash, npos + 1 wraps to 0 and the whole path is kept.
            mat->name = f.path.substr(f.path.find_last_of('/') + 1);
            std::string shaderName = j.value("shader", "Standard");
            mat->SetShader(Shader::Find(shaderName));
            if (!mat->shader()) return fail("shader '" + shaderName + "' not found");
            // A queue that is absent or not an integer is ignored, leaving the shader's default in
            // force.
            if (j.contains("renderQueue") && j["renderQueue"].is_number_integer())
                mat->SetRenderQueue(j["renderQueue"].get<int>());
            if (j.contains("colors")) {
                for (auto& [key, v] : j["colors"].items()) {
                    if (!v.is_array() || v.size() < 3 || !v[0].is_number())
                        return fail("colour '" + key + "' must be [r, g, b] or [r, g, b, a]");
                    // Alpha is optional: [1, 0.5, 0] is stored as (1, 0.5, 0, 1).
                    mat->SetColor(key, {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                                        v.size() > 3 ? v[3].get<float>() : 1.0f});
                }
            }
            if (j.contains("floats")) {
                for (auto& [key, v] : j["floats"].items()) {
                    if (!v.is_number()) return fail("float '" + key + "' must be a number");
                    mat->SetFloat(key, v.get<float>());
                }
            }
            if (j.contains("vectors")) {
                for (auto& [key, v] : j["vectors"].items()) {
                    if (!v.is_array() || v.size() != 4)
                        return fail("vector '" + key + "' must have 4 numbers");
                    mat->SetVector(
                        key, {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()});
                }
            }
            if (j.contains("textures")) {
                for (auto& [key, v] : j["textures"].items()) {
                    if (!v.is_string()) return fail("texture '" + key + "' must be a resource path");
                    std::string why;
                    auto tex = Resources::TryLoad<Texture2D>(v.get<std::string>(), &why);
                    // One missing texture fails the whole material; the partly filled object is
                    // released on return.
                    if (!tex) return fail("texture '" + key + "': " + (why.empty() ? "not found" : why));
                    mat->SetTexture(key, tex);
                }
            }
            return mat;
        });
    return true;
}();

}  // namespace

}  // namespace engine
