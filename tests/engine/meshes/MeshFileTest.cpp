// The fast mesh-file reader against the general JSON reader: the same parts for every shipped
// mesh, and anything outside its plain form handed back rather than read differently.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFile.h"
#include "tests/support/TestAssets.h"

namespace {

using engine::Color;
using engine::Mesh;
using engine::MeshPartSpec;
using engine::Vector3;

// Compares bytes rather than values: 0.0 and -0.0 are equal under == but differ here, so a lost
// sign shows up.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(Vector3 a, Vector3 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

// What the general reader makes of a part: nlohmann's numbers, the same defaults.
MeshPartSpec General(const nlohmann::json& j) {
    // Takes three numbers as x, y, z and a single number for all three axes, so "size": 2 gives
    // (2, 2, 2). A missing key, an array of another length or a non-number inside it gives the
    // fallback. The size is checked before the elements are read.
    auto vec = [&](const char* key, Vector3 fallback) {
        if (!j.contains(key)) return fallback;
        const auto& v = j[key];
        if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number())
            return Vector3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        if (v.is_number()) return Vector3(v.get<float>());
        return fallback;
    };
    MeshPartSpec p;
    p.shape = j.value("shape", "");
    p.size = vec("size", {1, 1, 1});
    p.position = vec("position", {0, 0, 0});
    p.rotation = vec("rotation", {0, 0, 0});
    // value() converts between number kinds, so 9.7 becomes 9 segments, but it throws when the key
    // holds another kind such as a string.
    p.segments = j.value("segments", 12);
    p.sides = j.value("sides", 6);
    p.tube = j.value("tube", 0.1f);
    p.subMesh = j.value("subMesh", 0);
    // With fewer than three entries, or no array, the part keeps its default colour. Three entries
    // give an opaque colour and a fourth sets alpha.
    if (j.contains("color") && j["color"].is_array() && j["color"].size() >= 3) {
        const auto& c = j["color"];
        p.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                   c.size() > 3 ? c[3].get<float>() : 1.0f};
    }
    return p;
}

// Returns an empty string when the parts match, otherwise the names of the differing fields, so a
// failed comparison says what went wrong.
std::string Differences(const MeshPartSpec& a, const MeshPartSpec& b) {
    std::string out;
    if (a.shape != b.shape) out += " shape";
    if (!SameBits(a.size, b.size)) out += " size";
    if (!SameBits(a.position, b.position)) out += " position";
    if (!SameBits(a.rotation, b.rotation)) out += " rotation";
    // Three integer fields share one word; a report of "counts" can mean any of them.
    if (a.segments != b.segments || a.sides != b.sides || a.subMesh != b.subMesh) out += " counts";
    if (!SameBits(a.tube, b.tube)) out += " tube";
    if (!SameBits(a.color.r, b.color.r) || !SameBits(a.color.g, b.color.g) ||
        !SameBits(a.color.b, b.color.b) || !SameBits(a.color.a, b.color.a))
        out += " color";
    return out;
}

std::vector<MeshPartSpec> GeneralParts(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text);
    std::vector<MeshPartSpec> parts;
    // A file without "parts" is itself one part, so it is wrapped in an array of one. The
    // conditional yields a temporary array, which the range-for keeps alive for the whole loop.
    for (const auto& part : j.contains("parts") ? j["parts"] : nlohmann::json::array({j}))
        parts.push_back(General(part));
    return parts;
}

// Must return void because of the ASSERT macros. A failed ASSERT leaves only this helper, so the
// calling loop still goes on to its next text.
void ExpectSameParts(const std::string& text, const std::string& what) {
    std::vector<MeshPartSpec> fast;
    ASSERT_TRUE(engine::ReadMeshParts(text, fast)) << what;
    std::vector<MeshPartSpec> general = GeneralParts(text);
    ASSERT_EQ(fast.size(), general.size()) << what;
    for (size_t i = 0; i < fast.size(); ++i)
        EXPECT_EQ(Differences(fast[i], general[i]), "") << what << " part " << i;
}

