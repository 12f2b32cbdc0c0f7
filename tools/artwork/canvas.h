// A floating-point RGBA raster that shapes are painted onto with analytic anti-aliasing, so
// the artwork comes out the same on every machine and at every size.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace artwork {

// Straight (not premultiplied) colour, every channel 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 0;
};

Color rgb(int r, int g, int b, double alpha = 1.0);
Color mix(const Color& from, const Color& to, double t);
Color withAlpha(const Color& c, double alpha);

// Signed distance in pixels from a point to a shape's edge, negative inside.
using Shape = std::function<double(double x, double y)>;
// The colour that a fill lays down at a point.
using Paint = std::function<Color(double x, double y)>;

using Point = std::pair<double, double>;

Shape circle(double cx, double cy, double r);
Shape roundedRect(double x0, double y0, double x1, double y1, double radius);
// A stroke between two points with round ends.
Shape segment(double ax, double ay, double bx, double by, double halfWidth);
// Any simple polygon, convex or not.
Shape polygon(std::vector<Point> points);
// The outline of a shape, centred on its edge.
Shape outline(Shape s, double halfWidth);
// Grows (positive) or shrinks (negative) a shape; growing a shrunk polygon rounds its corners.
Shape grow(Shape s, double by);
Shape unite(Shape a, Shape b);
Shape subtract(Shape from, Shape cut);
Shape intersect(Shape a, Shape b);

Paint solid(const Color& c);
Paint verticalGradient(double y0, const Color& top, double y1, const Color& bottom);

// A picture of width × height units, rastered at `scale` pixels to the unit: shapes, paints and
// positions are given in units, so one drawing serves the 1x image and its "@2x" twin.
class Canvas {
public:
    Canvas(int width, int height, int scale = 1);

    // In pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    int scale() const { return scale_; }

    // Source-over fill of a shape; softness widens the anti-aliased edge, in pixels (for
    // shadows, which should then grow with the scale).
    void fill(const Shape& shape, const Paint& paint, double opacity = 1.0, double softness = 1.0);
    void fillAll(const Paint& paint);
    // Source-over of another canvas of the same scale with its top-left corner at (x, y) units.
    void draw(const Canvas& source, int x, int y);
    Canvas crop(int x, int y, int width, int height) const;
    // Sets one pixel from 8-bit straight colour (for glyphs placed pixel by pixel at scale 1).
    void setPixel(int x, int y, int r, int g, int b, int a);

    // Rows top to bottom of straight-alpha bytes, four per pixel (R, G, B, A).
    std::vector<uint8_t> rgba8() const;

private:
    struct Premultiplied {
        double r = 0, g = 0, b = 0, a = 0;
    };
    void blend(int x, int y, const Color& c, double coverage);

    int width_;
    int height_;
    int scale_;
    std::vector<Premultiplied> pixels_;
};

}  // namespace artwork
