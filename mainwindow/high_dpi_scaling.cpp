// Qt 5 scales only when asked; Qt 6 always scales and always uses high-resolution pixmaps.
#include "high_dpi_scaling.h"

#include <QGuiApplication>

void enable_high_dpi_scaling() {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // Without it QIcon hands out 1x pixmaps on every screen, whatever "@2x" files exist.
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
#if QT_VERSION >= QT_VERSION_CHECK(5, 14, 0)
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#endif
}
