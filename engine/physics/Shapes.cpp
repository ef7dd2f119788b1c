/*
 * Tests rays and overlaps by reducing four collider shapes to two families: oriented boxes, with a
 * plane as a box of no thickness, and segments swept by a radius, with a sphere as a segment of no
 * length. The Make functions build a shape together with its world bounds. Overlap tests reject on
 * those bounds first and then pick an exact test by family, while ray tests go by the kind and do
 * not look at the bounds. No state is kept here, so a collider that moves needs a newly made
 * shape.
 */
#include "engine/physics/Shapes.h"

#include <cmath>
#include <limits>

namespace engine::physics {

namespace {

constexpr float kParallel = 1e-12f;

// Each world axis sums the absolute contributions of the three local axes. A cube of half extent 1
// turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x and z. `half` must not be
// negative, or the result shrinks.
Vector3 AbsRotatedExtents(const Quaternion& r, Vector3 half) {
    glm::mat3 m = glm::mat3_cast(r);
    Vector3 out{0, 0, 0};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[row] += std::fabs(m[col][row]) * half[col];
    return out;
}

Vector3 ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A sphere's segment has no length; returning its one point avoids dividing zero by zero.
    if (len2 <= 0) return a;
    float t = math::Clamp01(glm::dot(p - a, ab) / len2);
    return a + ab * t;
}

// Squared distance between segments p1q1 and p2q2 (closest points of two segments).
float SegmentSegmentDistance2(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    constexpr float eps = 1e-12f;
    // Segments this short are treated as points, so neither `a` nor `e` is used as a divisor when
    // it is near zero. Two spheres end here.
    if (a <= eps && e <= eps) {
        Vector3 d = p1 - p2;
        return glm::dot(d, d);
    }
    if (a <= eps) {
        t = math::Clamp01(f / e);
    } else {
        float c = glm::dot(d1, r);
        if (e <= eps) {
            s = math::Clamp01(-c / a);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments make denom zero. Any start on the first segment will do then, so s
            // = 0 is taken and t follows from it.
            s = denom != 0 ? math::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // When t falls off the second segment it is pinned to that end and s is solved again
            // for the pinned point; the old s could give too large a distance.
            if (t < 0) {
                t = 0;
                s = math::Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = math::Clamp01((b - c) / a);
            }
        }
    }
    Vector3 c1 = p1 + d1 * s, c2 = p2 + d2 * t;
    Vector3 d = c1 - c2;
    return glm::dot(d, d);
}

// Whether a segment comes within `radius` of a box. The distance to a convex set is convex along
// the segment, so a ternary search finds its minimum; it runs in the box's own frame (one rotation
// instead of two per probe) on squared distances, and stops at the first probe within reach or once
// the interval is below a tenth of a millimetre: this is the hot test of capsules in trigger boxes.
bool SegmentBoxWithin(Vector3 a, Vector3 b, const WorldShape& box, float radius) {
    // The conjugate is the inverse only for a unit quaternion, so a shape's rotation must be
    // normalised.
    Quaternion inv = glm::conjugate(box.rotation);
    Vector3 la = inv * (a - box.center), d = inv * (b - box.center) - la;
    const float r2 = radius * radius;
    auto distance2 = [&](float t) {
        Vector3 p = la + d * t;
        Vector3 off = p - glm::clamp(p, -box.half, box.half);
        return glm::dot(off, off);
    };
    const float length = glm::length(d);
    float lo = 0, hi = 1;
    // Each round keeps two thirds of the interval, so a segment 2 units long needs at most 25
    // rounds. A sphere has length 0 and skips the loop, leaving the single probe at the end.
    for (int i = 0; i < 48 && (hi - lo) * length > 1e-4f; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        float d1 = distance2(m1), d2 = distance2(m2);
        if (d1 <= r2 || d2 <= r2) return true;
        if (d1 < d2)
            hi = m2;
        else
            lo = m1;
    }
    return distance2((lo + hi) * 0.5f) <= r2;
}

// Separating axis test over 15 axes: three face normals of each box and the nine cross products of
// their edges. One axis with a gap proves them apart. For unrotated cubes of half extent 1 with
// centres 2 apart along x, dist is 2 against 1 + 1, so they count as overlapping.
bool BoxBoxOverlap(const WorldShape& A, const WorldShape& B) {
    glm::mat3 ra = glm::mat3_cast(A.rotation), rb = glm::mat3_cast(B.rotation);
    Vector3 axesA[3] = {ra[0], ra[1], ra[2]};
    Vector3 axesB[3] = {rb[0], rb[1], rb[2]};
    Vector3 t = B.center - A.center;
    auto separated = [&](Vector3 axis) {
        float len2 = glm::dot(axis, axis);
        if (len2 < 1e-10f) return false;  // parallel edges: covered by the face axes
        float projA = 0, projB = 0;
        for (int i = 0; i < 3; ++i) {
            projA += A.half[i] * std::fabs(glm::dot(axesA[i], axis));
            projB += B.half[i] * std::fabs(glm::dot(axesB[i], axis));
        }
        float dist = std::fabs(glm::dot(t, axis));
        // Compare with a small tolerance scaled to the axis, so touching faces count as overlap.
        return dist > projA + projB + 1e-6f * std::sqrt(len2);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(axesA[i]) || separated(axesB[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(axesA[i], axesB[j]))) return false;
    return true;
}

bool IsSwept(const WorldShape& s) {
    return s.kind == WorldShape::Kind::Sphere || s.kind == WorldShape::Kind::Capsule;
}

// The quadratic's leading coefficient is left out, which is right only for a unit-length d. Just
// the nearer root is taken, so a sphere around or behind the origin gives a negative t and no hit.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
    Vector3 oc = o - c;
    float b = glm::dot(oc, d);
    float cc = glm::dot(oc, oc) - r * r;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

// Slab test in the box's frame: the ray is inside from its last entry between two opposite faces
// to its first exit. From local (-5, 0, 0) along +x at half extent 1, x gives 4 and 6 while y and
// z are parallel and within range, so the hit is at 4 with normal -x.
bool RayBox(const WorldShape& s, Vector3 o, Vector3 d, float maxDistance, RayResult& out) {
    Quaternion inv = glm::conjugate(s.rotation);
    Vector3 lo = inv * (o - s.center);
    Vector3 ld = inv * d;
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float normalSign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ld[i]) < kParallel) {
            if (lo[i] < -s.half[i] || lo[i] > s.half[i]) return false;
            continue;
        }
        float t1 = (-s.half[i] - lo[i]) / ld[i];
        float t2 = (s.half[i] - lo[i]) / ld[i];
        float tnear = std::min(t1, t2), tfar = std::max(t1, t2);
        if (tnear > tmin) {
            tmin = tnear;
            axis = i;
            normalSign = ld[i] > 0 ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, tfar);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0 || tmin > maxDistance) return false;  // inside, behind or too far
    Vector3 n{0, 0, 0};
    n[axis] = normalSign;
    out.distance = tmin;
    out.normal = glm::normalize(s.rotation * n);
    return true;
}

