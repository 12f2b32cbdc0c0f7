// Stand-ins for the Windows fonts that the form names.
#include "font_substitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

void install_font_substitutes() {
    struct Substitute {
        const char* family;
        const char* standIn;
    };
    static const Substitute kSubstitutes[] = {
        {"微软雅黑", "WenQuanYi Micro Hei"},
        {"Consolas", "DejaVu Sans Mono"},
        {"Arial", "Liberation Sans"},
    };
    const QStringList families = QFontDatabase().families();
    for (const Substitute& substitute : kSubstitutes) {
        const QString family = QString::fromUtf8(substitute.family);
        if (!families.contains(family, Qt::CaseInsensitive)) {
            QFont::insertSubstitution(family, QString::fromUtf8(substitute.standIn));
        }
    }
}
