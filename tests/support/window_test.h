// The main() of the window tests: the panel's images registered before the application object,
// as the program's own entry does, then the test object run by QtTest.
#pragma once

#include <functional>
#include <memory>

#include <QLatin1String>
#include <QObject>
#include <QWidget>

namespace window_test {

// The window's child of that object name; a missing one ends the test program, naming it.
template <typename T = QWidget>
T* child(const QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QLatin1String(name));
    if (found == nullptr) {
        qFatal("no widget %s", name);
    }
    return found;
}

enum class Setup {
    Images,        // the images registered, nothing more
    AsTheProgram,  // also the program's high-DPI scaling and its style, as the program sets them
};

// Makes the application and then the test object, and runs its tests.
int Run(int argc, char* argv[], const std::function<std::unique_ptr<QObject>()>& makeTest,
        Setup setup = Setup::Images);

}  // namespace window_test

// In place of QTEST_MAIN for a test of the window.
#define WINDOW_TEST_MAIN(TestObject)                                                        \
    int main(int argc, char* argv[]) {                                                      \
        return window_test::Run(argc, argv, [] { return std::make_unique<TestObject>(); }); \
    }
