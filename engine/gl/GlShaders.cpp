/*
 * Turns the text of a shader into linked GL programs and keeps them for reuse. ProgramCache::Get
 * is the way in: it splits the source with ParseShader, links one program per pass and rebuilds
 * them when the shader's version changes. Link also copies the pass's blend, depth and cull
 * settings and its uniform locations into the Program, so drawing needs no GL queries. Build
 * errors go to the log and leave a null program. A Program does not free its GL object by itself,
 * so programs must go through DeleteProgram before their entries are dropped.
 */
#include "engine/gl/GlShaders.h"

#include <sstream>

#include "engine/core/Log.h"

namespace engine::gl {

// Reads line by line with one piece of state, the stage that plain lines are appended to. Text
// before the first "#pass" is dropped, and so is text in a pass before its first stage. State
// lines do not end a stage, and unknown "#" lines such as "#ifdef" fall through to the last branch
// and reach GLSL. A "#queue" line is swallowed here so that it never reaches the compiler.
std::vector<ParsedPass> ParseShader(const std::string& source) {
    std::vector<ParsedPass> passes;
    std::istringstream in(source);
    std::string line;
    std::string* stage = nullptr;
    while (std::getline(in, line)) {
        auto starts = [&](const char* p) { return line.rfind(p, 0) == 0; };
        if (starts("#pass")) {
            passes.emplace_back();
            // "#pass " is six characters: "#pass Lit" gives "Lit", a bare "#pass" gives an empty
            // name.
            passes.back().name = line.size() > 6 ? line.substr(6) : "";
            stage = nullptr;
        } else if (starts("#queue")) {
        } else if (passes.empty()) {
            continue;
        } else if (starts("#vertex")) {
            stage = &passes.back().vertex;
        } else if (starts("#fragment")) {
            stage = &passes.back().fragment;
        } else if (starts("#blend")) {
            // Substring tests, where "alpha" wins over "add" and anything else means Off.
            passes.back().blend = line.find("alpha") != std::string::npos ? Blend::Alpha
                                  : line.find("add") != std::string::npos ? Blend::Add
                                                                          : Blend::Off;
        } else if (starts("#depth")) {
            passes.back().depthTest = line.find("off") == std::string::npos;
        } else if (starts("#zwrite")) {
            passes.back().zwrite = line.find("off") == std::string::npos;
        } else if (starts("#cull")) {
            passes.back().cull = line.find("back") != std::string::npos;
        } else if (stage) {
            *stage += line;
            *stage += '\n';
        }
    }
    return passes;
}

namespace {

constexpr const char* kNoMainTex = "NO_MAIN_TEX";

// The version line must come first in GLSL and the defines before the code that tests them, so a
// stage must not carry its own "#version". Returns 0 on failure, with the shader object already
// deleted.
GLuint Compile(GLenum type, const std::string& body, const std::string& where, const std::string& defines) {
    std::string src = "#version 330 core\n" + defines + body;
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("Shader " + where + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// One level is enough: a NO_MAIN_TEX build never has a variant of its own.
void DeleteProgram(const Program& p) {
    glDeleteProgram(p.id);
    if (p.withoutMainTex) glDeleteProgram(p.withoutMainTex->id);
}

std::unique_ptr<Program> Link(const ParsedPass& pass, const std::string& where,
                              const std::string& defines = "") {
    GLuint vs = Compile(GL_VERTEX_SHADER, pass.vertex, where, defines);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, pass.fragment, where, defines);
    // Both stages are compiled before this test, so one run logs the errors of both; the one that
    // did compile must still be freed.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return nullptr;
    }
    auto prog = std::make_unique<Program>();
    prog->id = glCreateProgram();
    glAttachShader(prog->id, vs);
    glAttachShader(prog->id, fs);
    glLinkProgram(prog->id);
    // GL only marks attached shaders for deletion here; they go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog->id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(prog->id, sizeof log, nullptr, log);
        Log::Error("Shader " + where + " (link): " + log);
        glDeleteProgram(prog->id);
        return nullptr;
    }
    prog->blend = pass.blend;
    prog->depthTest = pass.depthTest;
    prog->zwrite = pass.zwrite;
    prog->cull = pass.cull;
    GLint count = 0;
    glGetProgramiv(prog->id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        UniformInfo u;
        glGetActiveUniform(prog->id, static_cast<GLuint>(i), sizeof name, &len, &u.size, &u.type, name);
        u.name.assign(name, static_cast<size_t>(len));
        // GL reports arrays with an index, so "_Weights[0]" becomes "_Weights", the name that
        // properties are looked up by.
        if (auto br = u.name.find('['); br != std::string::npos) u.name.resize(br);
        u.location = glGetUniformLocation(prog->id, u.name.c_str());
        if (u.name == "u_Model")
            prog->uModel = u.location;
        else if (u.name == "u_ViewProj")
            prog->uViewProj = u.location;
        else if (u.name == "u_LightDir")
            prog->uLightDir = u.location;
        else if (u.name == "u_LightColor")
            prog->uLightColor = u.location;
        else if (u.name == "u_Ambient")
            prog->uAmbient = u.location;
        else if (u.name == "u_Time")
            prog->uTime = u.location;
        else if (u.name == "u_TexelSize")
            prog->uTexelSize = u.location;
        else if (!u.name.empty() && u.name[0] == '_') {
            u.propertyId = Shader::PropertyToID(u.name);
            prog->uniforms.push_back(u);
        }
    }
    // A plain text search, so the name appearing anywhere in either stage, even in a comment, asks
    // for the second build.
    const bool variant = pass.vertex.find(kNoMainTex) != std::string::npos ||
                         pass.fragment.find(kNoMainTex) != std::string::npos;
    // The variant is linked with non-empty defines, which ends the recursion after one step. If it
    // fails, the main program is still returned, without a variant.
    if (variant && defines.empty())
        prog->withoutMainTex =
            Link(pass, where + " (" + kNoMainTex + ")", std::string("#define ") + kNoMainTex + "\n");
    return prog;
}

}  // namespace

const Program* ProgramCache::Get(const Shader& shader, int pass) {
    Entry& e = _cache[&shader];
    // A new entry has no passes and is not failed, so it is built whatever the shader's version
    // is. The failed flag keeps a source without passes from being parsed and logged again on each
    // call until its version changes.
    if (e.version != shader.version() || (e.passes.empty() && !e.failed)) {
        for (auto& p : e.passes)
            if (p) DeleteProgram(*p);
        e.passes.clear();
        e.failed = false;
        e.version = shader.version();
        auto parsed = ParseShader(shader.source());
        // A pass that fails to link still takes its slot as null, so the later passes keep their
        // indices.
        for (size_t i = 0; i < parsed.size(); ++i)
            e.passes.push_back(Link(parsed[i], "'" + shader.name() + "' pass " + std::to_string(i)));
        if (parsed.empty()) {
            Log::Error("Shader '" + shader.name() + "' has no passes");
            e.failed = true;
        }
    }
    if (e.passes.empty()) return nullptr;
    // With three passes, -1 gives pass 0 and 5 gives pass 2. The returned pointer lasts until the
    // shader is rebuilt or the cache cleared.
    int i = pass < 0
                ? 0
                : (pass >= static_cast<int>(e.passes.size()) ? static_cast<int>(e.passes.size()) - 1 : pass);
    return e.passes[i].get();
}

// Needs the GL context to be current, as it deletes GL objects.
void ProgramCache::Clear() {
    for (auto& [s, e] : _cache)
        for (auto& p : e.passes)
            if (p) DeleteProgram(*p);
    _cache.clear();
}

}  // namespace engine::gl
