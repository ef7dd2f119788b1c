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
        : name_(std::move(name)), renderQueue_(renderQueue) {}
    const std::string& name() const { return name_; }
    int renderQueue() const { return renderQueue_; }
    // The shader's source (empty for one known by name only); the GL backend compiles it.
    const std::string& source() const { return source_; }
    void SetSource(std::string s) { source_ = std::move(s); }
    uint64_t version() const { return version_; }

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
    std::string name_;
    int renderQueue_;
    std::string source_;
    uint64_t version_ = 1;
};

// A set of property values keyed by property id.
class ShaderProperties {
  public:
    void SetFloat(int id, float v) { Put(floats_, id, v); }
    void SetColor(int id, Color c) { Put(vectors_, id, Vector4{c.r, c.g, c.b, c.a}); }
    void SetVector(int id, Vector4 v) { Put(vectors_, id, v); }
    void SetTexture(int id, std::shared_ptr<Texture2D> t) { Put(textures_, id, std::move(t)); }
    void SetFloatArray(int id, const std::vector<float>& v);

    std::optional<float> Float(int id) const;
    std::optional<Vector4> Vector(int id) const;
    std::optional<Color> ColorValue(int id) const;
    std::shared_ptr<Texture2D> Texture(int id) const;
    const std::vector<float>* FloatArray(int id) const;
    bool Has(int id) const;
    void Clear();
    bool empty() const { return floats_.empty() && vectors_.empty() && textures_.empty() && arrays_.empty(); }

    const std::vector<std::pair<int, float>>& floats() const { return floats_; }
    const std::vector<std::pair<int, Vector4>>& vectors() const { return vectors_; }
    const std::vector<std::pair<int, std::shared_ptr<Texture2D>>>& textures() const { return textures_; }
    const std::vector<std::pair<int, std::vector<float>>>& floatArrays() const { return arrays_; }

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
    std::vector<std::pair<int, float>> floats_;
    std::vector<std::pair<int, Vector4>> vectors_;
    std::vector<std::pair<int, std::shared_ptr<Texture2D>>> textures_;
    std::vector<std::pair<int, std::vector<float>>> arrays_;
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

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> s) { shader_ = std::move(s); }
    // The material's queue, or the shader's when unset (-1).
    int renderQueue() const;
    void SetRenderQueue(int q) { renderQueue_ = q; }

    bool HasProperty(const std::string& name) const { return HasProperty(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const { return props_.Has(id); }
    void SetFloat(const std::string& name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v) { props_.SetFloat(id, v); }
    float GetFloat(const std::string& name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const { return props_.Float(id).value_or(0.0f); }
    void SetColor(const std::string& name, Color c) { SetColor(Shader::PropertyToID(name), c); }
    void SetColor(int id, Color c) { props_.SetColor(id, c); }
    Color GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const { return props_.ColorValue(id).value_or(Color::Clear()); }
    void SetVector(const std::string& name, Vector4 v) { props_.SetVector(Shader::PropertyToID(name), v); }
    Vector4 GetVector(const std::string& name) const {
        return props_.Vector(Shader::PropertyToID(name)).value_or(Vector4{0, 0, 0, 0});
    }
    void SetTexture(const std::string& name, std::shared_ptr<Texture2D> t) {
        SetTexture(Shader::PropertyToID(name), std::move(t));
    }
    void SetTexture(int id, std::shared_ptr<Texture2D> t) { props_.SetTexture(id, std::move(t)); }
    std::shared_ptr<Texture2D> GetTexture(const std::string& name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    std::shared_ptr<Texture2D> GetTexture(int id) const { return props_.Texture(id); }

    // "_Color" and "_MainTex".
    Color color() const;
    void SetColorMain(Color c);
    std::shared_ptr<Texture2D> mainTexture() const;
    void SetMainTexture(std::shared_ptr<Texture2D> t);

    const ShaderProperties& properties() const { return props_; }
    ShaderProperties& properties() { return props_; }

    static int ColorId();
    static int MainTexId();

  private:
    std::shared_ptr<Shader> shader_;
    int renderQueue_ = -1;
    ShaderProperties props_;
};

}  // namespace engine
