// The window's compiled-in images, reachable as ":/Main_Widget/Resources/" + file name.
#pragma once

// Registers the resource tree. Linking this library's registration in is what makes the tree
// available: it then registers itself during static initialisation, before the application
// object exists, and unregisters at exit. Call this from the entry point (before constructing
// the application object) so that the linker keeps it; calling it again does nothing.
void register_main_widget_resources();