TEST(MeshFile, EveryShippedMeshReadsAsTheGeneralReaderReadsIt) {
    const std::filesystem::path meshes = std::filesystem::path(test::AssetsDir()) / "Meshes";
    ASSERT_TRUE(std::filesystem::is_directory(meshes)) << meshes;
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(meshes)) {
        if (e.path().extension() != ".mesh") continue;
        // Binary mode and stream-buffer iterators keep the bytes as they are, with no newline
        // translation and no skipped whitespace.
        std::ifstream in(e.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ExpectSameParts(text, e.path().string());
        ++files;
    }
    // Keeps the test from passing on a nearly empty folder, where the loop would have compared
    // almost nothing.
    EXPECT_GT(files, 100);
}

TEST(MeshFile, PlainFormsReadLikeTheGeneralReader) {
    // The signs in [-0, -0.0, 1e2] matter: the general reader takes -0 as an integer and yields
    // +0, while -0.0 is a float and keeps its sign. Where "parts" occurs twice the last one wins,
    // so that text gives a Cone and a Plane but no Box.
    const char* texts[] = {
        R"({ "shape": "Box" })",
        R"({"shape":"Sphere","size":2,"segments":9.7,"color":[0.1,0.2,0.3]})",
        R"({"parts": [], "note": {"nested": [1, {"a": null}], "flag": true}})",
        R"({"parts": [{"shape": "Box", "position": [-0, -0.0, 1e2], "rotation": [0, 90, -45.5e-1]}]})",
        R"({"parts": [{"shape": "Torus", "tube": 0.25, "sides": 5, "subMesh": 2, "extra": "x"}]})",
        // Kinds the general reader turns into the defaults.
        R"({"parts": [{"shape": "Box", "size": [1, 2], "position": "here", "rotation": [1, true, 3]}]})",
        R"({"parts": [{"shape": "Box", "color": [1, 0.5]}, {"shape": "Cone", "color": "red"}]})",
        R"({"parts": [{"shape": "Box"}], "parts": [{"shape": "Cone"}, {"shape": "Plane"}]})",
        " \n\t{\"shape\" : \"Quad\" , \"size\" : [ 123456789012 , 0.1 , 3 ] }\r\n",
    };
    for (const char* text : texts) ExpectSameParts(text, text);
}

// Left to the general reader, which either reads them its own way or gives the error message.
TEST(MeshFile, AnythingElseIsLeftToTheGeneralReader) {
    const char* texts[] = {
        "",
        "[]",
        "{",
        R"({"shape": "Box"} x)",
        R"({"shape": "B\u006fx"})",
        R"({"shape": 3})",
        R"({"parts": {"shape": "Box"}})",
        R"({"parts": [3]})",
        R"({"shape": "Box", "size": [01, 2, 3]})",
        R"({"shape": "Box", "tube": "thick"})",
        R"({"shape": "Box", "color": [1, "g", 0]})",
        R"({"shape": "Box", "size": [1e999, 1, 1]})",
        R"({"shape": "Box", "segments": 1e12})",
        R"({"shape": "Box",})",
    };
    for (const char* text : texts) {
        // Starts with one element, so the emptiness check below shows that a refusal also clears
        // the output.
        std::vector<MeshPartSpec> parts(1);
        EXPECT_FALSE(engine::ReadMeshParts(text, parts)) << text;
        EXPECT_TRUE(parts.empty()) << text;
    }
}

