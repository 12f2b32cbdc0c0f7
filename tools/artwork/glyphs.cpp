// Glyphs, icons and control parts: everything that is not a page background.
#include <cmath>
#include <vector>

#include "app_icon.h"
#include "designs.h"
#include "palette.h"
#include "pixel_font.h"

namespace artwork {

namespace {

enum class Look { Normal, Hover, Pressed };
constexpr Look kFrames[] = {Look::Normal, Look::Hover, Look::Pressed};

// A glyph at rest is grey, under the pointer it darkens, pressed it lights up in the accent
// with a dark rim so that it still reads on a white surface.
void paintGlyph(Canvas& canvas, const Shape& shape, Look look) {
    switch (look) {
        case Look::Normal:
            canvas.fill(shape, solid(palette::glyph));
            break;
        case Look::Hover:
            canvas.fill(shape, solid(palette::ink));
            break;
        case Look::Pressed:
            canvas.fill(grow(shape, 0.35), solid(palette::accentEdge));
            canvas.fill(grow(shape, -0.75), solid(palette::accent));
            break;
    }
}

// A rounded triangle pointing along (fx, fy) from a frame's centre.
Shape arrowHead(double cx, double cy, double fx, double fy, double length, double halfBase) {
    const double px = -fy, py = fx;  // across the direction
    const double tipX = cx + fx * length / 2, tipY = cy + fy * length / 2;
    const double baseX = cx - fx * length / 2, baseY = cy - fy * length / 2;
    return grow(polygon({{tipX, tipY},
                         {baseX + px * halfBase, baseY + py * halfBase},
                         {baseX - px * halfBase, baseY - py * halfBase}}),
                0.7);
}

// One 8-bit alpha value per pixel, in the ink colour; used where a glyph is so small that
// every pixel is placed by hand.
Canvas handDrawn(int width, int height, const std::vector<int>& alpha, const Color& color) {
    Canvas canvas(width, height);
    const int r = static_cast<int>(std::lround(color.r * 255));
    const int g = static_cast<int>(std::lround(color.g * 255));
    const int b = static_cast<int>(std::lround(color.b * 255));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            canvas.setPixel(x, y, r, g, b, alpha[static_cast<size_t>(y) * width + x]);
        }
    }
    return canvas;
}

}  // namespace

Canvas arrowStrip(Direction direction, int scale) {
    const bool vertical = direction == Direction::Up || direction == Direction::Down;
    const int frameWidth = vertical ? 21 : 10, frameHeight = vertical ? 10 : 21;
    double fx = 0, fy = 0;
    switch (direction) {
        case Direction::Up:
            fy = -1;
            break;
        case Direction::Down:
            fy = 1;
            break;
        case Direction::Left:
            fx = -1;
            break;
        case Direction::Right:
            fx = 1;
            break;
    }
    Canvas strip(frameWidth * 3, frameHeight, scale);
    for (int i = 0; i < 3; ++i) {
        const double cx = frameWidth * i + frameWidth / 2.0, cy = frameHeight / 2.0;
        paintGlyph(strip, arrowHead(cx, cy, fx, fy, 6.2, 7.6), kFrames[i]);
    }
    return strip;
}

Canvas zoomStrip(bool zoomIn, int scale, const Canvas* backdrop) {
    constexpr int kWidth = 15, kHeight = 14;
    Canvas strip(kWidth * 3, kHeight, scale);
    for (int i = 0; i < 3; ++i) {
        const double ox = kWidth * i;
        Canvas frame(kWidth, kHeight, scale);
        if (backdrop) {
            frame.draw(*backdrop, 0, 0);
        }
        const double cx = 6.2, cy = 6.0;
        Shape lens = outline(circle(cx, cy, 4.4), 0.85);
        Shape handle = segment(9.7, 9.5, 12.9, 12.6, 1.2);
        Shape sign = segment(cx - 2.0, cy, cx + 2.0, cy, 0.7);
        if (zoomIn) {
            sign = unite(sign, segment(cx, cy - 2.0, cx, cy + 2.0, 0.7));
        }
        const Shape glyph = unite(unite(lens, handle), sign);
        const Look look = kFrames[i];
        if (look == Look::Pressed) {
            frame.fill(circle(cx, cy, 3.9), solid(palette::accent));
            frame.fill(glyph, solid(palette::ink));
        } else {
            frame.fill(glyph, solid(look == Look::Hover ? palette::ink : palette::glyph));
        }
        strip.draw(frame, static_cast<int>(ox), 0);
    }
    return strip;
}

