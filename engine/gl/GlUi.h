#pragma once
// Draws the UI surfaces: screen-space ones over everything by sorting order, world-space ones
// into each camera's image with depth testing. Images come from the geometry builder
// (engine/ui/UiMesh.h), texts from their cached layouts (engine/ui/TextLayout.h).
#include <GL/glew.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiMesh.h"

namespace engine {
class Canvas;
class GameObject;
class Graphic;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace engine::gl {

class GlBackend;

// Whole screen pixels [x0, x1) x [y0, y1), from the bottom-left.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int image = 0;  // the image's place in the surfaces' drawing order
};

class UiPainter {
  public:
    explicit UiPainter(GlBackend& backend);
    ~UiPainter();
    // Where this frame's screen-space surfaces will leave fully opaque pixels, whatever lies under
    // them: quads of images of alpha 1, square to the screen, whose texels (and their bilinear
    // neighbours) are all opaque. Inset by a pixel, so edge pixels are never counted.
    void CollectOpaqueRects(int screenWidth, int screenHeight, std::vector<PixelRect>& out);
    // Screen-space surfaces into the bound screen target.
    void Draw(int screenWidth, int screenHeight);
    // World-space surfaces seen by a camera, into its target (which has depth).
    void DrawWorld(const Matrix4& viewProjection, int cullingMask, GLuint framebuffer, int width, int height);

  private:
    void DrawSurface(Canvas& canvas);
    void Walk(GameObject& go, bool surfaceRoot);
    void DrawImage(Image& image);
    void CollectIn(GameObject& go, bool surfaceRoot);
    void OpaqueQuads(Image& image);
    void DrawText(Text& text);
    void Emit(const Matrix4& model, const UiVertex* begin, const UiVertex* end, const Texture2D* tex);
    void Vertex(Vector3 p, Vector2 uv, Color c);
    void Use(const Texture2D* tex);
    void Flush();
    const std::shared_ptr<Texture2D>& TextureFor(const std::shared_ptr<Sprite>& sprite);

    GlBackend& _backend;
    std::shared_ptr<Material> _material;
    GLuint _vao = 0, _vbo = 0;
    std::vector<float> _verts;
    std::vector<UiVertex> _scratch;
    std::vector<Canvas*> _surfaces;
    const Texture2D* _texture = nullptr;
    Matrix4 _viewProj{1};
    bool _world = false;        // depth-tested, positions kept in 3D
    float _referencePpu = 100;  // of the surface being drawn
    struct SpriteTexture {
        std::weak_ptr<Sprite> sprite;
        std::shared_ptr<Texture2D> texture;
    };
    std::unordered_map<const Sprite*, SpriteTexture> _spriteTextures;
    TextureOpacity _opacity;
    std::vector<PixelRect>* _opaqueOut = nullptr;
    int _screenW = 0, _screenH = 0;
    int _imageIndex = 0;             // images visited so far this walk, in drawing order
    std::vector<PixelRect> _opaque;  // this frame's, from CollectOpaqueRects
    // A plain-colour image drawn before opaque UI that covers part of it: drawn around the
    // largest such cover (its pixels there would be overwritten anyway). False: draw it whole.
    bool EmitAroundCover(const Rect& screen, const UiVertex* six, int image);
    std::unordered_set<std::string> _missingTextures;
};

}  // namespace engine::gl
