#include "engine/gl/GlUi.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/gl/GlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiMesh.h"

namespace engine::gl {

namespace {
constexpr int kFloatsPerVertex = 12;
}  // namespace

UiPainter::UiPainter(GlBackend& backend) : _backend(backend) {
    _material = std::make_shared<Material>(Shader::Find("UI"));
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);
}

UiPainter::~UiPainter() {
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_vbo);
}

const std::shared_ptr<Texture2D>& UiPainter::TextureFor(const std::shared_ptr<Sprite>& sprite) {
    static const std::shared_ptr<Texture2D> none;
    if (!sprite || sprite->texture.empty()) return none;
    SpriteTexture& entry = _spriteTextures[sprite.get()];
    // The same address may be a new sprite once the old one is gone.
    if (entry.sprite.lock() != sprite) {
        entry.sprite = sprite;
        std::string error;
        entry.texture = Resources::TryLoad<Texture2D>(sprite->texture, &error);
        if (!entry.texture && _missingTextures.insert(sprite->texture).second)
            Log::Warning("UI: sprite '" + sprite->texture + "' has no texture" +
                         (error.empty() ? "" : ": " + error));
    }
    return entry.texture;
}

void UiPainter::Draw(int w, int h) {
    if (!_material->shader()) return;
    _viewProj = glm::orthoRH_NO(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
    _world = false;
    _backend.BindScreenTarget();
    Canvas::SurfacesInDrawOrder(false, _surfaces);
    for (Canvas* c : _surfaces) DrawSurface(*c);
    Flush();
}

void UiPainter::CollectOpaqueRects(int w, int h, std::vector<PixelRect>& out) {
    out.clear();
    if (!_material->shader()) return;
    _opaqueOut = &out;
    _screenW = w;
    _screenH = h;
    Canvas::SurfacesInDrawOrder(false, _surfaces);
    for (Canvas* c : _surfaces) {
        auto* scaler = c->rootCanvas()->GetComponent<CanvasScaler>();
        _referencePpu = scaler && scaler->referencePixelsPerUnit > 0 ? scaler->referencePixelsPerUnit : 100;
        CollectIn(c->gameObject(), true);
    }
    _opaqueOut = nullptr;
}

void UiPainter::CollectIn(GameObject& go, bool surfaceRoot) {
    // The same objects Walk draws.
    if (!go.activeInHierarchy()) return;
    if (!surfaceRoot)
        if (auto* c = go.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) return;
    for (const auto& comp : go.components()) {
        if (!comp->enabled() || comp->engineState().destroyQueued) continue;
        if (auto* image = dynamic_cast<Image*>(comp.get())) OpaqueQuads(*image);
    }
    for (Transform* child : go.transform().children()) CollectIn(child->gameObject(), false);
}

void UiPainter::OpaqueQuads(Image& image) {
    RectTransform* rt = image.rectTransform();
    if (!rt || image.effectiveAlpha() != 1.0f) return;
    Color col = image.color;
    col.a = 1.0f;
    const std::shared_ptr<Texture2D>& tex = TextureFor(image.sprite);
    // Mipmaps average texels from further away than the quad's own.
    const Texture2D* sampled = tex ? tex.get() : Texture2D::white().get();
    if (sampled->filterMode == FilterMode::Trilinear) return;
    Vector2 texSize = tex ? Vector2(tex->width(), tex->height()) : Vector2(0, 0);
    Rect r = rt->rect();
    _scratch.clear();
    BuildImageMesh(image, r, texSize, _referencePpu, col, _scratch);
    if (auto* g = image.GetComponent<UIGradient>(); g && g->enabled())
        ApplyGradient(*g, r, _scratch.data(), _scratch.data() + _scratch.size());
    const Matrix4 m = rt->localToWorldMatrix();
    // Quads come as two triangles, six vertices.
    for (size_t q = 0; q + 6 <= _scratch.size(); q += 6) {
        Vector2 p[6], uv[6];
        bool opaque = true;
        for (int k = 0; k < 6; ++k) {
            const UiVertex& v = _scratch[q + static_cast<size_t>(k)];
            const Vector4 s = m * Vector4(v.position, 1);
            p[k] = {s.x, s.y};
            uv[k] = v.uv;
            opaque = opaque && v.color.a == 1.0f;
        }
        if (!opaque) continue;
        Vector2 lo = p[0], hi = p[0], uvLo = uv[0], uvHi = uv[0];
        for (int k = 1; k < 6; ++k) {
            lo = glm::min(lo, p[k]);
            hi = glm::max(hi, p[k]);
            uvLo = glm::min(uvLo, uv[k]);
            uvHi = glm::max(uvHi, uv[k]);
        }
        // Square to the screen and the whole rectangle covered: every vertex on a corner, and the
        // corner each triangle leaves out is one the other holds, opposite the other's.
        int corners[2] = {0, 0};
        for (int k = 0; k < 6 && opaque; ++k) {
            const bool atX = p[k].x == lo.x || p[k].x == hi.x, atY = p[k].y == lo.y || p[k].y == hi.y;
            opaque = atX && atY;
            corners[k / 3] |= 1 << ((p[k].x == hi.x ? 1 : 0) + (p[k].y == hi.y ? 2 : 0));
        }
        if (!opaque || hi.x - lo.x < 3 || hi.y - lo.y < 3) continue;
        const int missing0 = ~corners[0] & 15, missing1 = ~corners[1] & 15;
        const bool oneEach =
            (missing0 & (missing0 - 1)) == 0 && (missing1 & (missing1 - 1)) == 0 && missing0 && missing1;
        if (!oneEach || !(missing0 & corners[1]) || !(missing1 & corners[0]) ||
            ((missing0 | missing1) != 9 && (missing0 | missing1) != 6))
            continue;
        if (!OpaqueTexels(*sampled, uvLo.x, uvLo.y, uvHi.x, uvHi.y)) continue;
        PixelRect px;
        px.x0 = std::max(0, static_cast<int>(std::ceil(lo.x)) + 1);
        px.y0 = std::max(0, static_cast<int>(std::ceil(lo.y)) + 1);
        px.x1 = std::min(_screenW, static_cast<int>(std::floor(hi.x)) - 1);
        px.y1 = std::min(_screenH, static_cast<int>(std::floor(hi.y)) - 1);
        if (px.x1 > px.x0 && px.y1 > px.y0) _opaqueOut->push_back(px);
    }
}

bool UiPainter::OpaqueTexels(const Texture2D& tex, float u0, float v0, float u1, float v1) {
    const int w = tex.width(), h = tex.height();
    if (w <= 0 || h <= 0 || tex.pixels().size() < static_cast<size_t>(w) * h * 4) return false;
    OpacityTable& t = _opacity[&tex];
    if (t.version != tex.version() || t.width != w || t.height != h) {
        t.version = tex.version();
        t.width = w;
        t.height = h;
        t.sums.assign(static_cast<size_t>(w + 1) * (h + 1), 0);
        const auto& px = tex.pixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t seeThrough = px[(static_cast<size_t>(y) * w + x) * 4 + 3] != 255 ? 1u : 0u;
                const size_t at = static_cast<size_t>(y + 1) * (w + 1) + (x + 1);
                t.sums[at] = seeThrough + t.sums[at - 1] + t.sums[at - (w + 1)] - t.sums[at - (w + 1) - 1];
            }
    }
    // The texels bilinear filtering reads around each end, and one more.
    int x0 = static_cast<int>(std::floor(u0 * w - 0.5f)) - 1,
        x1 = static_cast<int>(std::floor(u1 * w - 0.5f)) + 2;
    int y0 = static_cast<int>(std::floor(v0 * h - 0.5f)) - 1,
        y1 = static_cast<int>(std::floor(v1 * h - 0.5f)) + 2;
    if (tex.wrapMode == TextureWrapMode::Repeat && (x0 < 0 || y0 < 0 || x1 >= w || y1 >= h)) return false;
    // Clamped reads beyond the edge read the edge texel.
    x0 = std::clamp(x0, 0, w - 1);
    x1 = std::clamp(x1, 0, w - 1);
    y0 = std::clamp(y0, 0, h - 1);
    y1 = std::clamp(y1, 0, h - 1);
    auto at = [&](int x, int y) { return t.sums[static_cast<size_t>(y) * (w + 1) + x]; };
    return at(x1 + 1, y1 + 1) - at(x0, y1 + 1) - at(x1 + 1, y0) + at(x0, y0) == 0;
}

