// The "@2x" file beside an image, and style-sheet border images rewritten to use it.
#include "high_dpi_images.h"

#include <QFile>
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
    // Scanned by hand: a regular expression's compiled matcher reads past the end of the text,
    // which memcheck of the panel reports.
    QString rewritten;
    int copied = 0;
    const QLatin1String property("border-image");
    for (int at = style_sheet.indexOf(property); at >= 0;
         at = style_sheet.indexOf(property, at + property.size())) {
        // "border-image: url(path) top [right [bottom [left]]]", the url optionally quoted.
        int i = at + property.size();
        const auto skip_spaces = [&] {
            while (i < style_sheet.size() && style_sheet.at(i).isSpace()) {
                ++i;
            }
        };
        const auto take = [&](QLatin1String text) {
            skip_spaces();
            if (!QStringView(style_sheet).mid(i).startsWith(text)) {
                return false;
            }
            i += text.size();
            return true;
        };
        if (!take(QLatin1String(":")) || !take(QLatin1String("url("))) {
            continue;
        }
        skip_spaces();
        const int url_start = i;
        const QChar quote = i < style_sheet.size() && (style_sheet.at(i) == QLatin1Char('"') ||
                                                       style_sheet.at(i) == QLatin1Char('\''))
                                ? style_sheet.at(i++)
                                : QChar();
        const int path_start = i;
        while (i < style_sheet.size() && style_sheet.at(i) != QLatin1Char(')') &&
               (quote.isNull() || style_sheet.at(i) != quote)) {
            ++i;
        }
        const QString path = style_sheet.mid(path_start, i - path_start).trimmed();
        if (!quote.isNull() && (i == style_sheet.size() || style_sheet.at(i++) != quote)) {
            continue;
        }
        const int url_end = i;
        if (!take(QLatin1String(")"))) {
            continue;
        }
        QString slices;
        int slices_end = i;
        for (int count = 0; count < 4; ++count) {
            int digit = slices_end;
            while (digit < style_sheet.size() && style_sheet.at(digit).isSpace()) {
                ++digit;
            }
            int number_end = digit;
            while (number_end < style_sheet.size() && style_sheet.at(number_end).isDigit()) {
                ++number_end;
            }
            if (digit == slices_end || number_end == digit) {
                break;
            }
            slices += QLatin1Char(' ') +
                      QString::number(style_sheet.mid(digit, number_end - digit).toInt() * 2);
            slices_end = number_end;
        }
        const QString at_2x = at_2x_path(path, device_pixel_ratio);
        if (slices.isEmpty() || at_2x.isEmpty()) {
            continue;
        }
        // Named outright, the "@2x" file is read at its own pixels, which the doubled slices
        // count in; Qt's own look-up would leave it to the screen under the widget. Quoted:
        // Qt's style sheet parser drops a rule whose bare url holds an "@".
        rewritten += style_sheet.mid(copied, url_start - copied) + QLatin1Char('"') + at_2x +
                     QLatin1Char('"') + style_sheet.mid(url_end, i - url_end) + slices;
        copied = slices_end;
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
