// The program entry: one application object, one window, the event loop.
#include <QApplication>

#include "font_substitutes.h"
#include "high_dpi_scaling.h"
#include "main_widget.h"
#include "main_widget_resources.h"
#include "panel_style.h"

int main(int argc, char* argv[]) {
    // The panel draws nothing with OpenGL; loading the X server's GL integration would cost
    // start-up time and memory for nothing. A setting of the user's own is left alone.
    const bool withoutGl = !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
    if (withoutGl) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
    register_main_widget_resources();
    enable_high_dpi_scaling();
    QApplication application(argc, argv);
    // Lets desktop shells match the window to its installed desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.cameracontroller.CameraController"));
    QApplication::setStyle(new PanelStyle);
    install_font_substitutes();
    Main_Widget window;
    window.show();
    // Read when the first window was made; the programs the panel starts (the readme viewer)
    // get the environment as the user had it.
    if (withoutGl) {
        qunsetenv("QT_XCB_GL_INTEGRATION");
    }
    return application.exec();
}