void UiPainter::DrawWorld(const Matrix4& viewProjection, int cullingMask, GLuint framebuffer, int width,
                          int height) {
    if (!_material->shader()) return;
    Canvas::SurfacesInDrawOrder(true, _surfaces);
    if (_surfaces.empty()) return;
    _viewProj = viewProjection;
    _world = true;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    for (Canvas* c : _surfaces)
        if (cullingMask & (1 << c->gameObject().layer())) DrawSurface(*c);
    Flush();
    _world = false;
}

void UiPainter::DrawSurface(Canvas& canvas) {
    auto* scaler = canvas.rootCanvas()->GetComponent<CanvasScaler>();
    _referencePpu = scaler && scaler->referencePixelsPerUnit > 0 ? scaler->referencePixelsPerUnit : 100;
    Walk(canvas.gameObject(), true);
}

void UiPainter::Walk(GameObject& go, bool surfaceRoot) {
    if (!go.activeInHierarchy()) return;
    if (!surfaceRoot)
        if (auto* c = go.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting)
            return;  // its own batch
    for (const auto& comp : go.components()) {
        if (!comp->enabled() || comp->engineState().destroyQueued) continue;
        if (auto* image = dynamic_cast<Image*>(comp.get()))
            DrawImage(*image);
        else if (auto* text = dynamic_cast<Text*>(comp.get()))
            DrawText(*text);
    }
    for (Transform* child : go.transform().children()) Walk(child->gameObject(), false);
}

