// The icon's geometry, kept in one 80-unit design square so that the raster sizes and the SVG
// cannot drift apart.
#include "app_icon.h"

#include <cmath>
#include <cstdio>

#include "palette.h"
#include "png_writer.h"

namespace artwork {

namespace {

constexpr double kDesign = 80;  // the window icon's size, where one unit is one pixel
constexpr double kRimRadius = 14;
constexpr double kInset = 2;  // the rim shows this wide around the tile
constexpr double kTileRadius = 12;

// The direction pad: a ring round four arrows and a hub.
struct Pad {
    double ringRadius, ringHalfWidth;
    double arrowOffset;  // from the centre to each arrow's middle
    double arrowLength, arrowHalfBase, arrowRounding;
    double hubRadius;  // none when 0
};
constexpr Pad kPad = {25, 3.4, 15, 6.5, 7.5, 0.7, 5};
// Below 32 pixels the hub and the arrows would run together: larger arrows, no hub.
constexpr Pad kSmallPad = {27, 4, 15, 9, 7, 0.5, 0};
constexpr int kSmallBelow = 32;

constexpr int kDesktopSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

struct Arrow {
    double fx, fy;  // the direction it points in
};
constexpr Arrow kArrows[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

// A triangle pointing along (fx, fy) whose middle is at (cx, cy).
std::vector<Point> arrowCorners(double cx, double cy, double fx, double fy, double length,
                                double halfBase) {
    const double px = -fy, py = fx;  // across the direction
    const double tipX = cx + fx * length / 2, tipY = cy + fy * length / 2;
    const double baseX = cx - fx * length / 2, baseY = cy - fy * length / 2;
    return {{tipX, tipY},
            {baseX + px * halfBase, baseY + py * halfBase},
            {baseX - px * halfBase, baseY - py * halfBase}};
}

// Scaled by s, in the same operations for every size, so that s = 1 gives the window icon's
// pixels exactly.
std::vector<Point> arrowAt(const Pad& pad, const Arrow& arrow, double c, double s) {
    return arrowCorners(c + arrow.fx * pad.arrowOffset * s, c + arrow.fy * pad.arrowOffset * s,
                        arrow.fx, arrow.fy, pad.arrowLength * s, pad.arrowHalfBase * s);
}

std::string hex(const Color& color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(color.r * 255)),
                  static_cast<int>(std::lround(color.g * 255)),
                  static_cast<int>(std::lround(color.b * 255)));
    return text;
}

// Shortest exact decimal for the few coordinates the SVG carries (all multiples of 1/20).
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

}  // namespace

Canvas appIcon(int size, bool fullBleed) {
    const double s = size / kDesign;
    const double c = size / 2.0;
    Canvas icon(size, size);
    if (fullBleed) {
        icon.fillAll(solid(palette::accentDeep));
    } else {
        icon.fill(roundedRect(0, 0, size, size, kRimRadius * s), solid(palette::accentDeep));
    }
    icon.fill(
        roundedRect(kInset * s, kInset * s, size - kInset * s, size - kInset * s, kTileRadius * s),
        verticalGradient(kInset * s, palette::accentLight, size - kInset * s, palette::accent));
    const Pad& p = size < kSmallBelow ? kSmallPad : kPad;
    Shape pad = outline(circle(c, c, p.ringRadius * s), p.ringHalfWidth * s);
    for (const Arrow& arrow : kArrows) {
        pad = unite(pad, grow(polygon(arrowAt(p, arrow, c, s)), p.arrowRounding * s));
    }
    if (p.hubRadius > 0) {
        pad = unite(pad, circle(c, c, p.hubRadius * s));
    }
    icon.fill(pad, solid(palette::ink));
    return icon;
}

std::string appIconSvg() {
    const std::string d = number(kDesign), c = number(kDesign / 2), ink = hex(palette::ink);
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + d + "\" height=\"" + d +
           "\" viewBox=\"0 0 " + d + " " + d + "\">\n";
    svg += "  <defs>\n";
    svg += "    <linearGradient id=\"tile\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" +
           number(kInset) + "\" x2=\"0\" y2=\"" + number(kDesign - kInset) + "\">\n";
    svg += "      <stop offset=\"0\" stop-color=\"" + hex(palette::accentLight) + "\"/>\n";
    svg += "      <stop offset=\"1\" stop-color=\"" + hex(palette::accent) + "\"/>\n";
    svg += "    </linearGradient>\n";
    svg += "  </defs>\n";
    svg += "  <rect width=\"" + d + "\" height=\"" + d + "\" rx=\"" + number(kRimRadius) +
           "\" fill=\"" + hex(palette::accentDeep) + "\"/>\n";
    const std::string inner = number(kDesign - 2 * kInset);
    svg += "  <rect x=\"" + number(kInset) + "\" y=\"" + number(kInset) + "\" width=\"" + inner +
           "\" height=\"" + inner + "\" rx=\"" + number(kTileRadius) + "\" fill=\"url(#tile)\"/>\n";
    svg += "  <circle cx=\"" + c + "\" cy=\"" + c + "\" r=\"" + number(kPad.ringRadius) +
           "\" fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"" +
           number(2 * kPad.ringHalfWidth) + "\"/>\n";
    // Rounded triangles: a polygon stroked with round joins is the polygon grown by half the
    // stroke, which is how the raster sizes round them.
    for (const Arrow& arrow : kArrows) {
        std::string points;
        for (const Point& p : arrowAt(kPad, arrow, kDesign / 2, 1.0)) {
            points += (points.empty() ? "" : " ") + number(p.first) + "," + number(p.second);
        }
        svg += "  <polygon points=\"" + points + "\" fill=\"" + ink + "\" stroke=\"" + ink +
               "\" stroke-width=\"" + number(2 * kPad.arrowRounding) +
               "\" stroke-linejoin=\"round\"/>\n";
    }
    svg += "  <circle cx=\"" + c + "\" cy=\"" + c + "\" r=\"" + number(kPad.hubRadius) +
           "\" fill=\"" + ink + "\"/>\n";
    svg += "</svg>\n";
    return svg;
}

std::vector<ArtworkFile> renderDesktopIcons() {
    std::vector<ArtworkFile> files;
    for (int size : kDesktopSizes) {
        const Canvas icon = appIcon(size, false);
        files.push_back({std::to_string(size) + "x" + std::to_string(size) + ".png",
                         encodePng(size, size, icon.rgba8(), PngColor::Rgba)});
    }
    const std::string svg = appIconSvg();
    files.push_back({"scalable.svg", std::vector<uint8_t>(svg.begin(), svg.end())});
    return files;
}

}  // namespace artwork
