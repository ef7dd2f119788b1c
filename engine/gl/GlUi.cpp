#include "engine/gl/GlUi.h"

#include <algorithm>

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

UiPainter::UiPainter(GlBackend& backend) : backend_(backend) {
    material_ = std::make_shared<Material>(Shader::Find("UI"));
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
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
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

const std::shared_ptr<Texture2D>& UiPainter::TextureFor(const std::shared_ptr<Sprite>& sprite) {
    static const std::shared_ptr<Texture2D> none;
    if (!sprite || sprite->texture.empty()) return none;
    SpriteTexture& entry = spriteTextures_[sprite.get()];
    // The same address may be a new sprite once the old one is gone.
    if (entry.sprite.lock() != sprite) {
        entry.sprite = sprite;
        std::string error;
        entry.texture = Resources::TryLoad<Texture2D>(sprite->texture, &error);
        if (!entry.texture && missingTextures_.insert(sprite->texture).second)
            Log::Warning("UI: sprite '" + sprite->texture + "' has no texture" +
                         (error.empty() ? "" : ": " + error));
    }
    return entry.texture;
}

void UiPainter::Draw(int w, int h) {
    if (!material_->shader()) return;
    viewProj_ = glm::orthoRH_NO(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
    world_ = false;
    backend_.BindScreenTarget();
    Canvas::SurfacesInDrawOrder(false, surfaces_);
    for (Canvas* c : surfaces_) DrawSurface(*c);
    Flush();
}

void UiPainter::DrawWorld(const Matrix4& viewProjection, int cullingMask, GLuint framebuffer, int width,
                          int height) {
    if (!material_->shader()) return;
    Canvas::SurfacesInDrawOrder(true, surfaces_);
    if (surfaces_.empty()) return;
    viewProj_ = viewProjection;
    world_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    for (Canvas* c : surfaces_)
        if (cullingMask & (1 << c->gameObject().layer())) DrawSurface(*c);
    Flush();
    world_ = false;
}

void UiPainter::DrawSurface(Canvas& canvas) {
    auto* scaler = canvas.rootCanvas()->GetComponent<CanvasScaler>();
    referencePpu_ = scaler && scaler->referencePixelsPerUnit > 0 ? scaler->referencePixelsPerUnit : 100;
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
    if (tex != texture_) Flush();
    texture_ = tex;
}

void UiPainter::Vertex(Vector3 p, Vector2 uv, Color c) {
    verts_.insert(verts_.end(), {p.x, p.y, world_ ? p.z : 0.0f, 0, 0, -1, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

void UiPainter::Emit(const Matrix4& m, const UiVertex* begin, const UiVertex* end, const Texture2D* tex) {
    Use(tex);
    for (const UiVertex* v = begin; v != end; ++v)
        Vertex(Vector3(m * Vector4(v->position, 1)), v->uv, v->color);
}

void UiPainter::Flush() {
    if (verts_.empty()) return;
    const Program* prog = backend_.programs().Get(*material_->shader(), 0);
    if (prog) {
        glUseProgram(prog->id);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (world_) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        if (prog->uViewProj >= 0) glUniformMatrix4fv(prog->uViewProj, 1, GL_FALSE, &viewProj_[0][0]);
        for (const UniformInfo& u : prog->uniforms)
            if (u.type == GL_SAMPLER_2D) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, backend_.TextureOf(texture_));
                glUniform1i(u.location, 0);
            }
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(float)), verts_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size() / kFloatsPerVertex));
        glBindVertexArray(0);
    }
    verts_.clear();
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
    scratch_.clear();
    BuildImageMesh(image, r, texSize, referencePpu_, col, scratch_);
    if (scratch_.empty()) return;
    if (auto* g = image.GetComponent<UIGradient>(); g && g->enabled())
        ApplyGradient(*g, r, scratch_.data(), scratch_.data() + scratch_.size());
    Emit(rt->localToWorldMatrix(), scratch_.data(), scratch_.data() + scratch_.size(), tex.get());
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
