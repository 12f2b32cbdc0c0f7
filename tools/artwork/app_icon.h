// The panel's icon: a yellow tile carrying the direction pad, drawn at any pixel size for the
// window icon and the desktop's icon theme, and written as SVG from the same geometry.
#pragma once

#include <string>
#include <vector>

#include "artwork.h"
#include "canvas.h"

namespace artwork {

// The icon at size × size pixels. Full bleed paints the corners in the rim colour (the window
// icon, whose mask Qt ignores); otherwise the corners outside the rounded tile stay clear.
Canvas appIcon(int size, bool fullBleed);

// The same icon as a scalable SVG document.
std::string appIconSvg();

// The desktop icon theme's files: "NxN.png" at the usual hicolor sizes and "scalable.svg".
std::vector<ArtworkFile> renderDesktopIcons();

}  // namespace artwork
