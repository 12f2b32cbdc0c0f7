// The "@2x" file beside an image, and style-sheet border images rewritten to use it.
#include "high_dpi_images.h"

#include <QFile>
#include <QRegularExpression>
#include <QWidget>

namespace {

// Qt's own rule: any ratio above 1 takes the "@2x" file, unless the user switched that off.
QString at_2x_path(const QString& path, qreal device_pixel_ratio) {
    if (device_pixel_ratio <= 1.0 ||
        !qEnvironmentVariableIsEmpty("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING")) {
        return QString();
    }
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const int name_end = dot > path.lastIndexOf(QLatin1Char('/')) ? dot : path.size();
    QString at_2x = path;
    at_2x.insert(name_end, QLatin1String("@2x"));
    return QFile::exists(at_2x) ? at_2x : QString();
}

}  // namespace

QPixmap load_pixmap_for_ratio(const QString& path, qreal device_pixel_ratio) {
    const QString at_2x = at_2x_path(path, device_pixel_ratio);
    // Qt's image reader gives a "@2x" file its device pixel ratio from the name.
    return QPixmap(at_2x.isEmpty() ? path : at_2x);
}

QString style_sheet_for_ratio(const QString& style_sheet, qreal device_pixel_ratio) {
    if (device_pixel_ratio <= 1.0) {
        return style_sheet;
    }
    // "border-image: url(path) top [right [bottom [left]]]", the url optionally quoted.
    static const QRegularExpression border_image(QStringLiteral(
        R"((border-image\s*:\s*url\(\s*)(["']?)([^"')]+)\2(\s*\))((?:\s+\d+){1,4}))"));
    static const QRegularExpression number(QStringLiteral("\\d+"));
    QString rewritten;
    int copied = 0;
    QRegularExpressionMatchIterator matches = border_image.globalMatch(style_sheet);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString at_2x = at_2x_path(match.captured(3), device_pixel_ratio);
        if (at_2x.isEmpty()) {
            continue;
        }
        // Named outright, the "@2x" file is read at its own pixels, which the doubled slices
        // count in; Qt's own look-up would leave it to the screen under the widget.
        QString slices;
        QRegularExpressionMatchIterator numbers = number.globalMatch(match.captured(5));
        while (numbers.hasNext()) {
            slices += QLatin1Char(' ') + QString::number(numbers.next().captured().toInt() * 2);
        }
        // Quoted: Qt's style sheet parser drops a rule whose bare url holds an "@".
        rewritten += style_sheet.mid(copied, match.capturedStart() - copied) + match.captured(1) +
                     QLatin1Char('"') + at_2x + QLatin1Char('"') + match.captured(4) + slices;
        copied = match.capturedEnd();
    }
    return rewritten + style_sheet.mid(copied);
}

void use_border_images_for_ratio(QWidget* widget) {
    const QString style_sheet =
        style_sheet_for_ratio(widget->styleSheet(), widget->devicePixelRatioF());
    if (style_sheet != widget->styleSheet()) {
        widget->setStyleSheet(style_sheet);
    }
}
