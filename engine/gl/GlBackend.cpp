/*
 * Draws the engine's frames with OpenGL. BeginFrame readies an off-screen screen target, a
 * camera's draws go between BeginCamera and EndCamera, DrawOverlay adds the UI on top and EndFrame
 * copies the result to the window. Mesh, batch, particle and procedural draws first call Use, for
 * program, fixed state and per-frame uniforms, then ApplyUniforms for material values. GL copies
 * of meshes and textures are made on first use, renewed when the asset's version changes and
 * dropped after long disuse. Bound state is remembered to save calls, so code that changes GL
 * behind that memory must call Forget or reset _stateKnown.
 */
#include "engine/gl/GlBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gl/GlUi.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"

namespace engine::gl {

namespace {
// Meshes, merged batches and particles share this layout, so one setup function serves them all. A
// change must be matched in the code that fills the batches and in the vertex lists written by
// Upload and DrawParticles.
constexpr int kFloatsPerVertex = StaticBatching::kFloatsPerVertex;  // position 3, normal 3, uv 2, colour 4

// Needs the vertex array and its GL_ARRAY_BUFFER bound beforehand, as glVertexAttribPointer
// records both. Twelve floats of 4 bytes make a stride of 48, with the normal at byte 12, uv at 24
// and colour at 32.
void SetupVertexLayout() {
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
}
}  // namespace

namespace {
// About ten seconds at 60 frames a second.
constexpr uint64_t kEvictEveryFrames = 600;
}  // namespace

// Needs a current GL context with its functions loaded, as does the destructor.
GlBackend::GlBackend() {
    glGenVertexArrays(1, &_emptyVao);
    glGenFramebuffers(1, &_maskFbo);
    glGenVertexArrays(1, &_particleVao);
    glGenBuffers(1, &_particleVbo);
    // The layout is recorded once: DrawParticles refills this same buffer object, so the vertex
    // array stays valid however large the data gets.
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    SetupVertexLayout();
    glBindVertexArray(0);
    // Systems without a renderer of their own draw soft dots.
    std::string why;
    _particleMaterial = Resources::TryLoad<Material>("Materials/Particle", &why);
    if (!_particleMaterial) {
        Log::Warning("Render: no particle material (" + why + "), particles draw as plain quads");
        _particleMaterial = std::make_shared<Material>(Shader::Find("Particles"));
    }
    _ui = std::make_unique<UiPainter>(*this);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Software rasterisers have no instancing worth the name; the passes then draw the triangle mesh.
    SystemInfo::SetGraphicsCaps(45, true);
    Log::Info(std::string("Render: OpenGL backend on ") + (renderer ? renderer : "?"));
}

GlBackend::~GlBackend() {
    // The painter goes first, while the rest of the backend still stands, because it was built
    // with a reference to this object.
    _ui.reset();
    _programs.Clear();
    for (auto& [m, g] : _meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    }
    for (auto& [t, g] : _textures) glDeleteTextures(1, &g.id);
    for (auto& g : _batchBuffers) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    }
    for (auto& [id, t] : _temps) glDeleteTextures(1, &t.tex);
    for (auto& t : _freeTemps) glDeleteTextures(1, &t.tex);
    // A target that was never made holds the name 0, which the glDelete calls ignore.
    for (Target* t : {&_camera, &_screen}) {
        glDeleteFramebuffers(1, &t->fbo);
        glDeleteTextures(1, &t->color);
        glDeleteTextures(1, &t->depth);
    }
    glDeleteFramebuffers(1, &_maskFbo);
    glDeleteVertexArrays(1, &_emptyVao);
    glDeleteVertexArrays(1, &_particleVao);
    glDeleteBuffers(1, &_particleVbo);
}

// Makes the target on first use and gives its textures new storage when the size changes, under
// the same GL names. Sizes are raised to at least 1, since an attachment of size 0 makes a frame
// buffer incomplete. The early return binds nothing, so callers bind the frame buffer themselves.
void GlBackend::EnsureTarget(Target& t, int w, int h, bool withDepth) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (t.fbo && t.width == w && t.height == h) return;
    if (!t.fbo) glGenFramebuffers(1, &t.fbo);
    if (!t.color) glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (withDepth) {
        if (!t.depth) glGenTextures(1, &t.depth);
        glBindTexture(GL_TEXTURE_2D, t.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Render: incomplete frame buffer " + std::to_string(w) + "x" + std::to_string(h));
    t.width = w;
    t.height = h;
}

// Drops what is remembered about GL, for use around code that changes it on its own. The raised
// serial makes each program send its per-frame uniforms again at its next Use, 0 matches no real
// program, and the cleared flag makes ApplyState send everything.
void GlBackend::Forget() {
    ++_uniformSerial;
    _boundProgram = 0;
    _stateKnown = false;
}

void GlBackend::BindScreenTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, _screen.fbo);
    glViewport(0, 0, _screen.width, _screen.height);
}