Canvas focusStrip(bool far) {
    constexpr int kSize = 12;
    Canvas strip(kSize * 3, kSize);
    for (int i = 0; i < 3; ++i) {
        const double ox = kSize * i;
        Shape glyph;
        if (far) {
            // Mountains under the sun: focus at infinity.
            glyph = unite(polygon({{ox + 0.6, 10.8},
                                   {ox + 4.4, 4.2},
                                   {ox + 6.8, 8.2},
                                   {ox + 8.4, 6.2},
                                   {ox + 11.4, 10.8}}),
                          circle(ox + 9.3, 2.6, 1.5));
        } else {
            // A tulip: focus close up.
            glyph = grow(polygon({{ox + 3.2, 1.6},
                                  {ox + 4.7, 3.2},
                                  {ox + 6, 1.2},
                                  {ox + 7.3, 3.2},
                                  {ox + 8.8, 1.6},
                                  {ox + 8.6, 5.0},
                                  {ox + 6, 7.0},
                                  {ox + 3.4, 5.0}}),
                         0.3);
            glyph = unite(glyph, segment(ox + 6, 6.5, ox + 6, 11.2, 0.65));
            glyph = unite(glyph, segment(ox + 6.4, 10.2, ox + 9.0, 8.3, 0.8));
        }
        paintGlyph(strip, glyph, kFrames[i]);
    }
    return strip;
}

Canvas minimiseGlyph(int scale) {
    if (scale > 1) {
        Canvas glyph(8, 1, scale);
        glyph.fill(roundedRect(0, 0, 8, 1, 0), solid(palette::ink));
        return glyph;
    }
    return handDrawn(8, 1, {255, 255, 255, 255, 255, 255, 255, 255}, palette::ink);
}

Canvas closeGlyph(int scale) {
    if (scale > 1) {
        // The diagonals through the corner pixels' centres, as wide as the placed pixels look.
        Canvas glyph(6, 6, scale);
        glyph.fill(unite(segment(0.5, 0.5, 5.5, 5.5, 0.62), segment(5.5, 0.5, 0.5, 5.5, 0.62)),
                   solid(palette::ink));
        return glyph;
    }
    // Two crossing diagonals with softened shoulders, so the cross stays an X at 6 × 6.
    return handDrawn(6, 6, {255, 72,  0,   0,   72,  255,  //
                            72,  255, 72,  72,  255, 72,   //
                            0,   72,  255, 255, 72,  0,    //
                            0,   72,  255, 255, 72,  0,    //
                            72,  255, 72,  72,  255, 72,   //
                            255, 72,  0,   0,   72,  255},
                     palette::ink);
}

Canvas readmeGlyph(int scale) {
    if (scale > 1) {
        // The same page traced through the placed pixels' centres, one unit wide.
        Canvas glyph(8, 8, scale);
        const Shape page = polygon({{1.5, 0.5}, {5.0, 0.5}, {6.5, 2.0}, {6.5, 7.5}, {1.5, 7.5}});
        const Shape lines =
            unite(segment(3.5, 3.5, 4.5, 3.5, 0.5), segment(3.5, 5.5, 4.5, 5.5, 0.5));
        glyph.fill(unite(outline(page, 0.5), lines), solid(palette::ink));
        return glyph;
    }
    // A page with a folded corner and two lines of text.
    return handDrawn(8, 8, {0, 255, 255, 255, 255, 110, 0,   0,  //
                            0, 255, 0,   0,   0,   255, 110, 0,  //
                            0, 255, 0,   0,   0,   0,   255, 0,  //
                            0, 255, 0,   255, 255, 0,   255, 0,  //
                            0, 255, 0,   0,   0,   0,   255, 0,  //
                            0, 255, 0,   255, 255, 0,   255, 0,  //
                            0, 255, 0,   0,   0,   0,   255, 0,  //
                            0, 255, 255, 255, 255, 255, 255, 0},
                     palette::ink);
}

