// The window tests' application, set up before any test object exists.
#include "window_test.h"

#include <QApplication>
#include <QtTest>

#include "high_dpi_scaling.h"
#include "main_widget_resources.h"
#include "panel_style.h"

namespace window_test {

int Run(int argc, char* argv[], const std::function<std::unique_ptr<QObject>()>& makeTest,
        Setup setup) {
    register_main_widget_resources();
    if (setup == Setup::AsTheProgram) {
        // Only the program-like setup turns scaling on, and it does so before the application
        // object is made, as the program's own entry does.
        enable_high_dpi_scaling();
    }
    QApplication application(argc, argv);
    if (setup == Setup::AsTheProgram) {
        QApplication::setStyle(new PanelStyle);
    }
    // Made only once the application exists, and declared after it, so the test object is
    // destroyed before the application.
    const std::unique_ptr<QObject> test = makeTest();
    return QTest::qExec(test.get(), argc, argv);
}

}  // namespace window_test
