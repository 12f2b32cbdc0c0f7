// The resource folder's files: which drawing each name gets and how it is encoded.
#include "artwork.h"

#include <algorithm>
#include <string>
#include <utility>

#include "designs.h"
#include "ico_writer.h"
#include "png_writer.h"

namespace artwork {

namespace {

ArtworkFile png(const std::string& name, const Canvas& canvas, PngColor color = PngColor::Rgba) {
    return {name, encodePng(canvas.width(), canvas.height(), canvas.rgba8(), color)};
}

// Every image the window shows, drawn at `scale` pixels to the unit and named as Qt looks for
// it on a screen of that pixel ratio ("name@2x.png" beside "name.png").
std::vector<ArtworkFile> windowImages(int scale) {
    const std::string suffix = scale == 1 ? ".png" : "@" + std::to_string(scale) + "x.png";
    const auto file = [&](const char* name, const Canvas& canvas, PngColor color = PngColor::Rgba) {
        return png(name + suffix, canvas, color);
    };
    const Canvas page = movePage(scale);
    // btn_wide (30 × 30 at 280, 144) centres its 15 × 14 frame at (287, 152) of the move page.
    // "wide.png" has no alpha channel, so its frames are painted onto that part of the page.
    const Canvas wideBackdrop = page.crop(287, 152, 15, 14);
    return {
        file("PTZ01", tabIcon(TabGlyph::Move, false, scale)),
        file("bg", scrolledContents(scale)),
        file("bg22", windowBackground(scale)),
        file("btn_hover", framedButton(false, scale)),
        file("btn_pressed", framedButton(true, scale)),
        file("close", closeGlyph(scale)),
        file("down", arrowStrip(Direction::Down, scale)),
        file("image00", tabIcon(TabGlyph::Picture, true, scale)),
        file("image01", tabIcon(TabGlyph::Picture, false, scale)),
        file("image_logo", picturePage(scale)),
        file("left", arrowStrip(Direction::Left, scale)),
        file("logo_bk", page),
        file("min", minimiseGlyph(scale)),
        file("ptz00", tabIcon(TabGlyph::Move, true, scale)),
        file("readme", readmeGlyph(scale)),
        file("right", arrowStrip(Direction::Right, scale)),
        file("slider_bg", sliderGroove(scale)),
        file("slider_butten", sliderHandle(scale)),
        file("slider_now", sliderFill(scale)),
        file("tele", zoomStrip(true, scale)),
        file("up", arrowStrip(Direction::Up, scale)),
        file("wide", zoomStrip(false, scale, &wideBackdrop), PngColor::Rgb),
    };
}

}  // namespace

std::vector<ArtworkFile> renderArtwork() {
    std::vector<ArtworkFile> files = windowImages(1);
    for (ArtworkFile& file : windowImages(2)) {
        files.push_back(std::move(file));
    }
    // Carried in the resource tree but not shown by the window: one size is enough.
    const std::vector<ArtworkFile> unshown = {
        png("Anti-Flicker.png", caption("Anti-Flicker", 61, 10)),
        png("Auto.png", caption("Auto", 24, 9)),
        png("Camera.png", caption("Camera", 37, 9)),
        png("Focus.png", caption("Focus", 27, 9)),
        png("Zoom.png", caption("Zoom", 28, 9)),
        png("far.png", focusStrip(true)),
        png("near.png", focusStrip(false)),
        png("preset00.png", tabIcon(TabGlyph::Preset, true)),
        png("preset01.png", tabIcon(TabGlyph::Preset, false)),
        png("scrollarea.png", scrollAreaPanel()),
    };
    files.insert(files.end(), unshown.begin(), unshown.end());
    // The window icon is read at its one size on every screen.
    const Canvas icon = windowIcon();
    files.push_back({"parolux.ico", encodeIco(icon.width(), icon.height(), icon.rgba8())});
    std::sort(files.begin(), files.end(),
              [](const ArtworkFile& a, const ArtworkFile& b) { return a.name < b.name; });
    return files;
}

}  // namespace artwork
