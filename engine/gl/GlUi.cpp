/*
 * Paints canvases by walking their object trees and gathering the transformed triangles of images
 * and text in one vertex list, which is sent to GL when the texture changes or the walk ends. Draw
 * does this for screen canvases and DrawWorld for those in the scene, sharing the vertex list, the
 * current texture and the view-projection. CollectOpaqueRects makes the same walk without drawing
 * and notes which pixels opaque images will cover. It has to run before Draw in a frame, since
 * Draw uses those rectangles to leave out hidden parts of plain backdrops. Both passes number the
 * images alike, and that number tells what is drawn later.
 */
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
// Position 3, an unbound triple 3, uv 2, colour 4. Vertex, the attribute offsets in the
// constructor and the vertex count in Flush must all agree with it.
constexpr int kFloatsPerVertex = 12;
}  // namespace

// The attribute pointers record the buffer bound at the time, so _vbo is bound before they are
// set; Flush then only refills that same buffer. The stride is 48 bytes, with the uv at byte 24
// and the colour at byte 32.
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

// Loads once per live sprite and remembers the result, even a null one, so a missing texture is
// not looked for on every draw. A new entry holds no sprite yet, fails the lock test and so takes
// the loading path too. Null means that the caller draws in plain colour.
const std::shared_ptr<Texture2D>& UiPainter::TextureFor(const std::shared_ptr<Sprite>& sprite) {
    static const std::shared_ptr<Texture2D> none;
    if (!sprite || sprite->texture.empty()) return none;
    SpriteTexture& entry = _spriteTextures[sprite.get()];
    // The same address may be a new sprite once the old one is gone.
    if (entry.sprite.lock() != sprite) {
        entry.sprite = sprite;
        std::string error;
        entry.texture = Resources::TryLoad<Texture2D>(sprite->texture, &error);
        // The insert succeeds only the first time a name is missing, which limits the warning to
        // one per texture name even when several sprites share it.
        if (!entry.texture && _missingTextures.insert(sprite->texture).second)
            Log::Warning("UI: sprite '" + sprite->texture + "' has no texture" +
                         (error.empty() ? "" : ": " + error));
    }
    return entry.texture;
}

