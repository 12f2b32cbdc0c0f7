// Preloaded into the real panel: stands in front of QApplication's constructor, writes whether
// the panel's images were registered by then to the file $ENTRY_ORDER_LOG, and ends the program.
#include <QFile>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

// QApplication::QApplication(int&, char**, int), as the Itanium C++ ABI names it.
void StandInForTheApplication(void* self, int& argc, char** argv,
                              int flags) __asm__("_ZN12QApplicationC1ERiPPci");

void StandInForTheApplication(void*, int&, char**, int) {
    const bool registered = QFile::exists(QStringLiteral(":/Main_Widget/Resources/bg22.png"));
    if (FILE* log = std::fopen(std::getenv("ENTRY_ORDER_LOG"), "w")) {
        std::fputs(registered ? "registered\n" : "not registered\n", log);
        std::fclose(log);
    }
    _exit(0);
}
