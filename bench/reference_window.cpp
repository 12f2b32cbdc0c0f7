// The reference for start-up: the least a Qt Widgets program does to put a window of the panel's
// size on the screen, built with the same compiler, flags and Qt as the panel.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Reference window"));
    window.setWindowTitle(QStringLiteral("Reference window"));
    window.resize(380, 300);
    window.show();
    return application.exec();
}
