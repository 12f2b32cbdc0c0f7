// What the fake camera COM server and the Wine tests agree on: class IDs, the two devices it
// registers, and the environment variables that steer it.
#pragma once

#include <windows.h>

namespace fake_camera {

// {4cffef63-5101-43f3-b8c3-241cf34159f6}
constexpr CLSID kCameraClsid = {
    0x4cffef63, 0x5101, 0x43f3, {0xb8, 0xc3, 0x24, 0x1c, 0xf3, 0x41, 0x59, 0xf6}};
// {191c7547-d071-49dc-bba8-5fc7f7ad28f8}
constexpr CLSID kDecoyClsid = {
    0x191c7547, 0xd071, 0x49dc, {0xbb, 0xa8, 0x5f, 0xc7, 0xf7, 0xad, 0x28, 0xf8}};

// The decoy's instance name sorts first, so the system enumerator delivers it before the camera.
constexpr const wchar_t* kDecoyInstance = L"1 Decoy Webcam";
constexpr const wchar_t* kCameraInstance = L"2 Fake PTZ Camera";

constexpr const wchar_t* kDecoyName = L"Decoy Webcam";
constexpr const wchar_t* kCameraName = L"Fake PTZ Camera";

constexpr const wchar_t* kDecoyPath =
    L"\\\\?\\usb#vid_046d&pid_0825&mi_00#6&1a2b3c4d&0&0000#"
    L"{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global";
constexpr const wchar_t* kCameraPath =
    L"\\\\?\\usb#vid_5a17&pid_8888&mi_00#6&2b3c4d5e&0&0000#"
    L"{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global";

// The file that every call is appended to, one line each; nothing is logged while it is unset.
constexpr const char* kLogVariable = "FAKE_CAMERA_LOG";
// Calls that fail, separated by spaces, e.g. "procamp.Get.8 kspropertyset.Set.procamp.0".
constexpr const char* kFailVariable = "FAKE_CAMERA_FAIL";

}  // namespace fake_camera