void UiPainter::Draw(int w, int h) {
    if (!_material->shader()) return;
    // One unit is one pixel with the origin at the bottom left: (0, 0) maps to (-1, -1) and (w, h)
    // to (1, 1).
    _viewProj = glm::orthoRH_NO(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
    _world = false;
    // Starts from 0 as CollectOpaqueRects does, so that the image numbers of both walks match.
    _imageIndex = 0;
    _backend.BindScreenTarget();
    Canvas::SurfacesInDrawOrder(false, _surfaces);
    for (Canvas* c : _surfaces) DrawSurface(*c);
    // The last batch has no texture change after it to send it.
    Flush();
}

// Fills out for the caller and keeps a copy in _opaque for the Draw that follows. _opaqueOut
// points at the caller's vector only during the walk. Without a UI shader the result is empty, as
// nothing will be drawn.
void UiPainter::CollectOpaqueRects(int w, int h, std::vector<PixelRect>& out) {
    out.clear();
    if (!_material->shader()) return;
    _opaqueOut = &out;
    _screenW = w;
    _screenH = h;
    _imageIndex = 0;
    Canvas::SurfacesInDrawOrder(false, _surfaces);
    for (Canvas* c : _surfaces) {
        auto* scaler = c->rootCanvas()->GetComponent<CanvasScaler>();
        // Has to match the choice in DrawSurface, or the meshes measured here would differ from
        // those drawn.
        _referencePpu = scaler && scaler->referencePixelsPerUnit > 0 ? scaler->referencePixelsPerUnit : 100;
        CollectIn(c->gameObject(), true);
    }
    _opaqueOut = nullptr;
    _opaque = out;
}

// Must skip and count exactly as Walk does. If one counted an image that the other did not,
// EmitAroundCover would take an earlier image for a later one and cut a hole that nothing fills.
void UiPainter::CollectIn(GameObject& go, bool surfaceRoot) {
    // The same objects Walk draws.
    if (!go.activeInHierarchy()) return;
    // The surface's own canvas is exempt, otherwise one that overrides sorting would skip itself
    // when its turn comes.
    if (!surfaceRoot)
        if (auto* c = go.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) return;
    for (const auto& comp : go.components()) {
        if (!comp->enabled() || comp->engineState().destroyQueued) continue;
        if (auto* image = dynamic_cast<Image*>(comp.get())) {
            OpaqueQuads(*image);
            // Counted even when the image yields no opaque quad.
            ++_imageIndex;
        }
    }
    for (Transform* child : go.transform().children()) CollectIn(child->gameObject(), false);
}

void UiPainter::OpaqueQuads(Image& image) {
    RectTransform* rt = image.rectTransform();
    // Exactly 1 is required: at anything less, what lies behind still shows through.
    if (!rt || image.effectiveAlpha() != 1.0f) return;
    Color col = image.color;
    col.a = 1.0f;
    const std::shared_ptr<Texture2D>& tex = TextureFor(image.sprite);
    // An image without a texture is drawn with the white one, so that is the one tested.
    const Texture2D* sampled = tex ? tex.get() : Texture2D::white().get();
    Vector2 texSize = tex ? Vector2(tex->width(), tex->height()) : Vector2(0, 0);
    Rect r = rt->rect();
    _scratch.clear();
    BuildImageMesh(image, r, texSize, _referencePpu, col, _scratch);
    // Applied before the opacity test, since it rewrites the vertices that the test reads.
    if (auto* g = image.GetComponent<UIGradient>(); g && g->enabled())
        ApplyGradient(*g, r, _scratch.data(), _scratch.data() + _scratch.size());
    const Matrix4 m = rt->localToWorldMatrix();
    // Quads come as two triangles, six vertices.
    for (size_t q = 0; q + 6 <= _scratch.size(); q += 6) {
        Rect screen, uv;
        // OpaqueQuad runs first because it fills in the uv area whose texels are then checked.
        if (!OpaqueQuad(&_scratch[q], m, screen, uv) || !_opacity.Opaque(*sampled, uv)) continue;
        // Whole pixels whose centres lie inside by half a pixel or more.
        PixelRect px;
        // A quad from x = 10.2 to 30.2 gives x0 = 11 + 1 = 12 and x1 = 30 - 1 = 29, that is pixels
        // 12 to 28, as x1 is exclusive. Clamping to the screen comes on top.
        px.x0 = std::max(0, static_cast<int>(std::ceil(screen.x)) + 1);
        px.y0 = std::max(0, static_cast<int>(std::ceil(screen.y)) + 1);
        px.x1 = std::min(_screenW, static_cast<int>(std::floor(screen.x + screen.width)) - 1);
        px.y1 = std::min(_screenH, static_cast<int>(std::floor(screen.y + screen.height)) - 1);
        px.image = _imageIndex;
        // Shrinking can leave nothing: a quad from 10 to 12 gives x0 = x1 = 11 and is dropped.
        if (px.x1 > px.x0 && px.y1 > px.y0) _opaqueOut->push_back(px);
    }
}

// Leaves the bound framebuffer alone when there is no world canvas. The culling mask is tested
// against the layer of the canvas object only, not of its children: layer 5 needs bit 32.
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
    // Must come before _world is reset, because Flush chooses the depth test by it.
    Flush();
    _world = false;
}

void UiPainter::DrawSurface(Canvas& canvas) {
    auto* scaler = canvas.rootCanvas()->GetComponent<CanvasScaler>();
    _referencePpu = scaler && scaler->referencePixelsPerUnit > 0 ? scaler->referencePixelsPerUnit : 100;
    Walk(canvas.gameObject(), true);
}