Canvas tabIcon(TabGlyph glyph, bool on, int scale) {
    Canvas icon(40, 47, scale);
    const double cx = 20, cy = 23.5;
    Shape shape;
    switch (glyph) {
        case TabGlyph::Move:
            // A ring around four arrow heads: the direction pad of the move page.
            shape = outline(circle(cx, cy, 12.2), 1.1);
            shape = unite(shape, arrowHead(cx, cy - 6.6, 0, -1, 3.2, 3.6));
            shape = unite(shape, arrowHead(cx, cy + 6.6, 0, 1, 3.2, 3.6));
            shape = unite(shape, arrowHead(cx - 6.6, cy, -1, 0, 3.2, 3.6));
            shape = unite(shape, arrowHead(cx + 6.6, cy, 1, 0, 3.2, 3.6));
            shape = unite(shape, circle(cx, cy, 1.8));
            break;
        case TabGlyph::Picture: {
            // A framed landscape: the picture controls.
            const Shape frame = roundedRect(cx - 12.5, cy - 10, cx + 12.5, cy + 10, 3);
            const Shape hills = polygon({{cx - 10.5, cy + 8},
                                         {cx - 4, cy - 1.5},
                                         {cx + 1, cy + 4.5},
                                         {cx + 4.5, cy + 1},
                                         {cx + 10.5, cy + 8}});
            shape = unite(outline(frame, 1.1), intersect(hills, frame));
            shape = unite(shape, circle(cx + 5.5, cy - 4.5, 2.4));
            break;
        }
        case TabGlyph::Preset: {
            // A star: a remembered position.
            std::vector<Point> star;
            for (int k = 0; k < 10; ++k) {
                const double angle = -M_PI / 2 + k * M_PI / 5;
                const double r = k % 2 == 0 ? 11.0 : 4.6;
                star.push_back({cx + r * std::cos(angle), cy + 0.8 + r * std::sin(angle)});
            }
            shape = grow(polygon(star), 0.6);
            break;
        }
    }
    icon.fill(shape, solid(on ? palette::ink : palette::glyphOff));
    return icon;
}

Canvas framedButton(bool lit, int scale) {
    Canvas button(84, 34, scale);
    const Shape outer = roundedRect(0, 0, 84, 34, 4);
    const Shape inner = roundedRect(1, 1, 83, 33, 3);
    if (lit) {
        button.fill(outer, solid(palette::accentDeep));
        button.fill(inner, verticalGradient(1, palette::accentLight, 33, palette::accent));
    } else {
        button.fill(outer, solid(palette::frame));
        button.fill(inner, verticalGradient(1, palette::white, 33, rgb(238, 239, 241)));
    }
    return button;
}

Canvas sliderGroove(int scale) {
    // Built row by row: the style sheet stretches the middle rows, so each row is one tone.
    Canvas groove(207, 7, scale);
    const Color rows[7] = {palette::frame,  rgb(214, 216, 220), palette::groove, palette::groove,
                           palette::groove, rgb(236, 237, 240), palette::frame};
    for (int y = 0; y < 7; ++y) {
        groove.fill(roundedRect(0, y, 207, y + 1, 0), solid(rows[y]));
    }
    groove.fill(outline(roundedRect(0.5, 0.5, 206.5, 6.5, 0), 0.5), solid(palette::frame));
    return groove;
}

Canvas sliderFill(int scale) {
    Canvas fill(50, 7, scale);
    fill.fill(roundedRect(0, 0, 50, 7, 2.5), solid(palette::accentDeep));
    fill.fill(roundedRect(0, 1, 50, 6, 2),
              verticalGradient(1, palette::accentLight, 6, palette::accent));
    return fill;
}

Canvas sliderHandle(int scale) {
    Canvas handle(12, 16, scale);
    handle.fill(roundedRect(0, 0, 12, 16, 4), solid(rgb(150, 155, 163)));
    handle.fill(roundedRect(1, 1, 11, 15, 3),
                verticalGradient(1, palette::white, 15, rgb(236, 238, 241)));
    // The grip sits in the middle slice, which the style sheet draws at its own width.
    handle.fill(roundedRect(5, 5, 7, 11, 1), solid(palette::accentDeep));
    return handle;
}

Canvas caption(const std::string& text, int width, int height) {
    Canvas canvas(width, height);
    const int textWidth = pixelTextWidth(text);
    drawPixelText(canvas, (width - textWidth) / 2, (height - 7) / 2, text, palette::ink);
    return canvas;
}

Canvas windowIcon() {
    // Full bleed: Qt reads a 24-bit icon without its mask, so any masked corner would show
    // black in the title bar; a square tile looks the same to Qt and to Windows.
    return appIcon(80, true);
}

}  // namespace artwork
