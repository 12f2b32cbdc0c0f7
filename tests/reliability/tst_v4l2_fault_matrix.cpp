// The fault matrix on the V4L2 back end against the simulated USB camera: every operation is run
// once cleanly and the ioctls it makes recorded, each with the seam call it served; then each
// ioctl is failed in turn (EIO). The result, the error line on standard output, the session and
// the descriptors held must be what the failure rules give for the seam call that the ioctl
// served, and that seam call must fail exactly when the ioctl was its own.
#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <linux/videodev2.h>

#include <gtest/gtest.h>

#include "camera.h"
#include "camera_operations.h"
#include "ioctl_faults.h"
#include "open_descriptors.h"
#include "output_capture.h"
#include "recording_platform.h"
#include "session_state.h"
#include "simulated_camera.h"
#include "v4l2_controls.h"

using recording::RecordingPlatform;
using recording::SeamCall;
using reliability::AllOperations;
using reliability::Effect;
using reliability::IoctlRecord;
using reliability::Operation;
using test_support::CurrentSession;
using test_support::kEmptySession;
using test_support::kOpenSession;
using test_support::SettledDescriptors;

namespace {

// A webcam that does not match on /dev/video0, the camera on /dev/video2 (metadata on video3).
struct System {
    simulated_camera::SimulatedSystem system;
    std::unique_ptr<camera::CameraPlatform> v4l2 = camera::CreateSystemPlatform();
    std::string cameraNode;