void GlBackend::BeginFrame(int w, int h) {
    _screenW = w;
    _screenH = h;
    // Read once, so that all passes of the frame agree on the time.
    _time = static_cast<float>(Time::time());
    Forget();
    EnsureTarget(_screen, w, h, true);
    BindScreenTarget();
    glDisable(GL_SCISSOR_TEST);
    // Cleared when first drawn on, unless a camera that clears the whole screen comes first.
    _screenCleared = false;
    // Gathered before the cameras draw: FillOccludedDepth needs the rectangles then, though the UI
    // itself is painted later.
    _ui->CollectOpaqueRects(w, h, _opaqueUi);
}

void GlBackend::FillOccludedDepth(int reach) {
    // Depth 0 where opaque UI will cover the picture, `reach` pixels inside its edge: the scene's
    // fragments there fail the depth test before they are shaded. The picture is the same, as the
    // UI overwrites those pixels whatever they hold.
    bool any = false;
    for (const PixelRect& r : _opaqueUi) {
        // A rectangle from 100 to 300 across and 50 to 150 up, with a reach of 4, fills 192 by 92
        // pixels from (104, 54). The margin leaves the scene drawn that far under the edge of the
        // UI. A rectangle that shrinks to nothing is skipped.
        const int x0 = r.x0 + reach, y0 = r.y0 + reach, x1 = r.x1 - reach, y1 = r.y1 - reach;
        if (x1 <= x0 || y1 <= y0) continue;
        if (!any) {
            glEnable(GL_SCISSOR_TEST);
            glDepthMask(GL_TRUE);
            glClearDepth(0.0);
            any = true;
        }
        glScissor(x0, y0, x1 - x0, y1 - y0);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (!any) return;
    // Later depth clears count on the value 1. The depth mask was switched on without ApplyState
    // knowing, hence the reset of _stateKnown.
    glClearDepth(1.0);
    glDisable(GL_SCISSOR_TEST);
    _stateKnown = false;
}

// Clears at most once a frame, so it can be called wherever the screen is about to be used: a
// camera with an image of its own, the overlay and EndFrame all ask, and the first one does the
// work.
void GlBackend::ClearScreen() {
    if (_screenCleared) return;
    glBindFramebuffer(GL_FRAMEBUFFER, _screen.fbo);
    glViewport(0, 0, _screen.width, _screen.height);
    glClearColor(0.05f, 0.06f, 0.05f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    _screenCleared = true;
}

// The frame is kept by pointer until EndCamera, so the caller must keep it alive that long. Forget
// makes programs take up this camera's matrix, light and target size instead of the last camera's.
void GlBackend::BeginCamera(const CameraFrame& frame) {
    _frame = &frame;
    _viewProj = frame.projection * frame.view;
    Forget();
    // A camera that covers the screen and clears it draws straight into the screen target (which
    // has a depth buffer for it): no image of its own to copy over afterwards.
    const CameraClearFlags clear = frame.camera->clearFlags;
    const bool whole =
        frame.x == 0 && frame.y == 0 && frame.width == _screen.width && frame.height == _screen.height;
    if (whole && (clear == CameraClearFlags::Skybox || clear == CameraClearFlags::SolidColor)) {
        _cam = &_screen;
        _screenCleared = true;  // by the camera's own clear below
    } else {
        // Must come before the copy further down, which may read the screen target, and before
        // EndCamera copies this camera's rectangle onto it.
        ClearScreen();
        EnsureTarget(_camera, frame.width, frame.height, true);
        _cam = &_camera;
    }
    _targetW = _cam->width;
    _targetH = _cam->height;
    Camera& cam = *frame.camera;
    if (cam.clearFlags == CameraClearFlags::Depth || cam.clearFlags == CameraClearFlags::Nothing) {
        // Draw over what the earlier cameras left.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _screen.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _cam->fbo);
        // From the camera's rectangle on the screen to the whole of its own target, pixel for
        // pixel. Only colour is copied, not depth.
        glBlitFramebuffer(frame.x, frame.y, frame.x + frame.width, frame.y + frame.height, 0, 0, _cam->width,
                          _cam->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _cam->fbo);
    glViewport(0, 0, _cam->width, _cam->height);
    // glClear obeys the depth mask, and the last program drawn may have left it off.
    glDepthMask(GL_TRUE);
    GLbitfield mask = 0;
    if (cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor) {
        Color c = cam.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (cam.clearFlags != CameraClearFlags::Nothing) mask |= GL_DEPTH_BUFFER_BIT;
    if (mask) glClear(mask);
    // Must follow the clear, which would wipe the filled depth. It is limited to drawing straight
    // into the screen target, where the UI's rectangles and the camera use the same pixels.
    if (_cam == &_screen) FillOccludedDepth(frame.featureReach);
}

// The painter's world pass goes over the camera's other draws and before the copy to the screen.
// It may change GL state on its own, so caching is off while it runs, and Forget on both sides
// keeps either from relying on state the other left.
void GlBackend::EndCamera(const CameraFrame& frame) {
    Forget();
    _cacheOff = true;
    _ui->DrawWorld(frame.projection * frame.view, frame.camera->cullingMask, _cam->fbo, _cam->width,
                   _cam->height);
    _cacheOff = false;
    Forget();
    if (_cam != &_screen) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _cam->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _screen.fbo);
        glBlitFramebuffer(0, 0, _cam->width, _cam->height, frame.x, frame.y, frame.x + frame.width,
                          frame.y + frame.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    _frame = nullptr;
}

// Returns the GL copy of a mesh and notes its use for EvictUnused. Data is sent only when there is
// no copy yet or the mesh's version has changed. No vertex array is bound after a new upload.
GlBackend::GpuMesh& GlBackend::Upload(const Mesh& mesh) {
    GpuMesh& g = _meshes[&mesh];
    g.lastUsed = _frameIndex;
    if (g.vao && g.version == mesh.version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * kFloatsPerVertex);
    g.hasColors = !mesh.colors.empty();
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vector3 p = mesh.vertices[i];
        // Lists shorter than the vertex list are filled up with defaults: a normal pointing up, uv
        // at the origin, white. Whether the mesh counts as coloured depends only on the colour
        // list not being empty.
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3{0, 1, 0};
        Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{0, 0};
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    std::vector<uint32_t> indices;
    g.ranges.clear();
    for (const auto& sm : mesh.subMeshes) {
        // Submeshes lie end to end in one index buffer: two of 6 and 12 indices give the ranges
        // (0, 6) and (6, 12), counted in indices, not bytes.
        g.ranges.emplace_back(indices.size(), sm.size());
        indices.insert(indices.end(), sm.begin(), sm.end());
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // Bound while the vertex array is, because that array stores the element buffer binding;
    // drawing later needs just the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    SetupVertexLayout();
    glBindVertexArray(0);
    g.version = mesh.version();
    return g;
}

// Null stands for the white texture, which leaves a colour multiplied by it unchanged. When the
// version changes, the pixels are sent again under the same GL name, and filter and wrap modes are
// set anew.
GLuint GlBackend::TextureOf(const Texture2D* tex) {
    if (!tex) tex = Texture2D::white().get();
    GpuTexture& g = _textures[tex];
    g.lastUsed = _frameIndex;
    if (g.id && g.version == tex->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex->pixels().data());
    bool linear = tex->filterMode != FilterMode::Point;
    // Trilinear builds mipmaps and uses them when the picture shrinks, Point takes the nearest
    // texel both ways, and other modes blend texels of the full-size image.
    bool mips = tex->filterMode == FilterMode::Trilinear;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mips ? GL_LINEAR_MIPMAP_LINEAR : (linear ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    GLint wrap = tex->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = tex->version();
    return g.id;
}

const GlBackend::TempTexture* GlBackend::FindTemp(int nameId) const {
    for (const auto& [id, t] : _temps)
        if (id == nameId) return &t;
    return nullptr;
}

// Targets published by a command buffer win over temporaries held under the same name. 0 means
// that neither has one, and ApplyUniforms then looks further.
GLuint GlBackend::TempTextureFor(int nameId) const {
    for (const auto& [id, tex] : _globalTargets)
        if (id == nameId) return tex;
    const TempTexture* t = FindTemp(nameId);
    return t ? t->tex : 0;
}

void GlBackend::ApplyState(const Program& prog) {
    // The depth function is not among the remembered values, so code that changes it has to put
    // GL_LEQUAL back afterwards, as DrawBatch does.
    if (_stateKnown && !_cacheOff && _boundBlend == prog.blend && _boundDepthTest == prog.depthTest &&
        _boundZwrite == prog.zwrite && _boundCull == prog.cull)
        return;
    _stateKnown = true;
    _boundBlend = prog.blend;
    _boundDepthTest = prog.depthTest;
    _boundZwrite = prog.zwrite;
    _boundCull = prog.cull;
    if (prog.blend == Blend::Off) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha blending gives the alpha channel a source factor of one, so coverage builds up:
        // 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5. The
        // other mode adds the source, scaled by its alpha, to what is there.
        if (prog.blend == Blend::Alpha)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    if (prog.depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(prog.zwrite ? GL_TRUE : GL_FALSE);
    if (prog.cull) {
        // Our meshes are wound clockwise seen from the front (left-handed space).
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void GlBackend::SetMirrored(bool mirrored) {
    // A transform that mirrors turns the winding round.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
}

// Looks each value up in the draw's own properties, then in the material, then in the shader
// globals, so the most specific one wins. The program must already be current, as Use leaves it.
// Single values found nowhere are sent as a default, because a uniform otherwise keeps what an
// earlier draw gave it.
void GlBackend::ApplyUniforms(const Program& prog, const Material* material, const ShaderProperties* props) {
    const ShaderProperties* mat = material ? &material->properties() : nullptr;
    int unit = 0;
    static const int kColor = Shader::PropertyToID("_Color");
    for (const UniformInfo& u : prog.uniforms) {
        int id = u.propertyId;
        switch (u.type) {
            case GL_FLOAT: {
                // Arrays are sent up to the shorter length: a uniform of 8 given 5 values gets
                // elements 0 to 4, and the others stay as they were. If no array is found, the
                // uniform is not touched.
                if (u.size > 1) {
                    const std::vector<float>* arr = props ? props->FloatArray(id) : nullptr;
                    if (!arr && mat) arr = mat->FloatArray(id);
                    if (!arr) arr = Shader::GetGlobalFloatArray(id);
                    if (arr)
                        glUniform1fv(u.location, std::min<GLint>(u.size, static_cast<GLint>(arr->size())),
                                     arr->data());
                    break;
                }
                std::optional<float> v = props ? props->Float(id) : std::nullopt;
                if (!v && mat) v = mat->Float(id);
                if (!v) v = Shader::GetGlobalFloat(id);
                glUniform1f(u.location, v.value_or(0.0f));
                break;
            }
            case GL_FLOAT_VEC2:
            case GL_FLOAT_VEC3:
            case GL_FLOAT_VEC4: {
                std::optional<Vector4> v = props ? props->Vector(id) : std::nullopt;
                if (!v && mat) v = mat->Vector(id);
                if (!v) v = Shader::GetGlobalVector(id);
                // An unset _Color is white, so multiplying by it changes nothing; other vectors
                // fall back to zero.
                Vector4 x = v.value_or(id == kColor ? Vector4{1, 1, 1, 1} : Vector4{0, 0, 0, 0});
                if (u.type == GL_FLOAT_VEC4)
                    glUniform4f(u.location, x.x, x.y, x.z, x.w);
                else if (u.type == GL_FLOAT_VEC3)
                    glUniform3f(u.location, x.x, x.y, x.z);
                else
                    glUniform2f(u.location, x.x, x.y);
                break;
            }
            case GL_SAMPLER_2D: {
                GLuint texId = 0;
                std::shared_ptr<Texture2D> t = props ? props->Texture(id) : nullptr;
                if (!t && mat) t = mat->Texture(id);
                if (t) texId = TextureOf(t.get());
                // A command buffer's targets come after the draw's and the material's own textures
                // but before global ones; white is the last resort, so the sampler gets a texture
                // in any case.
                if (!texId) texId = TempTextureFor(id);
                if (!texId && Shader::HasGlobalTexture(id))
                    texId = TextureOf(Shader::GetGlobalTexture(id).get());
                if (!texId) texId = TextureOf(nullptr);
                glActiveTexture(GL_TEXTURE0 + unit);
                glBindTexture(GL_TEXTURE_2D, texId);
                glUniform1i(u.location, unit);
                ++unit;
                break;
            }
            default:
                break;
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

// Has to stay in step with ApplyUniforms, as Use picks the program by this answer before the
// textures are looked up.
bool GlBackend::BindsTexture(int id, const Material* material, const ShaderProperties* props) const {
    // Where ApplyUniforms looks, in its order.
    return (props && props->Texture(id)) || (material && material->properties().Texture(id)) ||
           TempTextureFor(id) != 0 || Shader::HasGlobalTexture(id);
}

// Readies a material's pass for drawing. Null means there is no material, shader or program for
// the pass, and callers then skip the draw.
const Program* GlBackend::Use(const Material* material, int pass, const ShaderProperties* props) {
    static const int kMainTex = Shader::PropertyToID("_MainTex");
    if (!material || !material->shader()) return nullptr;
    const Program* prog = _programs.Get(*material->shader(), pass);
    if (!prog) return nullptr;
    // Draws for which no main texture would be found take the program's variant, if it has one;
    // from here on that is the program bound and returned.
    if (prog->withoutMainTex && !BindsTexture(kMainTex, material, props)) prog = prog->withoutMainTex.get();
    if (_cacheOff || prog->id != _boundProgram) {
        glUseProgram(prog->id);
        _boundProgram = prog->id;
    }
    ApplyState(*prog);
    // Uniforms stay with their program, so these are sent once per serial: a program used for 200
    // draws in a row under one camera and target gets them at the first. Changes of frame, camera
    // or target raise the serial.
    if (!_cacheOff && prog->frameUniformsSerial == _uniformSerial) return prog;
    prog->frameUniformsSerial = _uniformSerial;
    if (prog->uViewProj >= 0) glUniformMatrix4fv(prog->uViewProj, 1, GL_FALSE, &_viewProj[0][0]);
    if (_frame) {
        Vector3 d = glm::normalize(_frame->lightDirection);
        if (prog->uLightDir >= 0) glUniform3f(prog->uLightDir, d.x, d.y, d.z);
        if (prog->uLightColor >= 0)
            glUniform3f(prog->uLightColor, _frame->lightColor.r, _frame->lightColor.g, _frame->lightColor.b);
        if (prog->uAmbient >= 0)
            glUniform3f(prog->uAmbient, _frame->ambient.r, _frame->ambient.g, _frame->ambient.b);
    }
    if (prog->uTime >= 0) glUniform1f(prog->uTime, _time);
    // The size of one pixel of the current target, not of the screen: 1/960 and 1/540 for a target
    // of 960 by 540.
    if (prog->uTexelSize >= 0)
        glUniform2f(prog->uTexelSize, 1.0f / std::max(1, _targetW), 1.0f / std::max(1, _targetH));
    return prog;
}

void GlBackend::DrawMesh(const Mesh& mesh, int subMesh, const Material* material, int pass,
                         const Matrix4& model, const ShaderProperties* props, Color tint) {
    if (subMesh < 0 || subMesh >= mesh.subMeshCount()) return;
    const Program* prog = Use(material, pass, props);
    if (!prog) return;
    // Upload may bind and unbind vertex arrays, so it has to come before the bind below.
    GpuMesh& g = Upload(mesh);
    ApplyUniforms(*prog, material, props);
    if (prog->uModel >= 0) glUniformMatrix4fv(prog->uModel, 1, GL_FALSE, &model[0][0]);
    // A negative determinant means a mirror: scale (-1, 1, 1) gives -1, while (-1, -1, 1) gives 1
    // and is only a half turn. Winding matters just for culling, so it is set only then.
    if (prog->cull) SetMirrored(glm::determinant(glm::mat3(model)) < 0);
    glBindVertexArray(g.vao);
    if (!g.hasColors) {
        // No vertex colours: the whole mesh takes the tint.
        glDisableVertexAttribArray(3);
        glVertexAttrib4f(3, tint.r, tint.g, tint.b, tint.a);
    }
    auto [first, count] = g.ranges[subMesh];
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * sizeof(uint32_t)));
    // The enable flag is stored in the vertex array, so it is put back to match what
    // SetupVertexLayout recorded.
    if (!g.hasColors) glEnableVertexAttribArray(3);
    glBindVertexArray(0);
}

void GlBackend::DrawItems(const std::vector<DrawItem>& items, const CameraFrame&) {
    static const int kMainTex = Shader::PropertyToID("_MainTex");
    // Splits the work: what the merged batches do not take comes back in _unbatched and is drawn
    // one by one.
    _batching.Plan(items, _unbatched);
    for (const DrawItem* item : _unbatched) {
        if (!item->mesh) continue;
        const ShaderProperties* props = nullptr;
        // An item's own texture overrides the material's through one property set that is cleared
        // and used again, so none is built per item.
        if (item->mainTexture) {
            _itemProps.Clear();
            _itemProps.SetTexture(kMainTex, item->mainTexture);
            props = &_itemProps;
        }
        DrawMesh(*item->mesh, item->subMesh, item->material, 0, item->model, props, item->tint);
    }
    // The static town after the rest, which mostly stands in front of it; backwards, as each batch
    // holds its triangles, with a strict depth test (the same picture, fewer pixels shaded).
    const auto& batches = _batching.batches();
    for (size_t i = batches.size(); i-- > 0;)
        if (!batches[i].ranges.empty()) DrawBatch(i);
}

// The index ties a batch to its buffers, so the list is grown first, before a reference into it is
// taken. Vertices and indices are sent only when the batch's version changes; a change in the
// ranges to draw costs no upload.
void GlBackend::DrawBatch(size_t index) {
    const StaticBatching::Batch& batch = _batching.batches()[index];
    if (_batchBuffers.size() <= index) _batchBuffers.resize(index + 1);
    GpuBatch& g = _batchBuffers[index];
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    glBindVertexArray(g.vao);
    if (g.version != batch.version) {
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(float)),
                     batch.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(batch.indices.size() * sizeof(uint32_t)), batch.indices.data(),
                     GL_STATIC_DRAW);
        SetupVertexLayout();
        g.version = batch.version;
    }
    const Program* prog = Use(batch.material, 0);
    if (!prog) {
        glBindVertexArray(0);
        return;
    }
    ApplyUniforms(*prog, batch.material, nullptr);
    // Merged vertices are already in world space, so no model matrix is left to apply.
    const Matrix4 identity(1);
    if (prog->uModel >= 0) glUniformMatrix4fv(prog->uModel, 1, GL_FALSE, &identity[0][0]);
    _batchCounts.clear();
    _batchOffsets.clear();
    // Each range becomes one entry of a single multi-draw call: a first index of 300 with 36
    // indices gives count 36 and byte offset 1200.
    for (const auto& [first, count] : batch.ranges) {
        _batchCounts.push_back(static_cast<GLsizei>(count));
        _batchOffsets.push_back(reinterpret_cast<const void*>(first * sizeof(uint32_t)));
    }
    if (prog->cull) SetMirrored(false);  // turned round when merged
    if (prog->depthTest) glDepthFunc(GL_LESS);
    glMultiDrawElements(GL_TRIANGLES, _batchCounts.data(), GL_UNSIGNED_INT, _batchOffsets.data(),
                        static_cast<GLsizei>(_batchCounts.size()));
    if (prog->depthTest) glDepthFunc(GL_LEQUAL);
    glBindVertexArray(0);
}

// Builds quads that face the camera on the CPU, with one buffer fill and one draw per system.
// Sorting is between systems only; particles within a system are drawn in list order.
void GlBackend::DrawParticles(const CameraFrame& frame) {
    // The inverse view matrix holds the camera's right and up axes in its first two columns and
    // its position in the fourth.
    Matrix4 camToWorld = glm::inverse(frame.view);
    Vector3 right = glm::normalize(Vector3(camToWorld[0]));
    Vector3 up = glm::normalize(Vector3(camToWorld[1]));
    Vector3 eye = Vector3(camToWorld[3]);
    int mask = frame.camera->cullingMask;
    // The enabled systems' list, not a walk of the scene; blended, so back to front.
    _particleOrder.clear();
    for (ParticleSystem* ps : ParticleSystem::all()) {
        if (ps->particles().empty() || !ps->isActiveAndEnabled()) continue;
        if (!(mask & (1 << ps->gameObject().layer()))) continue;
        _particleOrder.emplace_back(glm::length(ps->transform().position() - eye), ps);
    }
    // Insertion sort, farthest first: distances 3, 9, 5 become 9, 5, 3. The strict comparison
    // leaves systems at equal distance in list order, so the sort itself never swaps them.
    for (size_t i = 1; i < _particleOrder.size(); ++i)
        for (size_t j = i; j > 0 && _particleOrder[j].first > _particleOrder[j - 1].first; --j)
            std::swap(_particleOrder[j], _particleOrder[j - 1]);
    for (const auto& [distance, ps] : _particleOrder) {
        bool local = ps->main.simulationSpace == ParticleSystemSimulationSpace::Local;
        Matrix4 m = ps->transform().localToWorldMatrix();
        _particleVerts.clear();
        for (const Particle& p : ps->particles()) {
            // Local particles are moved by their system's transform here; the others are in world
            // space already. That is why the model matrix sent below is the identity for both.
            Vector3 c = local ? Vector3(m * Vector4(p.position, 1)) : p.position;
            float h = ps->CurrentSize(p) * 0.5f;
            Color col = ps->CurrentColor(p);
            if (h <= 0 || col.a <= 0) continue;
            // The quad's axes turned by the particle's rotation about the view axis.
            float rad = p.rotation * math::kDeg2Rad, cs = std::cos(rad) * h, sn = std::sin(rad) * h;
            // cs and sn already hold the half size, so ax and ay reach from the centre to the
            // edges. At size 2 and a quarter turn cs is 0 and sn is 1, so ax becomes up and ay
            // becomes minus right.
            Vector3 ax = right * cs + up * sn, ay = up * cs - right * sn;
            Vector3 q[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
            Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // Two triangles without an index buffer: 6 vertices of 12 floats, so 72 floats a
            // particle.
            for (int idx : {0, 1, 2, 0, 2, 3})
                _particleVerts.insert(_particleVerts.end(),
                                      {q[idx].x, q[idx].y, q[idx].z, 0, 0, -1, uv[idx].x, uv[idx].y, col.r,
                                       col.g, col.b, col.a});
        }
        if (_particleVerts.empty()) continue;
        auto* r = ps->GetComponent<ParticleSystemRenderer>();
        const Material* mat = r && r->sharedMaterial() ? r->sharedMaterial().get() : _particleMaterial.get();
        const Program* prog = Use(mat, 0);
        if (!prog) continue;
        ApplyUniforms(*prog, mat, nullptr);
        Matrix4 identity(1);
        if (prog->uModel >= 0) glUniformMatrix4fv(prog->uModel, 1, GL_FALSE, &identity[0][0]);
        glBindVertexArray(_particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_particleVerts.size() * sizeof(float)),
                     _particleVerts.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_particleVerts.size() / kFloatsPerVertex));
        glBindVertexArray(0);
    }
}

// Points drawing at the camera's image or at a temporary texture, which is attached to the one
// shared _maskFbo. If no temporary is held under the name, the previous target stays bound.
void GlBackend::BindTarget(const Command& c) {
    if (c.color.kind == RenderTargetIdentifier::Kind::CameraColor) {
        glBindFramebuffer(GL_FRAMEBUFFER, _cam->fbo);
        _targetW = _cam->width;
        _targetH = _cam->height;
    } else if (c.color.kind == RenderTargetIdentifier::Kind::Temporary) {
        const TempTexture* t = FindTemp(c.color.nameId);
        if (!t) return;
        glBindFramebuffer(GL_FRAMEBUFFER, _maskFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->tex, 0);
        // Depth is shared only with a temporary of the camera's size, so that it can be tested
        // against the scene. Otherwise 0 detaches what an earlier use left on _maskFbo; without a
        // depth attachment the depth test lets everything through.
        bool depth = c.depth.kind == RenderTargetIdentifier::Kind::CameraDepth && t->width == _cam->width &&
                     t->height == _cam->height;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth ? _cam->depth : 0,
                               0);
        _targetW = t->width;
        _targetH = t->height;
    }
    glViewport(0, 0, _targetW, _targetH);
    ApplyScissor();
    ++_uniformSerial;  // the texel size follows the target
}

// Needed after a change of target as well as of rectangle, because GL takes the scissor in pixels
// of the bound target.
void GlBackend::ApplyScissor() {
    if (!_scissorOn) return;
    const Rect& r = _scissor;
    if (_targetW == _cam->width && _targetH == _cam->height) {
        glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y),
                  static_cast<GLsizei>(std::max(0.0f, r.width)),
                  static_cast<GLsizei>(std::max(0.0f, r.height)));
        return;
    }
    // The rect is in camera pixels; a smaller target gets it scaled, grown by a texel so bilinear
    // reads of the result at full size stay inside what was drawn.
    const float sx = static_cast<float>(_targetW) / std::max(1, _cam->width);
    const float sy = static_cast<float>(_targetH) / std::max(1, _cam->height);
    // For a camera of 1920 by 1080, a target of 960 by 540 and a rectangle of 200 by 100 at (101,
    // 51), the left, bottom, right and top edges scale to 50.5, 25.5, 150.5 and 75.5, and end up
    // as 49, 24, 152 and 77: a scissor of 103 by 53.
    const int x0 = std::max(0, static_cast<int>(std::floor(r.x * sx)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(r.y * sy)) - 1);
    const int x1 = std::min(_targetW, static_cast<int>(std::ceil((r.x + std::max(0.0f, r.width)) * sx)) + 1);
    const int y1 = std::min(_targetH, static_cast<int>(std::ceil((r.y + std::max(0.0f, r.height)) * sy)) + 1);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// Plays the commands in order; it works on the target BeginCamera chose, so it belongs between
// BeginCamera and EndCamera. Targets, scissor and published textures carry over from one command
// to the next, and the end of the function puts the camera's target back.
void GlBackend::Execute(const CommandBuffer& cmd) {
    Matrix4 savedVp = _viewProj;
    for (const Command& c : cmd.commands()) {
        ApplyGlobalCommands(cmd, c);
        switch (c.type) {
            case CommandType::GetTemporaryRT: {
                // -n: the camera target's size divided by n, rounded up.
                auto size = [](int asked, int camera) {
                    // For -2 and a camera width of 1081, (1081 + 2 - 1) / 2 gives 541. Positive
                    // sizes are used as they are; 0 and -1 both give the camera's size.
                    return asked > 0 ? asked : asked < -1 ? (camera - asked - 1) / -asked : camera;
                };
                int w = size(c.descriptor.width, _cam->width);
                int h = size(c.descriptor.height, _cam->height);
                TempTexture t;
                // A released texture of the same size is taken with its old contents, so a pass
                // that needs an empty one has to clear it.
                auto reuse = std::find_if(_freeTemps.begin(), _freeTemps.end(), [&](const TempTexture& f) {
                    return f.width == w && f.height == h;
                });
                if (reuse != _freeTemps.end()) {
                    t = *reuse;
                    _freeTemps.erase(reuse);
                } else {
                    glGenTextures(1, &t.tex);
                    glBindTexture(GL_TEXTURE_2D, t.tex);
                    // Two channels of 8 bits: red and green are stored, while blue reads back as 0
                    // and alpha as 1.
                    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, w, h, 0, GL_RG, GL_UNSIGNED_BYTE, nullptr);
                    GLint f = c.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                    t.width = w;
                    t.height = h;
                }
                auto held = std::find_if(_temps.begin(), _temps.end(),
                                         [&](const auto& e) { return e.first == c.nameId; });
                if (held == _temps.end()) {
                    _temps.emplace_back(c.nameId, t);
                } else {
                    _freeTemps.push_back(held->second);  // taken again without a release: keep it for reuse
                    held->second = t;
                }
                break;
            }
            case CommandType::ReleaseTemporaryRT: {
                auto it = std::find_if(_temps.begin(), _temps.end(),
                                       [&](const auto& e) { return e.first == c.nameId; });
                if (it != _temps.end()) {
                    // Kept for the next request instead of deleted, so passes that ask for the
                    // same size every frame allocate nothing new.
                    _freeTemps.push_back(it->second);
                    _temps.erase(it);
                }
                break;
            }
            case CommandType::SetRenderTarget:
                BindTarget(c);
                break;
            case CommandType::ClearRenderTarget: {
                GLbitfield mask = 0;
                if (c.clearColorBuffer) {
                    glClearColor(c.clearColor.r, c.clearColor.g, c.clearColor.b, c.clearColor.a);
                    mask |= GL_COLOR_BUFFER_BIT;
                }
                if (c.clearDepth) {
                    // Without this the clear would skip depth whenever the last program had depth
                    // writes off. ApplyState has to hear of the change, or it might leave the mask
                    // on for a program that wants it off.
                    glDepthMask(GL_TRUE);
                    _stateKnown = false;
                    mask |= GL_DEPTH_BUFFER_BIT;
                }
                if (mask) glClear(mask);
                break;
            }
            case CommandType::SetGlobalTextureFromTarget: {
                GLuint tex = c.color.kind == RenderTargetIdentifier::Kind::CameraColor ? _cam->color
                             : c.color.kind == RenderTargetIdentifier::Kind::Temporary
                                 ? TempTextureFor(c.color.nameId)
                                 : 0;
                // A texture can't be sampled while it is the target; the camera image is read from a copy.
                auto it = std::find_if(_globalTargets.begin(), _globalTargets.end(),
                                       [&](const auto& e) { return e.first == c.nameId; });
                // One entry per name, the latest winning. TempTextureFor reads this list before
                // the held temporaries.
                if (it == _globalTargets.end())
                    _globalTargets.emplace_back(c.nameId, tex);
                else
                    it->second = tex;
                break;
            }
            // The renderer's placement is read when the command is played, not when it was
            // recorded.
            case CommandType::DrawRenderer:
                if (c.renderer && c.renderer->mesh())
                    DrawMesh(*c.renderer->mesh(), c.subMesh, c.material, c.pass,
                             c.renderer->transform().localToWorldMatrix(), nullptr, Color::White());
                break;
            case CommandType::DrawMesh:
                if (c.mesh) {
                    // With an identity view-projection the command's own matrix takes the mesh
                    // straight to clip space, so a mesh covering the screen needs no camera. The
                    // saved matrix goes back for the draws that follow.
                    SetViewProjection(Matrix4(1));
                    DrawMesh(*c.mesh, c.subMesh, c.material, c.pass, c.matrix, cmd.PropsOf(c),
                             Color::White());
                    SetViewProjection(savedVp);
                }
                break;
            case CommandType::EnableScissorRect:
                _scissorOn = true;
                _scissor = c.rect;
                glEnable(GL_SCISSOR_TEST);
                ApplyScissor();
                break;
            case CommandType::DisableScissorRect:
                _scissorOn = false;
                glDisable(GL_SCISSOR_TEST);
                break;
            case CommandType::DrawProcedural: {
                const Program* prog = Use(c.material, c.pass, cmd.PropsOf(c));
                if (!prog) break;
                ApplyUniforms(*prog, c.material, cmd.PropsOf(c));
                if (prog->uModel >= 0) glUniformMatrix4fv(prog->uModel, 1, GL_FALSE, &c.matrix[0][0]);
                // No vertex buffers are read, the shader makes its vertices itself; a core profile
                // still wants a vertex array bound, hence the empty one.
                glBindVertexArray(_emptyVao);
                glDrawArrays(GL_TRIANGLES, 0, c.vertexCount);
                glBindVertexArray(0);
                break;
            }
            default:
                break;
        }
    }
    // Published targets and the scissor last for one command buffer. Temporaries are not dropped
    // here; they stay held until a release command.
    _globalTargets.clear();
    _scissorOn = false;
    glDisable(GL_SCISSOR_TEST);
    // Passes leave the camera target bound for what follows.
    glBindFramebuffer(GL_FRAMEBUFFER, _cam->fbo);
    glViewport(0, 0, _cam->width, _cam->height);
    _targetW = _cam->width;
    _targetH = _cam->height;
    ++_uniformSerial;
}

void GlBackend::DrawOverlay(int w, int h) {
    // Does nothing if something was drawn on the screen already; otherwise the UI gets a plain
    // background.
    ClearScreen();
    BindScreenTarget();
    Forget();
    _cacheOff = true;
    _ui->Draw(w, h);
    _cacheOff = false;
    Forget();
}

// Copies colour to frame buffer 0, the window, pixel for pixel, as BeginFrame gave the screen
// target the same size. The clear covers a frame in which nothing was drawn.
void GlBackend::EndFrame() {
    ClearScreen();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, _screenW, _screenH);
    glBlitFramebuffer(0, 0, _screen.width, _screen.height, 0, 0, _screenW, _screenH, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (++_frameIndex % kEvictEveryFrames == 0) EvictUnused();
}

// Drops GL copies last used more than 600 frames ago: at index 1200 one used at 599 goes and one
// used at 600 stays. As this runs once in 600 frames, a copy can outlive its last use by up to
// twice that. The assets themselves are untouched, and Upload or TextureOf makes a new copy when
// one is needed again.
void GlBackend::EvictUnused() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.lastUsed + kEvictEveryFrames >= _frameIndex) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        it = _meshes.erase(it);
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.lastUsed + kEvictEveryFrames >= _frameIndex) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = _textures.erase(it);
    }
}

// Reads the screen target as tightly packed RGB, bottom row first, as GL stores it. Gives false,
// leaving the outputs alone, while no BeginFrame has made the target yet. glReadPixels waits for
// the GPU to finish, so this is slow for use in every frame.
bool GlBackend::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgb) {
    if (!_screen.fbo) return false;
    width = _screen.width;
    height = _screen.height;
    rgb.resize(static_cast<size_t>(width) * height * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _screen.fbo);
    // Rows of 3 bytes a pixel need not end on a multiple of 4: 101 pixels take 303 bytes, which
    // the default packing would pad to 304, running past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

namespace {
// Registered at start-up: the render system makes this backend when it gets a window.
const bool kFactory = [] {
    RenderSystem::SetBackendFactory([](void* window) -> std::unique_ptr<IRenderBackend> {
        // GL entry points are null until they have been loaded, so this turns down a call made
        // without a window or before loading, and the caller gets no backend.
        if (!window || !glGenFramebuffers) return nullptr;
        return std::make_unique<GlBackend>();
    });
    return true;
}();
}  // namespace

}  // namespace engine::gl
