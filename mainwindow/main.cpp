// The program entry: one application object, one window, the event loop.
#include <QApplication>

#include "font_substitutes.h"
#include "main_widget.h"
#include "main_widget_resources.h"
#include "panel_style.h"

int main(int argc, char* argv[]) {
    register_main_widget_resources();
    QApplication application(argc, argv);
    QApplication::setStyle(new PanelStyle);
    install_font_substitutes();
    Main_Widget window;
    window.show();
    return application.exec();
}
