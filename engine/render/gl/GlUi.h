#pragma once
// Draws the screen-space UI surfaces by sorting order: images (colour, sprite, fill, gradient)
// and texts (stb_truetype atlases of the DejaVu fonts, UTF-8, alignment, word wrap and the
// <color=…>, <b>, <size=…> tags), each faded by its canvas groups.
#include <GL/glew.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
class Graphic;
class Image;
class Text;
}  // namespace engine

namespace engine::gl {

class GlBackend;
struct FontAtlas;

class UiPainter {
  public:
    explicit UiPainter(GlBackend& backend);
    ~UiPainter();
    void Draw(int screenWidth, int screenHeight);

  private:
    void Walk(GameObject& go);
    void DrawImage(Image& image);
    void DrawText(Text& text);
    void Quad(const Vector3 corners[4], Vector2 uv0, Vector2 uv1, Color bottom, Color top,
              const Texture2D* tex);
    void Vertex(Vector3 p, Vector2 uv, Color c);
    void Use(const Texture2D* tex);
    void Flush();
    FontAtlas* Font(const std::string& name, bool bold);

    GlBackend& backend_;
    std::shared_ptr<Material> material_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<float> verts_;
    const Texture2D* texture_ = nullptr;
    std::map<std::string, std::unique_ptr<FontAtlas>> fonts_;
};

}  // namespace engine::gl