    System() {
        system.AddCamera(simulated_camera::Webcam(0));
        cameraNode = system.Devnode(system.AddCamera(simulated_camera::PtzCamera(2, 3)));
    }
};

System& TheSystem() {
    static System system;
    return system;
}

struct Outcome {
    int result;
    std::string out;
    std::vector<SeamCall> calls;
    std::vector<IoctlRecord> ioctls;
};

// Runs the operation through `platform` with ioctl `failAt` failing (0: none), and leaves the
// session as the operation left it.
Outcome RunOperation(RecordingPlatform& platform, const Operation& operation, int failAt) {
    if (operation.prepare) {
        operation.prepare();
    }
    platform.calls.clear();
    reliability::ResetIoctls(failAt, EIO);
    const test_support::Output output = test_support::Captured(operation.run);
    Outcome run{output.result, output.out, platform.calls, reliability::Ioctls()};
    reliability::ResetIoctls();
    return run;
}

// True when the ioctl is the one that carries the seam call itself, or the check whether a
// control that a write needs to know about exists or how far it reaches (a camera that cannot
// answer it gets no write); not a look at an automatic counterpart.
bool OwnIoctl(const SeamCall& call, const IoctlRecord& ioctl) {
    using camera::v4l2::ControlFor;
    switch (call.kind) {
        case SeamCall::GetRange:
            return ioctl.request == VIDIOC_QUERYCTRL &&
                   ControlFor(call.set, call.property, camera::kFlagsAbsolute) == ioctl.control;
        case SeamCall::Get:
            return ioctl.request == VIDIOC_G_CTRL &&
                   ControlFor(call.set, call.property, camera::kFlagsAbsolute) == ioctl.control;
        case SeamCall::Set: {
            auto writes = camera::v4l2::MapWrite(call.set, call.property, call.value, call.flags);
            if (!writes)
                return false;
            for (const auto& write : *writes) {
                if (write.control != ioctl.control)
                    continue;
                // The description of the very control a write goes to: whether it exists
                // (the automatic white-balance switch) or can carry the move (a speed control).
                if (ioctl.request == VIDIOC_S_CTRL || ioctl.request == VIDIOC_QUERYCTRL)
                    return true;
            }
            return false;
        }
        default:
            return false;
    }
}

struct Fault {
    const Operation* operation;
    int ioctl;  // from 1
    IoctlRecord record;
    std::string seamCall;
    bool own;  // the seam call must fail
    Effect effect;
    std::string label;
};

void PrintTo(const Fault& fault, std::ostream* os) {
    *os << fault.operation->name << ": ioctl #" << fault.ioctl << " "
        << reliability::RequestName(fault.record.request) << " 0x" << std::hex
        << fault.record.control << std::dec << " on " << fault.record.devnode << " in "
        << fault.seamCall << " (" << reliability::EffectName(fault.effect) << ")";
}

std::vector<Fault> Faults() {
    std::vector<Fault> faults;
    for (const Operation& operation : AllOperations()) {
        RecordingPlatform platform(*TheSystem().v4l2);
        const Outcome clean = RunOperation(platform, operation, 0);
        // The deciding call: the last control call once the session is bound.
        int deciding = -1;
        for (int i = static_cast<int>(clean.calls.size()) - 1; i >= 0; --i) {
            const SeamCall::Kind kind = clean.calls[i].kind;
            if (kind == SeamCall::GetRange || kind == SeamCall::Get || kind == SeamCall::Set) {
                deciding = i;
                break;
            }
        }
        for (std::size_t i = 0; i < clean.ioctls.size(); ++i) {
            const IoctlRecord& ioctl = clean.ioctls[i];
            const SeamCall* call = ioctl.seamCall >= 0 ? &clean.calls[ioctl.seamCall] : nullptr;
            Fault fault{&operation, static_cast<int>(i) + 1,
                        ioctl,      call ? call->name : "no seam call",
                        false,      Effect::None,
                        ""};
            if (ioctl.request == VIDIOC_QUERYCAP) {
                // A node that cannot be queried is passed over; passing over the camera's node
                // leaves no camera.
                fault.effect =
                    ioctl.devnode == TheSystem().cameraNode ? Effect::NoCamera : Effect::None;
            } else if (call != nullptr) {
                fault.own = OwnIoctl(*call, ioctl);
                fault.effect =
                    fault.own && ioctl.seamCall == deciding ? Effect::Decides : Effect::None;
            }
            fault.label = std::string(operation.name) + "_" + std::to_string(i + 1) + "_" +
                          reliability::RequestName(ioctl.request) + "_" +
                          std::to_string(ioctl.control);
            faults.push_back(fault);
        }
    }
    return faults;
}

// The descriptors open with the session closed, taken once.
int Baseline() {
    static const int baseline = SettledDescriptors();
    return baseline;
}

class V4l2FaultMatrix : public testing::TestWithParam<Fault> {};

TEST_P(V4l2FaultMatrix, FailedIoctlGivesTheResultErrorLineAndSessionOfTheRules) {
    const Fault& fault = GetParam();
    const Operation& operation = *fault.operation;
    RecordingPlatform platform(*TheSystem().v4l2);
    const int before = Baseline();

    const Outcome run = RunOperation(platform, operation, fault.ioctl);
    ASSERT_GE(run.ioctls.size(), static_cast<std::size_t>(fault.ioctl));
    const IoctlRecord& failed = run.ioctls[fault.ioctl - 1];
    ASSERT_EQ(failed.request, fault.record.request) << "the run went another way before the fault";
    ASSERT_EQ(failed.control, fault.record.control);

    if (failed.seamCall >= 0 && failed.request != VIDIOC_QUERYCAP) {
        EXPECT_EQ(run.calls[failed.seamCall].succeeded, !fault.own)
            << fault.seamCall << ": an ioctl of its own fails it, any other it survives";
    }
    const bool succeeds = fault.effect == Effect::None;
    EXPECT_EQ(run.result, succeeds ? 1 : 0);
    EXPECT_EQ(run.out, fault.effect == Effect::Decides ? operation.error : "");
    const bool open = succeeds && !operation.searchOnly;
    EXPECT_EQ(CurrentSession(), open ? kOpenSession : kEmptySession);
    if (!open) {
        EXPECT_EQ(SettledDescriptors(before), before) << "an empty session holds no node";
    }
    CloseCamera();
    EXPECT_EQ(SettledDescriptors(before), before) << "descriptors leaked";
}

INSTANTIATE_TEST_SUITE_P(EveryRecordedIoctl, V4l2FaultMatrix, testing::ValuesIn(Faults()),
                         [](const testing::TestParamInfo<Fault>& info) {
                             return info.param.label;
                         });

}  // namespace
