// The open file descriptors of this process, for the tests that look for leaks (Linux).
#pragma once

#include <optional>

namespace test_support {

// As listed in /proc/self/fd at this moment.
int OpenDescriptors();

// The count once it has settled: the simulated camera's ioctl handler runs in this process and
// closes its end of a node's connection shortly after the client does, and GLib in its worker
// thread sets up a descriptor or two lazily, so a count taken at once can be about to change.
// Settled means at `expected` when that is given, or else unchanged for 200 ms; it waits four
// seconds at the most and returns the last count.
int SettledDescriptors(std::optional<int> expected = std::nullopt);

}  // namespace test_support
