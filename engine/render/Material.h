#pragma once
// Shaders, shader properties and materials. A property is addressed by an id resolved once from
// its name (Shader::PropertyToID); a material holds a shader and its property values (colours,
// floats, vectors, textures), a property block holds per-draw overrides, and the global table
// holds values every shader sees ("_GaussSamples", "_Offset", ...).
//
// Material assets are ".mat" files (JSON) under "Materials/":
//   { "shader": "Standard", "renderQueue": 2000,
//     "colors": { "_Color": [1, 0.5, 0, 1] }, "floats": { "_OverlayAmount": 0 },
//     "textures": { "_MainTex": "Textures/Hotel" } }
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class HideFlags : uint32_t { None = 0, HideInHierarchy = 1, DontSave = 52, HideAndDontSave = 61 };

// Queues: below 2500 opaque (front to back), above transparent (back to front).
namespace render_queue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int GeometryLast = 2500;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
}  // namespace render_queue

class Shader {
  public:
    explicit Shader(std::string name, int renderQueue = render_queue::Geometry)
        : _name(std::move(name)), _renderQueue(renderQueue) {}
    const std::string& name() const { return _name; }
    int renderQueue() const { return _renderQueue; }
    // The shader's source (empty for one known by name only); the GL backend compiles it.
    const std::string& source() const { return _source; }
    void SetSource(std::string s) { _source = std::move(s); }
    uint64_t version() const { return _version; }

    // The shader asset "Shaders/<name>" (".shader"), cached; null with an error when missing.
    static std::shared_ptr<Shader> Find(const std::string& name);

    static int PropertyToID(const std::string& name);
    static const std::string& IdToName(int id);

    // Values seen by every draw; a property block and the material override them.
    static void SetGlobalFloat(int id, float v);
    static void SetGlobalColor(int id, Color c);
    static void SetGlobalVector(int id, Vector4 v);
    static void SetGlobalFloatArray(int id, const std::vector<float>& values);
    static void SetGlobalTexture(int id, std::shared_ptr<Texture2D> t);
    static std::optional<float> GetGlobalFloat(int id);
    static std::optional<Vector4> GetGlobalVector(int id);
    static const std::vector<float>* GetGlobalFloatArray(int id);
    static std::shared_ptr<Texture2D> GetGlobalTexture(int id);
    static bool HasGlobalTexture(int id);
    static void ClearGlobals();

  private:
    std::string _name;
    int _renderQueue;
    std::string _source;
    uint64_t _version = 1;
};

// A set of property values keyed by property id.
class ShaderProperties {
  public:
    void SetFloat(int id, float v) { Put(_floats, id, v); }
    void SetColor(int id, Color c) { Put(_vectors, id, Vector4{c.r, c.g, c.b, c.a}); }
    void SetVector(int id, Vector4 v) { Put(_vectors, id, v); }
    void SetTexture(int id, std::shared_ptr<Texture2D> t) { Put(_textures, id, std::move(t)); }
    void SetFloatArray(int id, const std::vector<float>& v);

    std::optional<float> Float(int id) const;
    std::optional<Vector4> Vector(int id) const;
    std::optional<Color> ColorValue(int id) const;
    std::shared_ptr<Texture2D> Texture(int id) const;
    const std::vector<float>* FloatArray(int id) const;
    bool Has(int id) const;
    void Clear();
    bool empty() const { return _floats.empty() && _vectors.empty() && _textures.empty() && _arrays.empty(); }

    const std::vector<std::pair<int, float>>& floats() const { return _floats; }
    const std::vector<std::pair<int, Vector4>>& vectors() const { return _vectors; }
    const std::vector<std::pair<int, std::shared_ptr<Texture2D>>>& textures() const { return _textures; }
    const std::vector<std::pair<int, std::vector<float>>>& floatArrays() const { return _arrays; }

  private:
    template <class T, class V>
    static void Put(std::vector<std::pair<int, T>>& list, int id, V&& v) {
        for (auto& [k, val] : list)
            if (k == id) {
                val = std::forward<V>(v);
                return;
            }
        list.emplace_back(id, std::forward<V>(v));
    }
    std::vector<std::pair<int, float>> _floats;
    std::vector<std::pair<int, Vector4>> _vectors;
    std::vector<std::pair<int, std::shared_ptr<Texture2D>>> _textures;
    std::vector<std::pair<int, std::vector<float>>> _arrays;
};

// Per-draw overrides of a material's values.
class MaterialPropertyBlock : public ShaderProperties {};

class Material {
  public:
    explicit Material(std::shared_ptr<Shader> shader = nullptr);
    // A copy: same shader and values, its own name " (Instance)" is not added (callers name it).
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    std::string name;
    HideFlags hideFlags = HideFlags::None;

    const std::shared_ptr<Shader>& shader() const { return _shader; }
    void SetShader(std::shared_ptr<Shader> s) { _shader = std::move(s); }
    // The material's queue, or the shader's when unset (-1).
    int renderQueue() const;
    void SetRenderQueue(int q) { _renderQueue = q; }

    bool HasProperty(const std::string& name) const { return HasProperty(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const { return _props.Has(id); }
    void SetFloat(const std::string& name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v) { _props.SetFloat(id, v); }
    float GetFloat(const std::string& name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const { return _props.Float(id).value_or(0.0f); }
    void SetColor(const std::string& name, Color c) { SetColor(Shader::PropertyToID(name), c); }
    void SetColor(int id, Color c) { _props.SetColor(id, c); }
    Color GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const { return _props.ColorValue(id).value_or(Color::Clear()); }
    void SetVector(const std::string& name, Vector4 v) { _props.SetVector(Shader::PropertyToID(name), v); }
    Vector4 GetVector(const std::string& name) const {
        return _props.Vector(Shader::PropertyToID(name)).value_or(Vector4{0, 0, 0, 0});
    }
    void SetTexture(const std::string& name, std::shared_ptr<Texture2D> t) {
        SetTexture(Shader::PropertyToID(name), std::move(t));
    }
    void SetTexture(int id, std::shared_ptr<Texture2D> t) { _props.SetTexture(id, std::move(t)); }
    std::shared_ptr<Texture2D> GetTexture(const std::string& name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    std::shared_ptr<Texture2D> GetTexture(int id) const { return _props.Texture(id); }

    // "_Color" and "_MainTex".
    Color color() const;
    void SetColorMain(Color c);
    std::shared_ptr<Texture2D> mainTexture() const;
    void SetMainTexture(std::shared_ptr<Texture2D> t);

    const ShaderProperties& properties() const { return _props; }
    ShaderProperties& properties() { return _props; }

    static int ColorId();
    static int MainTexId();

  private:
    std::shared_ptr<Shader> _shader;
    int _renderQueue = -1;
    ShaderProperties _props;
};

}  // namespace engine
