// Records every ioctl that camera control makes on a /dev/video node and fails a chosen one.
// The program is linked with -Wl,--wrap=ioctl -Wl,--wrap=open, so only the calls of the camera
// code linked into it pass through here; the simulated camera answers everything else.
#pragma once

#include <string>
#include <vector>

namespace reliability {

struct IoctlRecord {
    unsigned long request;
    unsigned control;     // the control of VIDIOC_QUERYCTRL, _G_CTRL and _S_CTRL; 0 otherwise
    std::string devnode;  // the node the descriptor was opened on
    int seamCall;         // RecordingPlatform::Current() when it was made
};

// The ioctls since the last Reset.
const std::vector<IoctlRecord>& Ioctls();

// Forgets the records and makes ioctl number `failAt` (from 1; 0: none) fail with `error`
// without reaching the device.
void ResetIoctls(int failAt = 0, int error = 0);

// The request's name: "VIDIOC_QUERYCAP", "VIDIOC_S_CTRL", ...
std::string RequestName(unsigned long request);

}  // namespace reliability
