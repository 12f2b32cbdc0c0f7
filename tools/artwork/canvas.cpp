// Shapes as signed distance functions and their anti-aliased compositing onto a canvas.
#include "canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace artwork {

namespace {

double clamp01(double v) {
    return std::min(1.0, std::max(0.0, v));
}

// sqrt is exactly rounded everywhere, unlike hypot, so every machine draws the same pixels.
double length(double x, double y) {
    return std::sqrt(x * x + y * y);
}

// Clamps to 0..1 and then rounds to the nearest of 256 levels, so 0.5 gives 127.5, which lround
// takes to 128.
uint8_t toByte(double v) {
    return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0));
}

}  // namespace

Color rgb(int r, int g, int b, double alpha) {
    return Color{r / 255.0, g / 255.0, b / 255.0, alpha};
}

// Straight linear interpolation of all four channels, alpha included. t is not clamped here, so
// callers such as verticalGradient clamp it first.
Color mix(const Color& from, const Color& to, double t) {
    return Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                 from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Color withAlpha(const Color& c, double alpha) {
    return Color{c.r, c.g, c.b, alpha};
}

// Each shape below returns a signed distance in units: negative inside, zero on the edge, positive
// outside.
Shape circle(double cx, double cy, double r) {
    return [=](double x, double y) { return length(x - cx, y - cy) - r; };
}

// hx and hy are the half-extents of the square-cornered core that the radius is wrapped around.
// For roundedRect(0, 0, 380, 22, 0), the point (10, 5) gives qx = -10 and qy = -5, so the distance
// is -5: five units inside the nearer edge.
Shape roundedRect(double x0, double y0, double x1, double y1, double radius) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    return [=](double x, double y) {
        const double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
        const double outside = length(std::max(qx, 0.0), std::max(qy, 0.0));
        return outside + std::min(std::max(qx, qy), 0.0) - radius;
    };
}

// t projects the point onto the segment and is clamped to the two ends, which gives a capsule with
// round caps. When both ends coincide, the shape is a circle of halfWidth about a.
Shape segment(double ax, double ay, double bx, double by, double halfWidth) {
    return [=](double x, double y) {
        const double px = x - ax, py = y - ay, ex = bx - ax, ey = by - ay;
        const double len2 = ex * ex + ey * ey;
        const double t = len2 > 0 ? clamp01((px * ex + py * ey) / len2) : 0.0;
        return length(px - ex * t, py - ey * t) - halfWidth;
    };
}

Shape polygon(std::vector<Point> v) {
    return [v](double x, double y) {
        const size_t n = v.size();
        // d holds the smallest squared distance seen so far. The square root is taken once, on
        // return.
        double d = (x - v[0].first) * (x - v[0].first) + (y - v[0].second) * (y - v[0].second);
        double sign = 1.0;
        // j trails i by one vertex, starting from the last one, so every edge, including the
        // closing edge, is visited once.
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const double ex = v[j].first - v[i].first, ey = v[j].second - v[i].second;
            const double wx = x - v[i].first, wy = y - v[i].second;
            const double t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
            const double bx = wx - ex * t, by = wy - ey * t;
            d = std::min(d, bx * bx + by * by);
            // Crossing count along a horizontal ray decides inside or out.
            const bool c1 = y >= v[i].second, c2 = y<v[j].second, c3 = ex * wy> ey * wx;
            // The sign flips once for each edge that the point's row straddles with the point on
            // the matching side. An odd count leaves -1, so points inside return a negative
            // distance.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
                sign = -sign;
            }
        }
        return sign * std::sqrt(d);
    };
}

// A band of width 2 × halfWidth centred on the shape's edge. For example, outline(circle(89, 104,
// 28), 0.5) covers radii 27.5 to 28.5.
Shape outline(Shape s, double halfWidth) {
    return [=](double x, double y) { return std::abs(s(x, y)) - halfWidth; };
}

// Moves the edge outward by `by`, which rounds a polygon's corners with radius `by`.
Shape grow(Shape s, double by) {
    return [=](double x, double y) { return s(x, y) - by; };
}

Shape unite(Shape a, Shape b) {
    return [=](double x, double y) { return std::min(a(x, y), b(x, y)); };
}

Shape subtract(Shape from, Shape cut) {
    return [=](double x, double y) { return std::max(from(x, y), -cut(x, y)); };
}

Shape intersect(Shape a, Shape b) {
    return [=](double x, double y) { return std::max(a(x, y), b(x, y)); };
}

Paint solid(const Color& c) {
    return [c](double, double) { return c; };
}

