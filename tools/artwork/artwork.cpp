// The resource folder's files: which drawing each name gets and how it is encoded.
#include "artwork.h"

#include <algorithm>

#include "designs.h"
#include "ico_writer.h"
#include "png_writer.h"

namespace artwork {

namespace {

ArtworkFile png(const std::string& name, const Canvas& canvas, PngColor color = PngColor::Rgba) {
    return {name, encodePng(canvas.width(), canvas.height(), canvas.rgba8(), color)};
}

}  // namespace

std::vector<ArtworkFile> renderArtwork() {
    const Canvas page = movePage();
    // btn_wide (30 × 30 at 280, 144) centres its 15 × 14 frame at (287, 152) of the move page.
    // "wide.png" has no alpha channel, so its frames are painted onto that part of the page.
    const Canvas wideBackdrop = page.crop(287, 152, 15, 14);

    std::vector<ArtworkFile> files = {
        png("Anti-Flicker.png", caption("Anti-Flicker", 61, 10)),
        png("Auto.png", caption("Auto", 24, 9)),
        png("Camera.png", caption("Camera", 37, 9)),
        png("Focus.png", caption("Focus", 27, 9)),
        png("PTZ01.png", tabIcon(TabGlyph::Move, false)),
        png("Zoom.png", caption("Zoom", 28, 9)),
        png("bg.png", scrolledContents()),
        png("bg22.png", windowBackground()),
        png("btn_hover.png", framedButton(false)),
        png("btn_pressed.png", framedButton(true)),
        png("close.png", closeGlyph()),
        png("down.png", arrowStrip(Direction::Down)),
        png("far.png", focusStrip(true)),
        png("image00.png", tabIcon(TabGlyph::Picture, true)),
        png("image01.png", tabIcon(TabGlyph::Picture, false)),
        png("image_logo.png", picturePage()),
        png("left.png", arrowStrip(Direction::Left)),
        png("logo_bk.png", page),
        png("min.png", minimiseGlyph()),
        png("near.png", focusStrip(false)),
        png("preset00.png", tabIcon(TabGlyph::Preset, true)),
        png("preset01.png", tabIcon(TabGlyph::Preset, false)),
        png("ptz00.png", tabIcon(TabGlyph::Move, true)),
        png("readme.png", readmeGlyph()),
        png("right.png", arrowStrip(Direction::Right)),
        png("scrollarea.png", scrollAreaPanel()),
        png("slider_bg.png", sliderGroove()),
        png("slider_butten.png", sliderHandle()),
        png("slider_now.png", sliderFill()),
        png("tele.png", zoomStrip(true)),
        png("up.png", arrowStrip(Direction::Up)),
        png("wide.png", zoomStrip(false, &wideBackdrop), PngColor::Rgb),
    };
    const Canvas icon = windowIcon();
    files.push_back({"parolux.ico", encodeIco(icon.width(), icon.height(), icon.rgba8())});
    std::sort(files.begin(), files.end(),
              [](const ArtworkFile& a, const ArtworkFile& b) { return a.name < b.name; });
    return files;
}

}  // namespace artwork
