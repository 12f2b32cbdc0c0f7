// The second reference for start-up: the panel's own Designer form with its images, built and
// shown by Qt alone, with no camera, no start-up steps and no window set-up of the panel's.
// What the panel takes beyond this is the cost of its own start-up logic.
#include <QApplication>
#include <QMainWindow>

#include "main_widget_resources.h"
#include "ui_main_widget.h"

int main(int argc, char* argv[]) {
    register_main_widget_resources();
    QApplication application(argc, argv);
    QMainWindow window;
    Ui::Main_WidgetClass ui;
    ui.setupUi(&window);
    window.show();
    return application.exec();
}
