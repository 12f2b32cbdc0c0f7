// The second reference for start-up: the panel's own Designer form with its images, shown by Qt
// alone. What the panel takes beyond this is the cost of its own start-up logic.
//
// No camera, no start-up steps and none of the panel's window set-up come along.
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
