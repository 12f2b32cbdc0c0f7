// The parameter table and the picture controls: start-up read, the nine setters and the reset.
#include <optional>

#include "camera.h"
#include "property_write.h"

using namespace camera;

namespace {

// Where each row is read from, in the order the camera is asked.
struct RowSource {
    CameraParameterRow row;
    bool onCameraControl;  // else the processing amplifier
    int32_t property;
};

constexpr RowSource kReadOrder[] = {
    {kRowBrightness, false, kProcAmpBrightness},
    {kRowGain, false, kProcAmpGain},
    {kRowContrast, false, kProcAmpContrast},
    {kRowSaturation, false, kProcAmpSaturation},
    {kRowHue, false, kProcAmpHue},
    {kRowSharpness, false, kProcAmpSharpness},
    {kRowGamma, false, kProcAmpGamma},
    {kRowWhiteBalance, false, kProcAmpWhiteBalance},
    {kRowPowerlineFrequency, false, kProcAmpPowerlineFrequency},
    {kRowZoom, true, kCameraControlZoom},
    {kRowBacklightCompensation, false, kProcAmpBacklightCompensation},
};

ControlInterface& InterfaceOf(const RowSource& source) {
    return source.onCameraControl ? *cameraSession.cameraControl : *cameraSession.procAmp;
}

}  // namespace

int ReadCameraParameters() {
    if (!OpenCamera()) {
        return 0;
    }
    for (const RowSource& source : kReadOrder) {
        CameraParameter& row = cameraParameters[source.row];
        int32_t step = 0;
        int32_t capsFlags = 0;
        if (InterfaceOf(source).GetRange(source.property, &row.minimum, &row.maximum, &step,
                                         &row.defaultValue, &capsFlags)) {
            row.reported = true;
        }
    }
    SettleCamera();
    // Only the last query decides the outcome; the ones before it fail silently.
    bool lastRead = false;
    for (const RowSource& source : kReadOrder) {
        int32_t flags = 0;
        lastRead =
            InterfaceOf(source).Get(source.property, &cameraParameters[source.row].current, &flags);
    }
    if (!lastRead) {
        return FailSequence();
    }
    cameraParametersRead = true;
    return 1;
}

int SetBrightness(int32_t value) {
    return WriteSessionProperty(PropertySet::VideoProcAmp, kProcAmpBrightness, value, kFlagsManual,
                                "SetBrightness!!!\r\n", "SetBrightness failed !\n");
}

int SetContrast(int32_t value) {
    return WriteSessionProperty(PropertySet::VideoProcAmp, kProcAmpContrast, value, kFlagsManual,
                                "SetContrast!!!\r\n", "SetContrast failed!\n");
}

int SetHue(int32_t value) {
    return WriteSessionProperty(PropertySet::VideoProcAmp, kProcAmpHue, value, kFlagsManual,
                                nullptr, nullptr);
}

int SetSaturation(int32_t value) {
    return WriteSessionProperty(PropertySet::VideoProcAmp, kProcAmpSaturation, value, kFlagsManual,
                                "SetSaturation!!!\r\n", "SetSaturation failed !\n");
}

int SetSharpness(int32_t value) {
    return WriteSessionProperty(PropertySet::VideoProcAmp, kProcAmpSharpness, value, kFlagsManual,
                                "SetSharpness!!!\r\n", "SetSharpness failed !\n");
}

int SetGamma(int32_t value) {
    return WriteSessionProperty(PropertySet::VideoProcAmp, kProcAmpGamma, value, kFlagsManual,
                                "SetGamma!!!\r\n", "SetGamma failed !\n");
}

int SetWhiteBalance(int32_t value) {
    return WriteSessionProperty(PropertySet::VideoProcAmp, kProcAmpWhiteBalance, value,
                                kFlagsManual, "SetWhiteBalance!!!\r\n",
                                "SetWhiteBalance failed !\n");
}

int SetWhiteBalanceAuto(int32_t value) {
    return WriteSessionProperty(PropertySet::VideoProcAmp, kProcAmpWhiteBalance, value, kFlagsAuto,
                                "SetWhiteBalance!!!\r\n", "SetWhiteBalance failed !\n");
}

int SetPowerline(int32_t value) {
    return WriteSessionProperty(PropertySet::VideoProcAmp, kProcAmpPowerlineFrequency, value,
                                kFlagsManual, "SetPowerline!!!\r\n", "SetPowerline failed !\n");
}

int ResetPictureDefaults() {
    if (!cameraParametersRead) {
        // Started without the camera, or it could not be read: ask it for its defaults now.
        ReadCameraParameters();
    }
    if (!OpenCamera()) {
        return 0;
    }
    // Zoom first, then the processing amplifier in read order; each write gets time to settle.
    // A row whose range the camera did not report has no default to write: nothing is invented.
    std::optional<bool> lastWrite;
    if (cameraParameters[kRowZoom].reported) {
        lastWrite = cameraSession.cameraControl->Set(
            kCameraControlZoom, cameraParameters[kRowZoom].defaultValue, kFlagsAbsolute);
        SettleCamera();
    }
    for (const RowSource& source : kReadOrder) {
        const CameraParameter& row = cameraParameters[source.row];
        if (source.onCameraControl || !row.reported) {
            continue;
        }
        lastWrite = InterfaceOf(source).Set(source.property, row.defaultValue, kFlagsAbsolute);
        SettleCamera();
    }
    return lastWrite.value_or(false) ? 1 : FailSequence();
}
