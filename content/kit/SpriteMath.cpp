/*
 * Supplies the turns used to pose and view models, all resting on one sine made from plain
 * arithmetic. SinDeg folds the angle into a quarter turn either side of zero before the series
 * runs, and CosDeg goes through it. The vector turns work about fixed axes, while the Frame3 ones
 * work about the frame's own axes and return a changed copy.
 */
#include "content/kit/SpriteMath.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The sine of x in [-pi/2, pi/2] by its Taylor series; plain products and sums only.
double SeriesSine(double x) {
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int32_t n = 1; n <= 9; ++n) {
        // For n = 1 the factor is -x2 / 6. After nine steps the first term left out is below 3e-16
        // at pi/2.
        term = -term * x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

}  // namespace

double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }

Vec3 Normalized(Vec3 a) {
    const double length = Length(a);
    // A zero vector becomes straight up instead of a division by zero.
    return length > 0 ? a * (1.0 / length) : Vec3{0, 0, 1};
}

double SinDeg(double degrees) {
    double d = std::fmod(degrees, 360.0);   // exact, so no rounding creeps in here
    if (d >= 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    // Mirrors about 90 degrees, which keeps the sine: 150 becomes 30, and 210 goes by way of -150
    // to -30.
    if (d > 90.0) d = 180.0 - d;
    if (d < -90.0) d = -180.0 - d;
    return SeriesSine(d * (kPi / 180.0));
}

double CosDeg(double degrees) { return SinDeg(degrees + 90.0); }

Vec3 Pitch(Vec3 v, double degrees) {
    const double c = CosDeg(degrees);
    const double s = SinDeg(degrees);
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}

Vec3 Roll(Vec3 v, double degrees) {
    const double c = CosDeg(degrees);
    const double s = SinDeg(degrees);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

Vec3 Yaw(Vec3 v, double degrees) {
    const double c = CosDeg(degrees);
    const double s = SinDeg(degrees);
    return {v.x * c + v.y * s, -v.x * s + v.y * c, v.z};
}

Frame3 Frame3::Moved(Vec3 local) const {
    Frame3 f = *this;
    f.origin = Point(local);
    return f;
}

Frame3 Frame3::Pitched(double degrees) const {
    const double c = CosDeg(degrees);
    const double s = SinDeg(degrees);
    Frame3 f = *this;
    // Both new axes are made from this frame's old ones, not from f.
    f.front = front * c + up * s;
    f.up = up * c - front * s;
    return f;
}

Frame3 Frame3::Rolled(double degrees) const {
    const double c = CosDeg(degrees);
    const double s = SinDeg(degrees);
    Frame3 f = *this;
    f.right = right * c - up * s;
    f.up = up * c + right * s;
    return f;
}

Frame3 Frame3::Yawed(double degrees) const {
    const double c = CosDeg(degrees);
    const double s = SinDeg(degrees);
    Frame3 f = *this;
    f.front = front * c + right * s;
    f.right = right * c - front * s;
    return f;
}

Frame3 Frame3::Scaled(double k) const {
    // The origin stays put; only the axes lengthen, so a later Moved goes k times as far.
    Frame3 f = *this;
    f.right = right * k;
    f.front = front * k;
    f.up = up * k;
    return f;
}

Frame3 Frame3::Compose(const Frame3& local) const {
    Frame3 f;
    f.origin = Point(local.origin);
    f.right = Direction(local.right);
    f.front = Direction(local.front);
    f.up = Direction(local.up);
    return f;
}
