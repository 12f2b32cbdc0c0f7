// Every camera operation with the error line it owns: the rows of the fault matrices.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "camera.h"

namespace reliability {

struct Operation {
    const char* name;
    std::function<int()> run;
    const char* error;  // the line the operation prints when its deciding call fails; "" for none
    bool searchOnly = false;  // GetCameraName: searches, reads the name, binds nothing
    // Run first, unrecorded and never failed: the state the operation is meant to start from.
    std::function<int()> prepare = nullptr;
};

inline void PrintTo(const Operation& operation, std::ostream* os) {
    *os << operation.name;
}

// GetCameraName as an operation: 1 when it delivered a name.
inline int ReadName() {
    std::string name = "<unchanged>";
    GetCameraName(name);
    return name == "<unchanged>" ? 0 : 1;
}

inline const std::vector<Operation>& AllOperations() {
    static const char kSequence[] = "Set Extension Property failed !\n";
    static const std::vector<Operation> operations = {
        {"GetCameraName", ReadName, "", true},
        {"ReadCameraParameters", ReadCameraParameters, kSequence},
        {"SetBrightness", [] { return SetBrightness(10); }, "SetBrightness failed !\n"},
        {"SetContrast", [] { return SetContrast(20); }, "SetContrast failed!\n"},
        {"SetHue", [] { return SetHue(30); }, ""},
        {"SetSaturation", [] { return SetSaturation(40); }, "SetSaturation failed !\n"},
        {"SetSharpness", [] { return SetSharpness(5); }, "SetSharpness failed !\n"},
        {"SetGamma", [] { return SetGamma(160); }, "SetGamma failed !\n"},
        {"SetWhiteBalance", [] { return SetWhiteBalance(5000); }, "SetWhiteBalance failed !\n"},
        {"SetWhiteBalanceAuto", [] { return SetWhiteBalanceAuto(1); },
         "SetWhiteBalance failed !\n"},
        {"SetPowerline", [] { return SetPowerline(1); }, "SetPowerline failed !\n"},
        // A reset as the window makes it: after the start-up read has filled the table.
        {"ResetPictureDefaults", ResetPictureDefaults, kSequence, false, ReadCameraParameters},
        {"SetZoom", [] { return SetZoom(200); }, kSequence},
        {"SetRoll", [] { return SetRoll(3); }, kSequence},
        {"GoHome", GoHome, kSequence},
        {"MoveUpStart", MoveUpStart, kSequence},
        {"MoveDownStart", MoveDownStart, kSequence},
        {"MoveLeftStart", MoveLeftStart, kSequence},
        {"MoveRightStart", MoveRightStart, kSequence},
        {"ZoomInStart", ZoomInStart, kSequence},
        {"ZoomOutStart", ZoomOutStart, kSequence},
        {"MoveUpStop", MoveUpStop, kSequence},
        {"MoveDownStop", MoveDownStop, kSequence},
        {"MoveLeftStop", MoveLeftStop, kSequence},
        {"MoveRightStop", MoveRightStop, kSequence},
        {"ZoomStop", ZoomStop, kSequence},
    };
    return operations;
}

// What a failed platform call does to an operation, by the search and failure rules.
enum class Effect {
    None,        // passed over or not examined: the operation succeeds as without the fault
    NoCamera,    // the search finds no camera: 0, no error line, session empty
    NoFilter,    // the camera cannot be bound: 0, no error line, session empty
    Partial,     // a control facet is missing: 0, no error line, the others stay bound
    NameUnread,  // GetCameraName leaves the name as it was
    Decides,     // the operation's deciding call: 0, its error line, session closed
};

inline const char* EffectName(Effect effect) {
    switch (effect) {
        case Effect::None:
            return "none";
        case Effect::NoCamera:
            return "no camera";
        case Effect::NoFilter:
            return "no filter";
        case Effect::Partial:
            return "partial";
        case Effect::NameUnread:
            return "name unread";
        case Effect::Decides:
            return "decides";
    }
    return "?";
}

}  // namespace reliability
