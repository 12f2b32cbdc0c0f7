// Keeps the compiled resource tree linked into programs that use this static library.
#include "main_widget_resources.h"

#include <QtGlobal>

void register_main_widget_resources() {
    // Registration is idempotent: a tree that is already registered is not added twice.
    Q_INIT_RESOURCE(main_widget);
}