bool RayPlane(const WorldShape& s, Vector3 o, Vector3 d, float maxDistance, RayResult& out) {
    Quaternion inv = glm::conjugate(s.rotation);
    Vector3 lo = inv * (o - s.center);
    Vector3 ld = inv * d;
    if (lo.y < 0 || ld.y > -kParallel) return false;  // behind the plane or not coming towards its face
    // lo.y is at least 0 and ld.y is negative here, so t cannot be negative: 3 above the face and
    // dropping 0.5 per unit gives t = 6.
    float t = -lo.y / ld.y;
    if (t > maxDistance) return false;
    Vector3 p = lo + ld * t;
    if (std::fabs(p.x) > s.half.x || std::fabs(p.z) > s.half.z) return false;
    out.distance = t;
    out.normal = glm::normalize(s.rotation * math::kUp);
    return true;
}

// A capsule is two spheres joined by a cylinder, so from outside, the first entry is the smallest
// of the three. For a sphere both ends coincide and the cylinder is skipped.
bool RaySwept(const WorldShape& s, Vector3 o, Vector3 d, float maxDistance, RayResult& out) {
    // A ray that starts inside does not hit.
    if (glm::length(o - ClosestPointOnSegment(o, s.a, s.b)) < s.radius) return false;
    float best = std::numeric_limits<float>::infinity();
    float t = 0;
    if (RaySphere(o, d, s.a, s.radius, t)) best = std::min(best, t);
    if (RaySphere(o, d, s.b, s.radius, t)) best = std::min(best, t);
    // The cylinder between the caps (its flat ends lie inside the cap spheres).
    Vector3 ba = s.b - s.a, oa = o - s.a;
    float baba = glm::dot(ba, ba);
    if (baba > 1e-12f) {
        float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa), rdoa = glm::dot(d, oa),
              oaoa = glm::dot(oa, oa);
        // Quadratic for the endless cylinder around the segment, scaled by baba so the axis needs
        // no normalising. qa is near 0 when the ray runs along the axis, where a cap is entered
        // first.
        float qa = baba - bard * bard;
        float qb = baba * rdoa - baoa * bard;
        float qc = baba * oaoa - baoa * baoa - s.radius * s.radius * baba;
        float h = qb * qb - qa * qc;
        if (qa > 1e-12f && h >= 0) {
            float tc = (-qb - std::sqrt(h)) / qa;
            float y = baoa + tc * bard;
            // y is the hit's position along the axis scaled so that 0 to baba spans the segment.
            // Beyond that range the cap spheres supply the entry.
            if (tc >= 0 && y > 0 && y < baba) best = std::min(best, tc);
        }
    }
    if (!(best <= maxDistance)) return false;
    Vector3 q = o + d * best;
    Vector3 n = q - ClosestPointOnSegment(q, s.a, s.b);
    out.distance = best;
    out.normal = glm::length(n) > 0 ? glm::normalize(n) : -d;
    return true;
}

}  // namespace

