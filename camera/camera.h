// Camera control: finds the camera, binds its control interfaces for every operation, and reads
// and writes its picture, movement and orientation controls. Every operation returns 1 on
// success and 0 on failure and throws nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "camera_platform.h"

#ifdef _WIN32
#include <wtypes.h>
#endif

// The interfaces bound to the chosen camera. Each non-null member holds one reference.
struct CameraSession {
    std::unique_ptr<camera::CameraFilter> filter;
    std::unique_ptr<camera::ControlInterface> procAmp;
    std::unique_ptr<camera::KsControl> ksControl;
    std::unique_ptr<camera::KsPropertySet> ksPropertySet;
    std::unique_ptr<camera::ControlInterface> cameraControl;
};

// What the camera reported of one control.
struct CameraParameter {
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t defaultValue = 0;
    int32_t current = 0;
    bool reported = false;  // the camera answered this row's range query: its default is real
};

// Rows of the parameter table, in storage order.
enum CameraParameterRow : std::size_t {
    kRowBrightness,
    kRowContrast,
    kRowSaturation,
    kRowHue,
    kRowSharpness,
    kRowGamma,
    kRowWhiteBalance,
    kRowZoom,
    kRowPan,
    kRowTilt,
    kRowPowerlineFrequency,
    kRowGain,
    kRowBacklightCompensation,
    kCameraParameterRows
};

using CameraParameterTable = std::array<CameraParameter, kCameraParameterRows>;

// Process-wide state: empty and all zero at start, alive until the process ends.
extern CameraSession& cameraSession;
extern CameraParameterTable& cameraParameters;
// Whether a ReadCameraParameters has succeeded: until then the table's defaults are not the
// camera's, and a reset asks the camera first.
extern bool cameraParametersRead;

// Blocks for the time the camera is given after each step of a multi-step sequence.
void SettleCamera();

// Discovery and session.
void GetCameraName(std::string& name);
#ifdef _WIN32
char* BstrToAnsi(BSTR text);
#endif
int FindCameraFilter(std::unique_ptr<camera::CameraFilter>* filter);
int OpenCamera();
void CloseCamera();

// Picture controls.
int ReadCameraParameters();
int SetBrightness(int32_t value);
int SetContrast(int32_t value);
int SetHue(int32_t value);
int SetSaturation(int32_t value);
int SetSharpness(int32_t value);
int SetGamma(int32_t value);
int SetWhiteBalance(int32_t value);
int SetWhiteBalanceAuto(int32_t value);
int SetPowerline(int32_t value);
int ResetPictureDefaults();

// Pan, tilt, zoom and orientation.
int SetZoom(int32_t value);
int SetRoll(int32_t value);
int GoHome();
int MoveUpStart();
int MoveDownStart();
int MoveLeftStart();
int MoveRightStart();
int ZoomInStart();
int ZoomOutStart();
int MoveUpStop();
int MoveDownStop();
int MoveLeftStop();
int MoveRightStop();
int ZoomStop();
