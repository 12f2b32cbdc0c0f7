// The open descriptors of this process once the simulated camera has caught up: its ioctl
// handler runs in this process and closes its end of a node's connection shortly after the
// client does, so a count taken at once can still hold a descriptor that is about to go.
#pragma once

#include <time.h>

#include "v4l2_test_support.h"

namespace reliability {

// The count once it has stayed the same for 200 ms (at most four seconds of waiting).
inline int StableDescriptors() {
    int count = v4l2_test::OpenDescriptors();
    for (int same = 0, i = 0; same < 10 && i < 200; ++i) {
        struct timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        const int now = v4l2_test::OpenDescriptors();
        same = now == count ? same + 1 : 0;
        count = now;
    }
    return count;
}

}  // namespace reliability
