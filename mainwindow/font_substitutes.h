// The form asks for fonts by their Windows names; elsewhere close relatives stand in.
#pragma once

// Registers a substitute for each font family the form names that this system lacks. Needs the
// application object.
void install_font_substitutes();
