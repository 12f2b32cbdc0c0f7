// Images at the resolution of the screen. Qt looks for "name@2x.png" beside "name.png" where
// it loads icons and style-sheet backgrounds for a screen whose device pixel ratio is above 1,
// but not where a widget loads a QPixmap of its own; and Qt 5 slices a "@2x" border image by
// numbers meant for the 1x one, in the pixels of the file it loaded. These follow Qt's rule in
// both places.
#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

// The image to paint on a device of that pixel ratio: the "@2x" file where one exists and the
// ratio is above 1, which comes with device pixel ratio 2 and so paints at the 1x size.
QPixmap load_pixmap_for_ratio(const QString& path, qreal device_pixel_ratio);

// `style_sheet` with each border image that has a "@2x" file switched to that file and its
// slices doubled, so they cut the same part of the picture; unchanged at ratio 1.
QString style_sheet_for_ratio(const QString& style_sheet, qreal device_pixel_ratio);

// Rewrites the widget's own style sheet for its pixel ratio. Call it before the widget is
// shown: the choice is made once, as Qt makes its own for style-sheet images.
void use_border_images_for_ratio(QWidget* widget);