void UiPainter::Use(const Texture2D* tex) {
    if (!tex) tex = Texture2D::white().get();
    if (tex != _texture) Flush();
    _texture = tex;
}

void UiPainter::Vertex(Vector3 p, Vector2 uv, Color c) {
    _verts.insert(_verts.end(), {p.x, p.y, _world ? p.z : 0.0f, 0, 0, -1, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

void UiPainter::Emit(const Matrix4& m, const UiVertex* begin, const UiVertex* end, const Texture2D* tex) {
    Use(tex);
    for (const UiVertex* v = begin; v != end; ++v)
        Vertex(Vector3(m * Vector4(v->position, 1)), v->uv, v->color);
}

void UiPainter::Flush() {
    if (_verts.empty()) return;
    const Program* prog = _backend.programs().Get(*_material->shader(), 0);
    if (prog) {
        glUseProgram(prog->id);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (_world) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        if (prog->uViewProj >= 0) glUniformMatrix4fv(prog->uViewProj, 1, GL_FALSE, &_viewProj[0][0]);
        for (const UniformInfo& u : prog->uniforms)
            if (u.type == GL_SAMPLER_2D) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, _backend.TextureOf(_texture));
                glUniform1i(u.location, 0);
            }
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_verts.size() * sizeof(float)), _verts.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_verts.size() / kFloatsPerVertex));
        glBindVertexArray(0);
    }
    _verts.clear();
}

void UiPainter::DrawImage(Image& image) {
    RectTransform* rt = image.rectTransform();
    if (!rt) return;
    float alpha = image.effectiveAlpha();
    if (alpha <= 0.001f) return;
    Color col = image.color;
    col.a = alpha;
    const std::shared_ptr<Texture2D>& tex = TextureFor(image.sprite);
    Vector2 texSize = tex ? Vector2(tex->width(), tex->height()) : Vector2(0, 0);
    Rect r = rt->rect();
    _scratch.clear();
    BuildImageMesh(image, r, texSize, _referencePpu, col, _scratch);
    if (_scratch.empty()) return;
    if (auto* g = image.GetComponent<UIGradient>(); g && g->enabled())
        ApplyGradient(*g, r, _scratch.data(), _scratch.data() + _scratch.size());
    Emit(rt->localToWorldMatrix(), _scratch.data(), _scratch.data() + _scratch.size(), tex.get());
}

void UiPainter::DrawText(Text& text) {
    RectTransform* rt = text.rectTransform();
    if (!rt || text.text().empty()) return;
    float alpha = text.effectiveAlpha();
    if (alpha <= 0.001f) return;
    Rect r = rt->rect();
    const TextLayout* layout = LayoutText(text, r);
    if (!layout) return;
    Color base = text.color;
    base.a = alpha;
    const UIGradient* gradient = text.GetComponent<UIGradient>();
    if (gradient && !gradient->enabled()) gradient = nullptr;
    Matrix4 m = rt->localToWorldMatrix();
    for (const GlyphQuad& q : layout->quads) {
        Color c = q.tagged ? Color{q.color.r, q.color.g, q.color.b, q.color.a * alpha} : base;
        UiVertex v[6] = {{{q.x0, q.y0, 0}, q.uv0, c}, {{q.x0, q.y1, 0}, {q.uv0.x, q.uv1.y}, c},
                         {{q.x1, q.y1, 0}, q.uv1, c}, {{q.x0, q.y0, 0}, q.uv0, c},
                         {{q.x1, q.y1, 0}, q.uv1, c}, {{q.x1, q.y0, 0}, {q.uv1.x, q.uv0.y}, c}};
        if (gradient) ApplyGradient(*gradient, r, v, v + 6);
        Emit(m, v, v + 6, q.texture);
    }
}

}  // namespace engine::gl