// Draws an object's own components before its children, so children appear on top of their
// parents; with no depth written, the drawing order alone decides that.
void UiPainter::Walk(GameObject& go, bool surfaceRoot) {
    if (!go.activeInHierarchy()) return;
    if (!surfaceRoot)
        if (auto* c = go.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting)
            return;  // its own batch
    for (const auto& comp : go.components()) {
        if (!comp->enabled() || comp->engineState().destroyQueued) continue;
        if (auto* image = dynamic_cast<Image*>(comp.get())) {
            DrawImage(*image);
            // Counted here rather than in DrawImage, whose early returns would otherwise shift the
            // numbers.
            ++_imageIndex;
        } else if (auto* text = dynamic_cast<Text*>(comp.get()))
            DrawText(*text);
    }
    for (Transform* child : go.transform().children()) Walk(child->gameObject(), false);
}

// Call before adding vertices. What is pending belongs to the old texture, so it is flushed before
// _texture changes. Null becomes the white texture, which lets plain colours use the same shader.
void UiPainter::Use(const Texture2D* tex) {
    if (!tex) tex = Texture2D::white().get();
    if (tex != _texture) Flush();
    _texture = tex;
}

// On screen z is flattened to 0, which keeps tilted or offset elements within the projection's
// depth range of -1 to 1.
void UiPainter::Vertex(Vector3 p, Vector2 uv, Color c) {
    _verts.insert(_verts.end(), {p.x, p.y, _world ? p.z : 0.0f, 0, 0, -1, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

// Transforming on the CPU lets elements with different matrices share one draw call as long as
// their texture is the same.
void UiPainter::Emit(const Matrix4& m, const UiVertex* begin, const UiVertex* end, const Texture2D* tex) {
    Use(tex);
    for (const UiVertex* v = begin; v != end; ++v)
        Vertex(Vector3(m * Vector4(v->position, 1)), v->uv, v->color);
}

// Empties the list even when the program failed to build, so vertices do not pile up. The GL state
// it sets is not restored.
void UiPainter::Flush() {
    if (_verts.empty()) return;
    const Program* prog = _backend.programs().Get(*_material->shader(), 0);
    if (prog) {
        glUseProgram(prog->id);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5
        // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (_world) {
            // World canvases are hidden by nearer scene geometry, but write no depth, so their own
            // layers do not reject each other.
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        if (prog->uViewProj >= 0) glUniformMatrix4fv(prog->uViewProj, 1, GL_FALSE, &_viewProj[0][0]);
        // Each 2D sampler the shader exposes reads the batch's single texture, from unit 0.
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
        // A quad is 72 floats, hence 6 vertices.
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
    // The effective alpha replaces the colour's own rather than multiplying it.
    col.a = alpha;
    const std::shared_ptr<Texture2D>& tex = TextureFor(image.sprite);
    Vector2 texSize = tex ? Vector2(tex->width(), tex->height()) : Vector2(0, 0);
    Rect r = rt->rect();
    _scratch.clear();
    BuildImageMesh(image, r, texSize, _referencePpu, col, _scratch);
    if (_scratch.empty()) return;
    if (auto* g = image.GetComponent<UIGradient>(); g && g->enabled())
        ApplyGradient(*g, r, _scratch.data(), _scratch.data() + _scratch.size());
    const Matrix4 m = rt->localToWorldMatrix();
    // A plain colour in one quad (a backdrop): its pixels under opaque UI drawn later are skipped.
    if (!_world && !tex && _scratch.size() == 6) {
        Rect screen, uv;
        bool plain = SquareQuad(_scratch.data(), m, screen, uv);
        // A gradient makes the corners differ; the strips that replace the quad carry a single
        // colour, so such a quad is drawn whole.
        for (const UiVertex& v : _scratch) plain = plain && v.color == _scratch[0].color;
        if (plain && EmitAroundCover(screen, _scratch.data(), _imageIndex)) return;
    }
    Emit(m, _scratch.data(), _scratch.data() + _scratch.size(), tex.get());
}

// Cuts the largest later opaque rectangle out of the quad and emits the frame around it. Returns
// false with nothing emitted when none fits, and the caller then draws the full quad. For a 100 x
// 100 quad with a cover from (20, 30) to (80, 70), the strips hold 3000 + 3000 + 800 + 800 = 7600
// pixels instead of 10000.
bool UiPainter::EmitAroundCover(const Rect& screen, const UiVertex* six, int image) {
    const PixelRect* best = nullptr;
    long bestArea = 0;
    for (const PixelRect& o : _opaque) {
        // Images up to and including this one lie beneath the quad or are the quad itself, so they
        // hide none of it.
        if (o.image <= image) continue;
        // Only a cover inside the quad: its edges then fall on whole pixels inside it.
        if (static_cast<float>(o.x0) < screen.x || static_cast<float>(o.y0) < screen.y ||
            static_cast<float>(o.x1) > screen.x + screen.width ||
            static_cast<float>(o.y1) > screen.y + screen.height)
            continue;
        const long area = static_cast<long>(o.x1 - o.x0) * (o.y1 - o.y0);
        if (area > bestArea) {
            best = &o;
            bestArea = area;
        }
    }
    if (!best) return false;
    // The strips go straight to Vertex, being in screen pixels already, so the texture has to be
    // chosen here instead of in Emit.
    Use(Texture2D::white().get());
    const Color c = six[0].color;
    const Vector2 uv = six[0].uv;  // one white texel: any uv reads the same
    auto quad = [&](float x0, float y0, float x1, float y1) {
        // A cover that touches an edge of the quad leaves no strip on that side.
        if (x1 <= x0 || y1 <= y0) return;
        for (Vector2 p : {Vector2{x0, y0}, Vector2{x0, y1}, Vector2{x1, y1}, Vector2{x0, y0}, Vector2{x1, y1},
                          Vector2{x1, y0}})
            Vertex({p.x, p.y, 0}, uv, c);
    };
    const float x0 = screen.x, y0 = screen.y, x1 = screen.x + screen.width, y1 = screen.y + screen.height;
    const float hx0 = static_cast<float>(best->x0), hy0 = static_cast<float>(best->y0);
    const float hx1 = static_cast<float>(best->x1), hy1 = static_cast<float>(best->y1);
    // The first two strips take the full width and the side ones only the cover's height, so none
    // overlap; a translucent backdrop would otherwise blend twice there.
    quad(x0, y0, x1, hy0);    // below
    quad(x0, hy1, x1, y1);    // above
    quad(x0, hy0, hx0, hy1);  // left
    quad(hx1, hy0, x1, hy1);  // right
    return true;
}

// Glyphs are emitted as ordinary quads, so text shares batches with whatever uses the same
// texture. It takes no image number, matching CollectIn, which ignores text.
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
        // A tagged glyph keeps its own colour but still fades with the text: a tag alpha of 0.5 at
        // an effective alpha of 0.5 gives 0.25.
        Color c = q.tagged ? Color{q.color.r, q.color.g, q.color.b, q.color.a * alpha} : base;
        UiVertex v[6] = {{{q.x0, q.y0, 0}, q.uv0, c}, {{q.x0, q.y1, 0}, {q.uv0.x, q.uv1.y}, c},
                         {{q.x1, q.y1, 0}, q.uv1, c}, {{q.x0, q.y0, 0}, q.uv0, c},
                         {{q.x1, q.y1, 0}, q.uv1, c}, {{q.x1, q.y0, 0}, {q.uv1.x, q.uv0.y}, c}};
        // The gradient is given the whole text rectangle, so it runs across the text instead of
        // restarting at each glyph.
        if (gradient) ApplyGradient(*gradient, r, v, v + 6);
        Emit(m, v, v + 6, q.texture);
    }
}

}  // namespace engine::gl
