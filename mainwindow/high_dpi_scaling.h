// Scaling to the screen's device pixel ratio, as Qt 6 always does.
#pragma once

// Scales the window by the screen's pixel ratio, fractional ones (1.25, 1.5) as they are rather
// than rounded to whole pixels, and lets icons take their "@2x" images. Call it before the
// application object exists; on a screen of ratio 1 nothing changes.
void enable_high_dpi_scaling();
