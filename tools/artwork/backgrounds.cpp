// Page and window backgrounds. They are drawn for the places where the window shows them, so
// raised parts sit behind the controls that belong to them.
#include <cmath>

#include "designs.h"
#include "palette.h"

namespace artwork {

namespace {

Shape shifted(Shape s, double dx, double dy) {
    return [=](double x, double y) { return s(x - dx, y - dy); };
}

// A white panel lifted off the page by a soft shadow, with a hairline edge.
void raisedPanel(Canvas& canvas, const Shape& panel) {
    canvas.fill(shifted(panel, 0, 1.5), solid(palette::shadow), 0.10, 6.0 * canvas.scale());
    canvas.fill(panel, solid(palette::card));
    canvas.fill(outline(panel, 0.5), solid(palette::hairline));
}

void horizontalRule(Canvas& canvas, double x0, double x1, int y, const Color& color) {
    canvas.fill(roundedRect(x0, y, x1, y + 1, 0), solid(color));
}

}  // namespace

Canvas windowBackground(int scale) {
    Canvas bg(380, 300, scale);
    bg.fillAll(solid(palette::surface));
    // Title strip: the title, readme, minimise and close buttons sit on it.
    bg.fill(roundedRect(0, 0, 380, 22, 0),
            verticalGradient(0, palette::white, 22, rgb(248, 248, 249)));
    bg.fill(roundedRect(0, 0, 380, 3, 0), solid(palette::accent));
    horizontalRule(bg, 0, 380, 21, palette::hairline);
    // Band behind the tab bar, the "Camera" caption and the device list.
    bg.fill(roundedRect(0, 22, 380, 75, 0),
            verticalGradient(22, rgb(238, 239, 241), 75, palette::band));
    // The frameless window draws its own edge.
    bg.fill(outline(roundedRect(0, 0, 380, 300, 0), 1.0), solid(palette::frame));
    bg.fill(roundedRect(0, 0, 380, 1, 0), solid(palette::accentDeep));
    return bg;
}

Canvas movePage(int scale) {
    Canvas page(380, 225, scale);
    page.fillAll(solid(palette::surface));

    // Direction pad: the four arrow buttons sit on its ring, centred on (89, 104).
    const double cx = 89, cy = 104;
    raisedPanel(page, circle(cx, cy, 70));
    for (int k = 0; k < 4; ++k) {
        const double angle = M_PI / 4 + k * M_PI / 2;
        const double dx = std::cos(angle), dy = std::sin(angle);
        page.fill(segment(cx + dx * 31, cy + dy * 31, cx + dx * 66, cy + dy * 66, 0.5),
                  solid(palette::hairline));
    }
    page.fill(circle(cx, cy, 28), solid(rgb(241, 242, 244)));
    page.fill(outline(circle(cx, cy, 28), 0.5), solid(palette::hairline));
    page.fill(outline(circle(cx, cy, 9), 1.2), solid(rgb(200, 203, 208)));
    page.fill(circle(cx, cy, 3), solid(palette::accentDeep));

    // Zoom rail: tele on top, the "Zoom" caption, wide below.
    raisedPanel(page, roundedRect(275, 34, 313, 178, 19));
    horizontalRule(page, 283, 305, 86, palette::hairline);
    horizontalRule(page, 283, 305, 130, palette::hairline);
    return page;
}

Canvas picturePage(int scale) {
    Canvas page(380, 225, scale);
    page.fillAll(solid(palette::field));
    // Footer under the scrolled list: anti-flicker and Reset.
    page.fill(roundedRect(0, 164, 380, 225, 0), solid(palette::band));
    horizontalRule(page, 0, 380, 164, palette::hairline);
    return page;
}

Canvas scrolledContents(int scale) {
    // Flat, so that it repeats down the 360-pixel list without a seam.
    Canvas contents(380, 225, scale);
    contents.fillAll(solid(palette::field));
    return contents;
}

Canvas scrollAreaPanel() {
    Canvas panel(360, 360);
    panel.fillAll(solid(palette::field));
    panel.fill(outline(roundedRect(0, 0, 360, 360, 0), 1.0), solid(palette::hairline));
    return panel;
}

}  // namespace artwork
