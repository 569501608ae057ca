#pragma once
// Small value types for the kit's posed models: points, directions and turns in a right-handed
// frame (x east or the model's right, y north or its front, z up), in pixels of the sprite's own
// scale. Sines come from our own series rather than the C library, so every machine gets the
// same bits and the drawings stay byte-identical.

#include <cstdint>

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline Vec3 operator*(double k, Vec3 a) { return {a.x * k, a.y * k, a.z * k}; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vec3 Lerp(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }
double Length(Vec3 a);
Vec3 Normalized(Vec3 a);

// Sine and cosine of an angle in degrees.
double SinDeg(double degrees);
double CosDeg(double degrees);

// Turns about the model's own axes: pitch about x (positive tips the +y end up), roll about y
// (positive tips the +x end down), yaw about z (positive turns +y toward +x, clockwise seen from
// above, as the facings count).
Vec3 Pitch(Vec3 v, double degrees);
Vec3 Roll(Vec3 v, double degrees);
Vec3 Yaw(Vec3 v, double degrees);

// A rigid placement: a turn (three axes) and an origin. Points of a part are given in its own
// frame and carried into its parent's.
struct Frame3 {
    Vec3 origin;
    Vec3 right{1, 0, 0};
    Vec3 front{0, 1, 0};
    Vec3 up{0, 0, 1};

    Vec3 Point(Vec3 local) const { return origin + right * local.x + front * local.y + up * local.z; }
    Vec3 Direction(Vec3 local) const { return right * local.x + front * local.y + up * local.z; }
    Frame3 Moved(Vec3 local) const;
    Frame3 Pitched(double degrees) const;
    Frame3 Rolled(double degrees) const;
    Frame3 Yawed(double degrees) const;
    // The frame scaled uniformly: local lengths are multiplied by k.
    Frame3 Scaled(double k) const;
    // A frame given in this one's coordinates, carried out into this one's parent.
    Frame3 Compose(const Frame3& local) const;
};
