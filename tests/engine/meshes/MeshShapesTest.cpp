/*
 * Checks mesh shapes in two ways. The first test builds shapes directly and compares triangle
 * winding and normals with the direction away from a core point. The others write small mesh files
 * into a temporary folder, load them through Resources and look at the merged vertices, colours,
 * bounds and log. The fixture must set the resource root before a load, and drops unused assets
 * before it deletes the folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace {

using engine::Color;
using engine::Mesh;
using engine::Vector3;
namespace meshes = engine::meshes;

// Every face must face away from the shape's inside, or the light falls on the wrong side and a
// flat cap is drawn dark. `inside(p)` is the point of the shape's core nearest to p.
struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    std::function<Vector3(Vector3)> inside;
};

TEST(MeshShapes, EveryFaceAndNormalPointsOutwards) {
    // Builds a function that ignores its argument, as one fixed inner point is enough for these
    // convex shapes.
    auto centre = [](Vector3 c) { return [c](Vector3) { return c; }; };
    const Case cases[] = {
        {"box", meshes::Box({1, 2, 3}), centre({0, 0, 0})},
        {"cylinder", meshes::Cylinder(1, 2, 7), centre({0, 0, 0})},
        {"cone", meshes::Cone(1, 2, 6), centre({0, 0.5f, 0})},
        {"pyramid", meshes::Cone(1, 1, 4), centre({0, 0.25f, 0})},
        {"sphere", meshes::Sphere(1, 8, 5), centre({0, 0, 0})},
        {"torus", meshes::Torus(2, 0.3f, 12, 5),
         [](Vector3 p) {
             // The torus core is a circle of radius 2 in the xy plane: a midpoint at (2.3, 0, 0)
             // maps to (2, 0, 0), so outwards is +x. On the axis there is no nearest direction,
             // and normalising a zero vector would give NaN.
             return glm::length(Vector3(p.x, p.y, 0)) < 1e-6f ? Vector3(0)
                                                              : glm::normalize(Vector3(p.x, p.y, 0)) * 2.0f;
         }},
    };
    for (const Case& c : cases) {
        const Mesh& m = *c.mesh;
        const auto& idx = m.subMeshes[0];
        int inward = 0, badNormal = 0;
        // Writing i + 2 < size avoids the unsigned wrap that size - 2 would cause on an empty
        // list.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            Vector3 a = m.vertices[idx[i]], b = m.vertices[idx[i + 1]], d = m.vertices[idx[i + 2]];
            Vector3 mid = (a + b + d) / 3.0f;
            Vector3 out = mid - c.inside(mid);
            // Points to the side from which a, b, d run counter-clockwise. A triangle without area
            // gives zero and counts as inward too.
            Vector3 wound = glm::cross(b - a, d - a);
            if (glm::dot(wound, out) <= 0) ++inward;
            if (glm::dot(m.normals[idx[i]], out) <= 0) ++badNormal;
        }
        EXPECT_EQ(inward, 0) << c.name << ": triangles wound towards the inside";
        EXPECT_EQ(badNormal, 0) << c.name << ": normals pointing inside";
    }
}

class MeshFileTest : public ::testing::Test {
  protected:
    // The process id keeps test programs running at the same time out of each other's folder.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vorsk_mesh_" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::create_directories(root / "Meshes");
        engine::Resources::SetRoot(root.string());
    }
    void TearDown() override {
        engine::Resources::UnloadUnusedAssets();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test loads it.
        std::ofstream(root / "Meshes" / (name + ".mesh")) << text;
    }
};

TEST_F(MeshFileTest, PartsArePlacedTurnedAndColouredInOneMesh) {
    Write("Kiosk", R"({ "parts": [
        { "shape": "Box", "size": [2, 1, 2], "position": [0, 0.5, 0], "color": [1, 0, 0] },
        { "shape": "Cylinder", "size": [0.2, 4, 0.2], "position": [3, 0, 0], "rotation": [0, 0, 90],
          "segments": 6, "color": [0, 0, 1, 0.5] } ] })");
    auto mesh = engine::Resources::Load<Mesh>("Meshes/Kiosk");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
    // Parts are appended in file order, so this count is also the index of the pole's first
    // vertex.
    size_t boxVerts = meshes::Box()->vertices.size();
    EXPECT_EQ(mesh->colors.front(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(mesh->colors.back(), (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(mesh->colors[boxVerts - 1], (Color{1, 0, 0, 1}));
    // The pole lies along x after its turn: 4 long, centred on x = 3.
    float lo = 1e9f, hi = -1e9f;
    for (size_t i = boxVerts; i < mesh->vertices.size(); ++i) {
        lo = std::min(lo, mesh->vertices[i].x);
        hi = std::max(hi, mesh->vertices[i].x);
    }
    EXPECT_NEAR(lo, 1, 1e-4f);
    EXPECT_NEAR(hi, 5, 1e-4f);
    // Height: the box's 0..1 and the lying pole's -0.1..0.1.
    EXPECT_NEAR(mesh->bounds().center.y, 0.45f, 1e-4f);
    // Together they span -0.1 to 1, a height of 1.1 with its middle at 0.45.
    EXPECT_NEAR(mesh->bounds().extents.y, 0.55f, 1e-4f);
}

// The Box ahead of the bad part is valid, yet the load must not return a mesh holding only that.
TEST_F(MeshFileTest, BadPartIsReportedAndNothingLoads) {
    Write("Broken", R"({ "parts": [ { "shape": "Box" }, { "shape": "Blob" } ] })");
    engine::LogCapture log;
    EXPECT_EQ(engine::Resources::Load<Mesh>("Meshes/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("unknown shape 'Blob'"));
}

}  // namespace
