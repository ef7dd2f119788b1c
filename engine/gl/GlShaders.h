#pragma once
// Compiling ".shader" sources into GL programs: a source is a list of "#pass Name" sections,
// each with "#vertex" and "#fragment" stages and optional state lines ("#blend alpha|add|off",
// "#depth test|off", "#zwrite on|off", "#cull back|off": back faces, those wound counter-clockwise
// on screen, are not drawn; off by default). Uniforms named like properties ("_Color") get the
// material's, the property block's or the global value. A pass whose code tests NO_MAIN_TEX is
// built twice, the second time with it defined: drawn with no "_MainTex" texture to bind, the
// backend uses that one instead of sampling a white texel for every pixel.
#include <GL/glew.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Material.h"

namespace engine::gl {

enum class Blend { Off, Alpha, Add };

struct UniformInfo {
    GLint location = -1;
    GLenum type = 0;
    GLint size = 1;
    int propertyId = -1;  // for "_Name" uniforms
    std::string name;
};

struct Program {
    GLuint id = 0;
    Blend blend = Blend::Off;
    bool depthTest = true;
    bool zwrite = true;
    bool cull = false;
    std::vector<UniformInfo> uniforms;
    GLint uModel = -1, uViewProj = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1, uTime = -1,
          uTexelSize = -1;
    // The backend's per-frame uniform serial this program last got (camera, light, time, target size).
    mutable uint64_t frameUniformsSerial = 0;
    // The same pass built with NO_MAIN_TEX, for draws with no main texture (null: none).
    std::unique_ptr<Program> withoutMainTex;
};

struct ParsedPass {
    std::string name, vertex, fragment;
    Blend blend = Blend::Off;
    bool depthTest = true;
    bool zwrite = true;
    bool cull = false;
};
std::vector<ParsedPass> ParseShader(const std::string& source);

class ProgramCache {
  public:
    // The program of a shader's pass (the last pass when out of range); null when it fails to build.
    const Program* Get(const Shader& shader, int pass);
    void Clear();

  private:
    struct Entry {
        uint64_t version = 0;
        std::vector<std::unique_ptr<Program>> passes;
        bool failed = false;
    };
    std::unordered_map<const Shader*, Entry> _cache;
};

}  // namespace engine::gl
