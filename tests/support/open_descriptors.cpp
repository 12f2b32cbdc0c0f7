// Counting this process's descriptors through /proc.
#include "open_descriptors.h"

#include <dirent.h>
#include <time.h>

namespace test_support {

int OpenDescriptors() {
    DIR* directory = opendir("/proc/self/fd");
    if (directory == nullptr) {
        return -1;
    }
    int count = 0;
    // Skips "." and "..", which are the only entries starting with a dot; descriptor entries are
    // numbers.
    while (dirent* entry = readdir(directory)) {
        if (entry->d_name[0] != '.') {
            ++count;
        }
    }
    closedir(directory);
    // Subtracts the descriptor opendir holds while the listing runs.
    return count - 1;  // the directory's own descriptor
}

int SettledDescriptors(std::optional<int> expected) {
    int count = OpenDescriptors();
    // Polls every 20 ms. It stops at `expected`, or after 10 unchanged polls in a row (200 ms), or
    // after 200 polls (4 s).
    for (int same = 0, i = 0; count != expected && same < 10 && i < 200; ++i) {
        struct timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        const int now = OpenDescriptors();
        same = now == count ? same + 1 : 0;
        count = now;
    }
    return count;
}

}  // namespace test_support