// A mesh file's parts, each shape built on its own and appended in turn: what the loader must
// give, bit for bit, however it shares the shapes parts have in common.
std::shared_ptr<Mesh> BuiltPartByPart(const std::vector<MeshPartSpec>& parts) {
    namespace meshes = engine::meshes;
    auto mesh = std::make_shared<Mesh>();
    for (const MeshPartSpec& p : parts) {
        const Vector3 s = p.size;
        // Round shapes take size.x as a diameter, hence the halves. A pyramid is a cone with four
        // sides whatever its segments say. A sphere gets two thirds as many rings as segments, at
        // least two: 12 segments give 8 rings, while 2 would give 1 and are raised to 2.
        std::shared_ptr<Mesh> piece =
            p.shape == "Box"        ? meshes::Box(s)
            : p.shape == "Plane"    ? meshes::Plane({s.x, s.z})
            : p.shape == "Quad"     ? meshes::Quad({s.x, s.y})
            : p.shape == "Cylinder" ? meshes::Cylinder(s.x * 0.5f, s.y, p.segments)
            : p.shape == "Cone"     ? meshes::Cone(s.x * 0.5f, s.y, p.segments)
            : p.shape == "Pyramid"  ? meshes::Cone(s.x * 0.5f, s.y, 4)
            : p.shape == "Sphere"   ? meshes::Sphere(s.x * 0.5f, p.segments, std::max(2, p.segments * 2 / 3))
            : p.shape == "Torus"    ? meshes::Torus(s.x * 0.5f, p.tube, p.segments, p.sides)
                                    : nullptr;
        if (!piece) return nullptr;
        // The rotation applies first, about the piece's own origin, and the translation after it;
        // swapped, the piece would swing around the mesh's origin. Size is left out because the
        // shape was already built with it.
        engine::Matrix4 m =
            glm::translate(engine::Matrix4(1), p.position) * glm::mat4_cast(engine::math::Euler(p.rotation));
        mesh->Append(*piece, m, p.subMesh, p.color);
    }
    return mesh;
}

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // The size check comes first so memcmp stays within both buffers, and the empty case skips it
    // because data() may then be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Reads each mesh twice, once through the parts and BuiltPartByPart and once through the resource
// loader, then compares the arrays byte for byte. Vertex order therefore counts as well as
// position.
TEST(MeshFile, EveryShippedMeshLoadsAsItsPartsBuiltOneByOne) {
    engine::Resources::SetRoot(test::AssetsDir());
    std::vector<std::string> paths = engine::Resources::PathsIn("Meshes", true);
    int checked = 0;
    for (const std::string& path : paths) {
        auto file = engine::Resources::Resolve(path, {"mesh"});
        // The folder listing can hold paths that resolve to another kind of file, and those have
        // no parts to read.
        if (!file || file->extension() != ".mesh") continue;
        std::ifstream in(*file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<MeshPartSpec> parts;
        ASSERT_TRUE(engine::ReadMeshParts(text, parts)) << path;
        auto expected = BuiltPartByPart(parts);
        auto loaded = engine::Resources::Load<Mesh>(path);
        // A shape name BuiltPartByPart does not know gives a null expected mesh and fails here,
        // before either pointer is used.
        ASSERT_TRUE(expected && loaded) << path;
        EXPECT_TRUE(SameBytes(loaded->vertices, expected->vertices)) << path << ": vertices";
        EXPECT_TRUE(SameBytes(loaded->normals, expected->normals)) << path << ": normals";
        EXPECT_TRUE(SameBytes(loaded->uv, expected->uv)) << path << ": uvs";
        EXPECT_TRUE(SameBytes(loaded->colors, expected->colors)) << path << ": colours";
        EXPECT_EQ(loaded->subMeshes, expected->subMeshes) << path;
        EXPECT_TRUE(SameBits(loaded->bounds().center, expected->bounds().center) &&
                    SameBits(loaded->bounds().extents, expected->bounds().extents))
            << path << ": bounds";
        ++checked;
    }
    EXPECT_GT(checked, 100);
    // By now the loop's own pointers are gone, so the meshes it loaded are no longer held by this
    // test.
    engine::Resources::UnloadUnusedAssets();
}

}  // namespace