// The sphere and capsule formulas assume a direction of length 1, and the box and plane distances
// are multiples of its length, so callers must normalise it.
bool IntersectRay(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance,
                  RayResult& out) {
    switch (shape.kind) {
        case WorldShape::Kind::Box:
            return RayBox(shape, origin, direction, maxDistance, out);
        case WorldShape::Kind::Plane:
            return RayPlane(shape, origin, direction, maxDistance, out);
        case WorldShape::Kind::Sphere:
        case WorldShape::Kind::Capsule:
            return RaySwept(shape, origin, direction, maxDistance, out);
    }
    return false;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (!BoundsOverlap(a.bounds, b.bounds)) return false;
    bool sa = IsSwept(a), sb = IsSwept(b);
    if (sa && sb) {
        float r = a.radius + b.radius;
        // Touching counts: spheres of radius 1 with centres 2 apart compare 4 <= 4.
        return SegmentSegmentDistance2(a.a, a.b, b.a, b.b) <= r * r;
    }
    if (sa) return SegmentBoxWithin(a.a, a.b, b, a.radius);
    if (sb) return SegmentBoxWithin(b.a, b.b, a, b.radius);
    return BoxBoxOverlap(a, b);
}

bool OverlapSphere(const WorldShape& shape, Vector3 center, float radius) {
    return Overlap(shape, MakeSphere(center, radius));
}

// tmin starts at 0, so a box containing the origin passes, unlike in IntersectRay. A ray can start
// within a shape's bounds yet outside the shape, and must still reach the exact test.
bool RayHitsBounds(const Bounds& box, Vector3 origin, Vector3 inverseDirection, float maxDistance) {
    Vector3 lo = box.min(), hi = box.max();
    float tmin = 0, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // A zero direction component has an infinite inverse, and an origin exactly on a face
        // would then give zero times infinity, a NaN.
        if (std::isinf(inverseDirection[i])) {
            if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - origin[i]) * inverseDirection[i];
        float t2 = (hi[i] - origin[i]) * inverseDirection[i];
        tmin = std::max(tmin, std::min(t1, t2));
        tmax = std::min(tmax, std::max(t1, t2));
        if (tmin > tmax) return false;
    }
    return true;
}

bool BoundsOverlap(const Bounds& a, const Bounds& b) {
    Vector3 amin = a.min(), amax = a.max(), bmin = b.min(), bmax = b.max();
    return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y && amin.z <= bmax.z &&
           amax.z >= bmin.z;
}

void OrientedCorners(const WorldShape& shape, Vector3 out[8]) {
    Vector3 center = shape.center;
    Quaternion rot = shape.rotation;
    Vector3 half = shape.half;
    if (shape.kind == WorldShape::Kind::Sphere) {
        rot = math::Identity();
        half = Vector3(shape.radius);
    } else if (shape.kind == WorldShape::Kind::Capsule) {
        Vector3 axis = shape.b - shape.a;
        float len = glm::length(axis);
        center = (shape.a + shape.b) * 0.5f;
        // The segment lies along local z. The up hint must not be parallel to it, so nearly
        // vertical capsules use kRight instead.
        rot = len > 0
                  ? math::LookRotation(axis / len, std::fabs(axis.y) < 0.99f * len ? math::kUp : math::kRight)
                  : math::Identity();
        half = Vector3(shape.radius, shape.radius, len * 0.5f + shape.radius);
    }
    int k = 0;
    // x varies slowest and z fastest: out[5] is +x, -y, +z.
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            for (int z = -1; z <= 1; z += 2)
                out[k++] =
                    center + rot * Vector3(half.x * static_cast<float>(x), half.y * static_cast<float>(y),
                                           half.z * static_cast<float>(z));
}

WorldShape MakeBox(Vector3 center, Quaternion rotation, Vector3 half) {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = center;
    s.rotation = rotation;
    // A negative half extent would turn the bounds and the clamp range inside out.
    s.half = glm::abs(half);
    s.bounds = {center, AbsRotatedExtents(rotation, s.half)};
    return s;
}

WorldShape MakePlane(Vector3 center, Quaternion rotation, float halfX, float halfZ) {
    WorldShape s = MakeBox(center, rotation, {halfX, 0, halfZ});
    s.kind = WorldShape::Kind::Plane;
    return s;
}

WorldShape MakeSphere(Vector3 center, float radius) {
    WorldShape s;
    s.kind = WorldShape::Kind::Sphere;
    // The swept tests read a and b, not the centre, so all three are set together.
    s.center = s.a = s.b = center;
    s.radius = std::fabs(radius);
    s.bounds = {center, Vector3(s.radius)};
    return s;
}

WorldShape MakeCapsule(Vector3 a, Vector3 b, float radius) {
    WorldShape s;
    s.kind = WorldShape::Kind::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = std::fabs(radius);
    Vector3 lo = glm::min(a, b) - Vector3(s.radius), hi = glm::max(a, b) + Vector3(s.radius);
    s.bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    return s;
}

}  // namespace engine::physics
