#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/physics/Shapes.h"

using namespace engine;
using namespace engine::physics;

namespace {

// Capsules against boxes, turned and not: the closest point may be a box face, edge or corner and
// lie inside the segment or at an end.
TEST(ShapeOverlapTest, CapsuleAgainstBox) {
    const Quaternion turned = math::Euler(0, 45, 0);
    const Quaternion none{1, 0, 0, 0};
    struct Case {
        const char* name;
        Quaternion rotation;
        Vector3 a, b;
        float radius;
        bool overlaps;
    };
    const Case cases[] = {
        {"beside a face, touching", none, {1.4f, -1, 0}, {1.4f, 1, 0}, 0.5f, true},
        {"beside a face, apart", none, {1.6f, -1, 0}, {1.6f, 1, 0}, 0.5f, false},
        {"through the box", none, {0, -3, 0}, {0, 3, 0}, 0.1f, true},
        {"end above the top", none, {0, 1.3f, 0}, {0, 4, 0}, 0.4f, true},
        {"end too far above the top", none, {0, 1.5f, 0}, {0, 4, 0}, 0.4f, false},
        {"lying past a corner, apart", none, {1.5f, 1.5f, -3}, {1.5f, 1.5f, 3}, 0.6f, false},
        {"lying past a corner, touching", none, {1.4f, 1.4f, -3}, {1.4f, 1.4f, 3}, 0.6f, true},
        // Turned 45 degrees the corner reaches sqrt(2) along x.
        {"turned, the corner reaches it", turned, {1.7f, -1, 0}, {1.7f, 1, 0}, 0.4f, true},
        {"turned, past the corner", turned, {1.9f, -1, 0}, {1.9f, 1, 0}, 0.4f, false},
        {"turned, inside the unturned box's corner",
         turned,
         {0.95f, -1, 0.95f},
         {0.95f, 1, 0.95f},
         0.2f,
         false},
    };
    for (const Case& c : cases) {
        WorldShape box = MakeBox({0, 0, 0}, c.rotation, {1, 1, 1});
        WorldShape capsule = MakeCapsule(c.a, c.b, c.radius);
        EXPECT_EQ(Overlap(capsule, box), c.overlaps) << c.name;
        EXPECT_EQ(Overlap(box, capsule), c.overlaps) << c.name << " (swapped)";
    }
}

}  // namespace
