// The device paths of the cameras that tests describe, as the system would deliver them.
#pragma once

namespace test_support {

// Our camera as DirectShow names it: vendor 5a17, product 8888.
constexpr char kCameraPath[] = "\\\\?\\usb#vid_5a17&pid_8888&mi_00#6&1a2b#{65e8773d}\\global";
// The same camera under the other product id it comes with, 9999.
constexpr char kCamera9999Path[] = "\\\\?\\usb#vid_5a17&pid_9999&mi_00#6&1a2b#{65e8773d}\\global";
// A second matching camera, listed after the first.
constexpr char kSecondCameraPath[] = "usb#vid_5a17&pid_9999#2";
// A webcam that carries none of the ids the search looks for.
constexpr char kWebcamPath[] =
    "\\\\?\\usb#vid_046d&pid_0825&mi_00#7&2b3c&0&0000#{65e8773d}\\global";
// The simulated camera on /dev/video0 at its default USB port, as the V4L2 back end names it.
constexpr char kSimulatedCameraPath[] = "usb#vid_5a17&pid_8888&mi_00#1-2#/dev/video0";

}  // namespace test_support