Paint verticalGradient(double y0, const Color& top, double y1, const Color& bottom) {
    return [=](double, double y) { return mix(top, bottom, clamp01((y - y0) / (y1 - y0))); };
}

// Width and height are given in units. The pixel buffer is scale times larger along each axis.
Canvas::Canvas(int width, int height, int scale)
    : width_(width * scale),
      height_(height * scale),
      scale_(scale),
      pixels_(static_cast<size_t>(width_) * height_) {}

// The colour arrives straight and is premultiplied here by its alpha times coverage. A result of
// zero leaves the pixel untouched.
void Canvas::blend(int x, int y, const Color& c, double coverage) {
    const double a = clamp01(c.a * coverage);
    if (a <= 0) {
        return;
    }
    Premultiplied& p = pixels_[static_cast<size_t>(y) * width_ + x];
    p.r = c.r * a + p.r * (1 - a);
    p.g = c.g * a + p.g * (1 - a);
    p.b = c.b * a + p.b * (1 - a);
    p.a = a + p.a * (1 - a);
}

void Canvas::fill(const Shape& shape, const Paint& paint, double opacity, double softness) {
    // Sampled at each pixel's centre in units; distances come back in units and are measured in
    // pixels. At scale 1 both steps are exact, so the 1x images do not move by a bit.
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const double cx = (x + 0.5) / scale_, cy = (y + 0.5) / scale_;
            // Coverage runs from 1 to 0 across `softness` pixels, centred on the edge. With
            // softness 1, a centre exactly on the edge gets 0.5, and one 0.25 units inside at
            // scale 2 (−0.5 px) gets 1.
            const double coverage = clamp01(0.5 - shape(cx, cy) * scale_ / softness);
            if (coverage > 0) {
                blend(x, y, paint(cx, cy), coverage * opacity);
            }
        }
    }
}

void Canvas::fillAll(const Paint& paint) {
    // A constant distance of -1 gives full coverage for every pixel at any scale.
    fill([](double, double) { return -1.0; }, paint);
}

// x and y are in units. The source is already premultiplied, so its colour is added without
// scaling, and pixels falling outside this canvas are skipped.
void Canvas::draw(const Canvas& source, int x, int y) {
    assert(source.scale_ == scale_);
    x *= scale_;
    y *= scale_;
    for (int sy = 0; sy < source.height_; ++sy) {
        for (int sx = 0; sx < source.width_; ++sx) {
            const int tx = x + sx, ty = y + sy;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) {
                continue;
            }
            const Premultiplied& s = source.pixels_[static_cast<size_t>(sy) * source.width_ + sx];
            Premultiplied& d = pixels_[static_cast<size_t>(ty) * width_ + tx];
            d.r = s.r + d.r * (1 - s.a);
            d.g = s.g + d.g * (1 - s.a);
            d.b = s.b + d.b * (1 - s.a);
            d.a = s.a + d.a * (1 - s.a);
        }
    }
}

// The rectangle is in units. Premultiplied pixels are copied unchanged.
Canvas Canvas::crop(int x, int y, int width, int height) const {
    Canvas out(width, height, scale_);
    x *= scale_;
    y *= scale_;
    for (int cy = 0; cy < out.height_; ++cy) {
        for (int cx = 0; cx < out.width_; ++cx) {
            out.pixels_[static_cast<size_t>(cy) * out.width_ + cx] =
                pixels_[static_cast<size_t>(y + cy) * width_ + x + cx];
        }
    }
    return out;
}

// x and y are pixel coordinates. The 0..255 channels are stored premultiplied.
void Canvas::setPixel(int x, int y, int r, int g, int b, int a) {
    const double alpha = a / 255.0;
    pixels_[static_cast<size_t>(y) * width_ + x] =
        Premultiplied{r / 255.0 * alpha, g / 255.0 * alpha, b / 255.0 * alpha, alpha};
}

// Unpremultiplies to straight 8-bit RGBA in row order. The zero test uses the rounded alpha byte,
// so an alpha below half a level is written as all zeros.
std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> out;
    out.reserve(pixels_.size() * 4);
    for (const Premultiplied& p : pixels_) {
        const uint8_t a = toByte(p.a);
        if (a == 0) {
            // Fully transparent pixels carry no colour, which keeps the files small and stable.
            out.insert(out.end(), {0, 0, 0, 0});
            continue;
        }
        out.push_back(toByte(p.r / p.a));
        out.push_back(toByte(p.g / p.a));
        out.push_back(toByte(p.b / p.a));
        out.push_back(a);
    }
    return out;
}

}  // namespace artwork
