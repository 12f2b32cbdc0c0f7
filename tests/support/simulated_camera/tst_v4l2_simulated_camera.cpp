// The simulated camera's answers to what control panels and libv4l2 ask when they open a
// camera: the one format, frame size, frame rate and input, and the extended control requests;
// control writes as uvcvideo treats them; the mechanics of pan, tilt and zoom; and the control
// sets of the kinds of camera. Run under umockdev-wrapper.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "simulated_camera.h"

namespace {

using simulated_camera::Axis;
using simulated_camera::Control;
using simulated_camera::SimulatedSystem;

// Each test gets a new SimulatedSystem holding one PTZ camera whose capture node and metadata node
// are already open. system_ is a member, so it is built before SetUp and destroyed only after
// TearDown has closed every descriptor.
class SimulatedCamera : public testing::Test {
protected:
    void SetUp() override {
        // Capture node 0 and metadata node 1 give /dev/video0 and /dev/video1. Being the first
        // camera added, it gets id 0.
        camera_ = system_.AddCamera(simulated_camera::PtzCamera(0, 1));
        capture_ = open("/dev/video0", O_RDWR | O_CLOEXEC);
        metadata_ = open("/dev/video1", O_RDWR | O_CLOEXEC);
        // A failed ASSERT ends the test, but TearDown still runs. Closing a descriptor left at -1
        // only fails with EBADF.
        ASSERT_GE(capture_, 0);
        ASSERT_GE(metadata_, 0);
    }
    // The descriptors are closed here, before system_ is destroyed, so no open descriptor outlives
    // the test bed.
    void TearDown() override {
        close(capture_);
        close(metadata_);
        for (int fd : others_)
            close(fd);
    }

    // Plugs in one more camera with `controls` and opens its node; returns the camera and the
    // descriptor.
    std::pair<int, int> PlugCamera(const std::vector<Control>& controls) {
        // Extra cameras are numbered from 10, so they never clash with video0 and video1. The
        // first one added becomes /dev/video10 on bus port "2-10", the second /dev/video11 on
        // "2-11".
        const unsigned node = 10 + static_cast<unsigned>(others_.size());
        // No metadata node, so each extra camera has exactly one device node.
        simulated_camera::CameraSpec spec = simulated_camera::PtzCamera(node, std::nullopt);
        // Bus 2 with the node number keeps each camera's sysfs device name distinct from the
        // others and from the fixture camera's default "1-2".
        spec.busPort = "2-" + std::to_string(node);
        spec.controls = controls;
        const int camera = system_.AddCamera(spec);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The descriptor is stored even when negative, and TearDown closes it
        // with the rest.
        const int fd = open(("/dev/video" + std::to_string(node)).c_str(), O_RDWR | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        others_.push_back(fd);
        return {camera, fd};
    }

    // VIDIOC_S_CTRL; returns the errno and the value handed back.
    std::pair<int, int32_t> SetControl(int fd, uint32_t id, int32_t value) {
        // The same struct carries the request in and the handler's answer out, so control.value is
        // read back after the call.
        v4l2_control control{id, value};
        const int error = Ioctl(fd, VIDIOC_S_CTRL, &control);
        return {error, control.value};
    }

    // VIDIOC_QUERYCTRL; the errno, and the description on success.
    int Query(int fd, uint32_t id, v4l2_queryctrl* query) {
        *query = v4l2_queryctrl{};
        // The whole struct is zeroed first, so no field left over from an earlier query reaches
        // the handler.
        query->id = id;
        return Ioctl(fd, VIDIOC_QUERYCTRL, query);
    }

    // The errno of a failed ioctl, 0 on success.
    template <typename T>
    int Ioctl(int fd, unsigned long request, T* argument) {
        // errno is read straight after the failing call, before any other library call can
        // overwrite it.
        return ioctl(fd, request, argument) == 0 ? 0 : errno;
    }

    // Writes `values` to `ids` in one VIDIOC_S_EXT_CTRLS (or tries them); returns the errno and
    // the error index. `handedBack`, when given, receives the values the request hands back.
    std::pair<int, uint32_t> SetExtended(const std::vector<std::pair<uint32_t, int32_t>>& values,
                                         int fd = -1, std::vector<int32_t>* handedBack = nullptr,
                                         unsigned long request = VIDIOC_S_EXT_CTRLS) {
        // One v4l2_ext_control per pair, in the caller's order. The tests rely on that order for
        // error_idx and for the order of the write log.
        std::vector<v4l2_ext_control> items(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            items[i].id = values[i].first;
            items[i].value = values[i].second;
        }
        v4l2_ext_controls controls{};
        // Current values, as opposed to defaults. The read test relies on this constant being the
        // zero value too.
        controls.which = V4L2_CTRL_WHICH_CUR_VAL;
        controls.count = static_cast<uint32_t>(items.size());
        controls.controls = items.data();
        // A negative fd, the default, means the fixture's capture node, so most tests pass only
        // the values.
        const int error = Ioctl(fd < 0 ? capture_ : fd, request, &controls);
        // The items are copied back even when the call failed, and for VIDIOC_TRY_EXT_CTRLS. The
        // caller then sees whatever the handler left in each item, such as the rounded value of a
        // try.
        if (handedBack) {
            handedBack->clear();
            for (const v4l2_ext_control& item : items)
                handedBack->push_back(item.value);
        }
        // error_idx is returned with the errno so tests can check that it points at the refused
        // item.
        return {error, controls.error_idx};
    }

    SimulatedSystem system_;
    // -1 until SetUp stores the id returned by AddCamera.
    int camera_ = -1;
    int capture_ = -1;
    int metadata_ = -1;
    // Descriptors opened by PlugCamera, all closed in TearDown.
    std::vector<int> others_;
};

// Polls `condition` until it holds; false when it still fails after a generous deadline.
bool Eventually(const std::function<bool()>& condition) {
    // Polls every 2 ms. It returns true as soon as the condition holds, and false only once 10
    // seconds have passed with it still failing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The single-format contract: every query either answers YUYV 640 x 480 at 30 frames a second, or
// EINVAL past the first entry.
TEST_F(SimulatedCamera, OffersOneYuyvFormatAtOneSizeAndRate) {
    v4l2_fmtdesc description{};
    description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    ASSERT_EQ(Ioctl(capture_, VIDIOC_ENUM_FMT, &description), 0);
    EXPECT_EQ(description.pixelformat, V4L2_PIX_FMT_YUYV);
    // Index 1 is past the only format, so enumeration ends with EINVAL.
    description.index = 1;
    EXPECT_EQ(Ioctl(capture_, VIDIOC_ENUM_FMT, &description), EINVAL);

    // Getting, trying and setting all answer with the one format, whatever was asked.
    for (unsigned long request : {VIDIOC_G_FMT, VIDIOC_TRY_FMT, VIDIOC_S_FMT}) {
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = 1920;
        format.fmt.pix.pixelformat = V4L2_PIX_FMT_MJPEG;
        ASSERT_EQ(Ioctl(capture_, request, &format), 0) << request;
        EXPECT_EQ(format.fmt.pix.width, 640u);
        EXPECT_EQ(format.fmt.pix.height, 480u);
        EXPECT_EQ(format.fmt.pix.pixelformat, V4L2_PIX_FMT_YUYV);
        EXPECT_EQ(format.fmt.pix.sizeimage, 640u * 480u * 2u);
    }
    v4l2_format output{};
    // An output buffer type is not offered on a capture node, so the handler refuses it.
    output.type = V4L2_BUF_TYPE_VIDEO_OUTPUT;
    EXPECT_EQ(Ioctl(capture_, VIDIOC_G_FMT, &output), EINVAL);

    v4l2_frmsizeenum size{};
    size.pixel_format = V4L2_PIX_FMT_YUYV;
    ASSERT_EQ(Ioctl(capture_, VIDIOC_ENUM_FRAMESIZES, &size), 0);
    EXPECT_EQ(size.discrete.width, 640u);
    // Only one discrete size exists, so index 1 is EINVAL.
    size.index = 1;
    EXPECT_EQ(Ioctl(capture_, VIDIOC_ENUM_FRAMESIZES, &size), EINVAL);

    v4l2_frmivalenum interval{};
    interval.pixel_format = V4L2_PIX_FMT_YUYV;
    interval.width = 640;
    interval.height = 480;
    ASSERT_EQ(Ioctl(capture_, VIDIOC_ENUM_FRAMEINTERVALS, &interval), 0);
    EXPECT_EQ(interval.discrete.denominator, 30u);
    // 320 wide is not the offered size, so no interval exists for it.
    interval.width = 320;
    EXPECT_EQ(Ioctl(capture_, VIDIOC_ENUM_FRAMEINTERVALS, &interval), EINVAL);

    v4l2_streamparm parameters{};
    parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    ASSERT_EQ(Ioctl(capture_, VIDIOC_G_PARM, &parameters), 0);
    // TIMEPERFRAME with denominator 30 means 1/30 s per frame, which matches the enumerated
    // interval.
    EXPECT_EQ(parameters.parm.capture.capability, V4L2_CAP_TIMEPERFRAME);
    EXPECT_EQ(parameters.parm.capture.timeperframe.denominator, 30u);

    // The metadata node has no picture format.
    v4l2_format metadataFormat{};
    metadataFormat.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Only a failure is required here, not a particular errno.
    EXPECT_NE(Ioctl(metadata_, VIDIOC_G_FMT, &metadataFormat), 0);
}

TEST_F(SimulatedCamera, HasOneCameraInput) {
    v4l2_input input{};
    ASSERT_EQ(Ioctl(capture_, VIDIOC_ENUMINPUT, &input), 0);
    EXPECT_EQ(input.type, static_cast<uint32_t>(V4L2_INPUT_TYPE_CAMERA));
    input.index = 1;
    EXPECT_EQ(Ioctl(capture_, VIDIOC_ENUMINPUT, &input), EINVAL);
    // Starts at 7 so the test can tell that the handler really wrote input 0.
    int selected = 7;
    ASSERT_EQ(Ioctl(capture_, VIDIOC_G_INPUT, &selected), 0);
    EXPECT_EQ(selected, 0);
    int other = 1;
    // Input 1 does not exist, so selecting it is refused.
    EXPECT_EQ(Ioctl(capture_, VIDIOC_S_INPUT, &other), EINVAL);
}

TEST_F(SimulatedCamera, ExtendedQueriesWalkEveryControlInIdOrder) {
    std::vector<uint32_t> walked;
    v4l2_query_ext_ctrl query{};
    // With both NEXT flags set, id 0 asks for the first control of any kind. Each answer's id,
    // with the flags ORed back in, asks for the next higher id, until the handler's EINVAL ends
    // the loop.
    query.id = V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND;
    while (Ioctl(capture_, VIDIOC_QUERY_EXT_CTRL, &query) == 0) {
        walked.push_back(query.id);
        if (query.id == V4L2_CID_GAMMA) {
            EXPECT_EQ(query.minimum, 100);
            EXPECT_EQ(query.maximum, 500);
            EXPECT_EQ(query.default_value, 300);
        }
        query.id |= V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND;
    }
    // The count equals the PTZ control set, and the ids are sorted: the walk visits the whole set
    // in ascending order.
    EXPECT_EQ(walked.size(), simulated_camera::PtzControls().size());
    EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
    v4l2_query_ext_ctrl none{};
    none.id = V4L2_CID_BRIGHTNESS;
    // The metadata node has no controls at all.
    EXPECT_EQ(Ioctl(metadata_, VIDIOC_QUERY_EXT_CTRL, &none), EINVAL);
}

TEST_F(SimulatedCamera, ExtendedReadsGiveCurrentOrDefaultValues) {
    v4l2_ext_control items[2] = {};
    items[0].id = V4L2_CID_BRIGHTNESS;
    items[1].id = V4L2_CID_ZOOM_ABSOLUTE;
    v4l2_ext_controls controls{};
    // which is left zero, i.e. current values, for the first read. The PTZ set holds brightness 11
    // and zoom 150.
    controls.count = 2;
    controls.controls = items;
    ASSERT_EQ(Ioctl(capture_, VIDIOC_G_EXT_CTRLS, &controls), 0);
    EXPECT_EQ(items[0].value, 11);
    EXPECT_EQ(items[1].value, 150);
    // Defaults differ from the current values (1 and 120), which shows the handler honours which.
    controls.which = V4L2_CTRL_WHICH_DEF_VAL;
    ASSERT_EQ(Ioctl(capture_, VIDIOC_G_EXT_CTRLS, &controls), 0);
    EXPECT_EQ(items[0].value, 1);
    EXPECT_EQ(items[1].value, 120);
    // Reads never count as control writes.
    EXPECT_TRUE(system_.Writes(camera_).empty());
}

TEST_F(SimulatedCamera, ExtendedWritesAreAppliedAndRecordedInOrder) {
    // Both items are applied and logged in request order, one Write each.
    ASSERT_EQ(SetExtended({{V4L2_CID_CONTRAST, 40}, {V4L2_CID_GAIN, 50}}).first, 0);
    const auto writes = system_.AppliedWrites(camera_);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].control, static_cast<uint32_t>(V4L2_CID_CONTRAST));
    EXPECT_EQ(writes[0].value, 40);
    EXPECT_EQ(writes[1].control, static_cast<uint32_t>(V4L2_CID_GAIN));
    EXPECT_EQ(system_.GetControl(camera_, V4L2_CID_GAIN)->value, 50);
}

// The extended write is all or nothing. A refused item leaves even the items before it unapplied,
// and error_idx names the refused item.
TEST_F(SimulatedCamera, ARefusedExtendedWriteAppliesNothing) {
    struct Case {
        const char* what;
        uint32_t refused;
        int error;
    };
    const Case cases[] = {
        {"unknown control", 0x00981fffu, EINVAL},
        {"failing control", V4L2_CID_GAIN, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The gain fault armed by the second case stays on for the rest of the test. Only the log
        // is reset per case.
        system_.ClearWrites(camera_);
        // Only the EIO case arms a fault; the unknown id fails on its own.
        if (c.error == EIO)
            system_.FailControl(camera_, V4L2_CID_GAIN, EIO);
        const auto [error, index] =
            SetExtended({{V4L2_CID_CONTRAST, 41}, {c.refused, 1}, {V4L2_CID_SHARPNESS, 2}});
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(index, 1u);
        // Contrast keeps its initial 33 although the request's first item asked for 41, so nothing
        // before the refused item was applied.
        EXPECT_EQ(system_.GetControl(camera_, V4L2_CID_CONTRAST)->value, 33);
        EXPECT_TRUE(system_.AppliedWrites(camera_).empty());
        const auto writes = system_.Writes(camera_);
        // A refused batch logs only the control that was refused, not its neighbours.
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].control, c.refused);
        EXPECT_EQ(writes[0].error, c.error);
    }
}

TEST_F(SimulatedCamera, RecordsTheRequestOfEveryIoctlOnlyWhenAsked) {
    v4l2_capability capability{};
    // This first call comes before recording starts. It is counted by IoctlCount but not kept by
    // Ioctls, which is why the count below is expected.size() + 1 = 4.
    ASSERT_EQ(Ioctl(capture_, VIDIOC_QUERYCAP, &capability), 0);
    EXPECT_TRUE(system_.Ioctls(camera_).empty());
    system_.RecordIoctls(camera_, true);
    ASSERT_EQ(Ioctl(capture_, VIDIOC_QUERYCAP, &capability), 0);
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    ASSERT_EQ(Ioctl(capture_, VIDIOC_S_FMT, &format), 0);
    int unknown = 0;
    // An unhandled request is answered ENOTTY but is still recorded.
    EXPECT_EQ(Ioctl(capture_, VIDIOC_S_PRIORITY, &unknown), ENOTTY);
    const std::vector<unsigned long> expected = {VIDIOC_QUERYCAP, VIDIOC_S_FMT, VIDIOC_S_PRIORITY};
    EXPECT_EQ(system_.Ioctls(camera_), expected);
    EXPECT_EQ(system_.IoctlCount(camera_), expected.size() + 1);
}

TEST_F(SimulatedCamera, WritesAreRoundedToTheStepAndClampedAndSucceed) {
    // A step grid that starts off zero shows whether rounding counts from the minimum.
    Control sharpness = *system_.GetControl(camera_, V4L2_CID_SHARPNESS);
    // With minimum 1 and step 2 the grid is 1, 3, 5 and so on. A request of 4 is 1.5 steps above
    // the minimum and rounds up to 5. Counting from zero would have kept it at 4.
    sharpness.minimum = 1;
    sharpness.step = 2;
    system_.SetControl(camera_, sharpness);
    struct Case {
        uint32_t id;
        int32_t requested;
        int32_t stored;
    };
    // Brightness clamps to plus or minus 64. Pan 5000 is 1.39 steps of 3600 and rounds to 3600,
    // while 5400 is exactly 1.5 steps and rounds up to 7200. Tilt -1799 is just under half a step
    // and rounds to 0. Booleans clamp into 0..1.
    const Case cases[] = {
        {V4L2_CID_BRIGHTNESS, 1000, 64},
        {V4L2_CID_BRIGHTNESS, -1000, -64},
        {V4L2_CID_BRIGHTNESS, -17, -17},
        {V4L2_CID_PAN_ABSOLUTE, 5000, 3600},
        {V4L2_CID_PAN_ABSOLUTE, 5400, 7200},
        {V4L2_CID_PAN_ABSOLUTE, 700000, 612000},
        {V4L2_CID_TILT_ABSOLUTE, -1799, 0},
        {V4L2_CID_TILT_ABSOLUTE, -1000000, -324000},
        {V4L2_CID_SHARPNESS, 4, 5},
        {V4L2_CID_SHARPNESS, 15, 15},
        {V4L2_CID_HFLIP, 5, 1},
        {V4L2_CID_VFLIP, -3, 0},
        {V4L2_CID_ZOOM_CONTINUOUS, -7, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.id << " <- " << c.requested);
        // Each case goes through the plain write, the extended write and the extended try, and all
        // three must hand back the same rounded value.
        for (unsigned long request : {VIDIOC_S_CTRL, VIDIOC_S_EXT_CTRLS, VIDIOC_TRY_EXT_CTRLS}) {
            SCOPED_TRACE(request);
            // The starting value is chosen to differ from the expected result, so a write that
            // changed nothing cannot pass. Stored 0 starts from 1; every other case starts from 0.
            const int32_t before = c.stored == 0 ? 1 : 0;
            // SetValue stores the value directly and is not logged. ClearWrites then drops what
            // earlier iterations logged.
            system_.SetValue(camera_, c.id, before);
            system_.ClearWrites(camera_);
            int32_t handedBack = 0;
            if (request == VIDIOC_S_CTRL) {
                const auto [error, value] = SetControl(capture_, c.id, c.requested);
                ASSERT_EQ(error, 0);
                handedBack = value;
            } else {
                std::vector<int32_t> values;
                ASSERT_EQ(SetExtended({{c.id, c.requested}}, capture_, &values, request).first, 0);
                handedBack = values.at(0);
            }
            EXPECT_EQ(handedBack, c.stored);
            // A try hands back the rounded value but neither stores it nor logs it.
            if (request == VIDIOC_TRY_EXT_CTRLS) {  // tried, not written
                EXPECT_EQ(system_.GetControl(camera_, c.id)->value, before);
                EXPECT_TRUE(system_.Writes(camera_).empty());
                continue;
            }
            EXPECT_EQ(system_.GetControl(camera_, c.id)->value, c.stored);
            const auto writes = system_.AppliedWrites(camera_);
            ASSERT_EQ(writes.size(), 1u);
            // The log keeps the requested value next to the stored one.
            EXPECT_EQ(writes[0].value, c.requested);
            EXPECT_EQ(writes[0].stored, c.stored);
        }
    }
}

TEST_F(SimulatedCamera, ReportsSwitchesAsBooleansAndPowerLineAsAMenu) {
    const std::pair<uint32_t, uint32_t> types[] = {
        {V4L2_CID_BRIGHTNESS, V4L2_CTRL_TYPE_INTEGER},
        {V4L2_CID_AUTO_WHITE_BALANCE, V4L2_CTRL_TYPE_BOOLEAN},
        {V4L2_CID_HUE_AUTO, V4L2_CTRL_TYPE_BOOLEAN},
        {V4L2_CID_AUTOGAIN, V4L2_CTRL_TYPE_BOOLEAN},
        {V4L2_CID_AUTOBRIGHTNESS, V4L2_CTRL_TYPE_BOOLEAN},
        {V4L2_CID_HFLIP, V4L2_CTRL_TYPE_BOOLEAN},
        {V4L2_CID_VFLIP, V4L2_CTRL_TYPE_BOOLEAN},
        {V4L2_CID_POWER_LINE_FREQUENCY, V4L2_CTRL_TYPE_MENU},
        {V4L2_CID_PAN_SPEED, V4L2_CTRL_TYPE_INTEGER},
    };
    // The plain and the extended query must report the same type for each control.
    for (const auto& [id, type] : types) {
        SCOPED_TRACE(id);
        v4l2_queryctrl query;
        ASSERT_EQ(Query(capture_, id, &query), 0);
        EXPECT_EQ(query.type, type);
        v4l2_query_ext_ctrl extended{};
        extended.id = id;
        ASSERT_EQ(Ioctl(capture_, VIDIOC_QUERY_EXT_CTRL, &extended), 0);
        EXPECT_EQ(extended.type, type);
    }
}

TEST_F(SimulatedCamera, MenuAnswersItsItemsAndRefusesAnIndexOutsideIt) {
    const char* const names[] = {"Disabled", "50 Hz", "60 Hz"};
    for (uint32_t index = 0; index < 3; ++index) {
        v4l2_querymenu item{};
        item.id = V4L2_CID_POWER_LINE_FREQUENCY;
        item.index = index;
        ASSERT_EQ(Ioctl(capture_, VIDIOC_QUERYMENU, &item), 0) << index;
        // The menu name is an array of bytes, so it is cast for the string comparison.
        EXPECT_STREQ(reinterpret_cast<const char*>(item.name), names[index]);
    }
    v4l2_querymenu beyond{};
    beyond.id = V4L2_CID_POWER_LINE_FREQUENCY;
    beyond.index = 3;
    EXPECT_EQ(Ioctl(capture_, VIDIOC_QUERYMENU, &beyond), EINVAL);
    v4l2_querymenu notAMenu{};
    notAMenu.id = V4L2_CID_BRIGHTNESS;
    // A menu query on a non-menu control is EINVAL.
    EXPECT_EQ(Ioctl(capture_, VIDIOC_QUERYMENU, &notAMenu), EINVAL);

    // A camera with "auto" (3) in its menu.
    const int withAuto = PlugCamera(simulated_camera::ClassAControls()).second;
    v4l2_querymenu automatic{};
    automatic.id = V4L2_CID_POWER_LINE_FREQUENCY;
    automatic.index = 3;
    ASSERT_EQ(Ioctl(withAuto, VIDIOC_QUERYMENU, &automatic), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(automatic.name), "Auto");

    // 3 is past the fixture camera's three-item menu and -1 is below it. Each is refused by all
    // three requests, and the value stays 2.
    for (int32_t index : {3, -1}) {
        SCOPED_TRACE(index);
        system_.ClearWrites(camera_);
        EXPECT_EQ(SetControl(capture_, V4L2_CID_POWER_LINE_FREQUENCY, index).first, EINVAL);
        EXPECT_EQ(SetExtended({{V4L2_CID_POWER_LINE_FREQUENCY, index}}).first, EINVAL);
        EXPECT_EQ(SetExtended({{V4L2_CID_POWER_LINE_FREQUENCY, index}}, capture_, nullptr,
                              VIDIOC_TRY_EXT_CTRLS)
                      .first,
                  EINVAL);
        EXPECT_EQ(system_.GetControl(camera_, V4L2_CID_POWER_LINE_FREQUENCY)->value, 2);
        const auto writes = system_.Writes(camera_);
        // Two log entries, not three: the refused try is not logged as a write, while both real
        // writes are, each with EINVAL and the unchanged 2.
        ASSERT_EQ(writes.size(), 2u);
        for (const auto& write : writes) {
            EXPECT_EQ(write.error, EINVAL);
            EXPECT_EQ(write.value, index);
            EXPECT_EQ(write.stored, 2);
        }
    }
    // Index 0 is accepted and handed back as 0, so the refusals above were about the index and not
    // the control.
    EXPECT_EQ(SetControl(capture_, V4L2_CID_POWER_LINE_FREQUENCY, 0), std::make_pair(0, 0));
}

TEST_F(SimulatedCamera, AControlIsInactiveWhileItsAutomaticSwitchIsOn) {
    struct Pair {
        uint32_t control;
        uint32_t automatic;
        int32_t value;
    };
    const Pair pairs[] = {
        {V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE, 5000},
        {V4L2_CID_HUE, V4L2_CID_HUE_AUTO, -20},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.control);
        const int32_t before = system_.GetControl(camera_, p.control)->value;
        // The plain and the extended query must agree on flags. The lambda reports whether the
        // inactive flag is set.
        const auto inactive = [&] {
            v4l2_queryctrl query;
            v4l2_query_ext_ctrl extended{};
            extended.id = p.control;
            EXPECT_EQ(Query(capture_, p.control, &query), 0);
            EXPECT_EQ(Ioctl(capture_, VIDIOC_QUERY_EXT_CTRL, &extended), 0);
            EXPECT_EQ(query.flags, extended.flags);
            return (query.flags & V4L2_CTRL_FLAG_INACTIVE) != 0;
        };

        // The switch is turned on directly, without a logged write.
        system_.SetValue(camera_, p.automatic, 1);
        system_.ClearWrites(camera_);
        EXPECT_TRUE(inactive());
        // An inactive control refuses writes with EACCES, both plain and extended.
        EXPECT_EQ(SetControl(capture_, p.control, p.value).first, EACCES);
        EXPECT_EQ(SetExtended({{p.control, p.value}}).first, EACCES);
        // A switch in the same request counts with its last value there.
        EXPECT_EQ(SetExtended({{p.automatic, 0}, {p.control, p.value}, {p.automatic, 1}}),
                  std::make_pair(EACCES, 1u));
        EXPECT_EQ(system_.GetControl(camera_, p.control)->value, before);
        const auto refused = system_.Writes(camera_);
        // Three refusals: the plain write, the single extended write and the batch. For the batch,
        // only the refused control is logged.
        ASSERT_EQ(refused.size(), 3u);
        for (const auto& write : refused) {
            EXPECT_EQ(write.error, EACCES);
            EXPECT_EQ(write.stored, before);
        }
        // With the switch turned off earlier in the same request, the control is active by the
        // time it is reached, and the batch applies.
        ASSERT_EQ(SetExtended({{p.automatic, 0}, {p.control, p.value}}).first, 0);
        EXPECT_EQ(system_.GetControl(camera_, p.control)->value, p.value);

        EXPECT_FALSE(inactive());
        // The batch left the switch stored at 0, so a later plain write is active too and is
        // handed back unchanged.
        EXPECT_EQ(SetControl(capture_, p.control, p.value + 10), std::make_pair(0, p.value + 10));
    }
    // Without a switch nothing is inactive.
    system_.SetValue(camera_, V4L2_CID_AUTO_WHITE_BALANCE, 1);
    // The switch is left on, then removed. With no switch control present, white balance
    // temperature is active again.
    system_.RemoveControl(camera_, V4L2_CID_AUTO_WHITE_BALANCE);
    EXPECT_EQ(SetControl(capture_, V4L2_CID_WHITE_BALANCE_TEMPERATURE, 3000).first, 0);
}

// A nonzero speed starts the axis in its sign's direction; a speed of 0 stops it where it stands.
TEST_F(SimulatedCamera, ASpeedMovesItsAxisUntilAStop) {
    struct Case {
        Axis axis;
        uint32_t speed;
        int32_t direction;
    };
    const Case cases[] = {
        {Axis::Pan, V4L2_CID_PAN_SPEED, -1},        {Axis::Pan, V4L2_CID_PAN_SPEED, 1},
        {Axis::Tilt, V4L2_CID_TILT_SPEED, -1},      {Axis::Tilt, V4L2_CID_TILT_SPEED, 1},
        {Axis::Zoom, V4L2_CID_ZOOM_CONTINUOUS, -1}, {Axis::Zoom, V4L2_CID_ZOOM_CONTINUOUS, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " <- " << c.direction);
        const double start = system_.Position(camera_, c.axis);
        EXPECT_FALSE(system_.IsMoving(camera_, c.axis));
        ASSERT_EQ(SetControl(capture_, c.speed, c.direction).first, 0);
        EXPECT_TRUE(system_.IsMoving(camera_, c.axis));
        EXPECT_TRUE(Eventually(
            [&] { return (system_.Position(camera_, c.axis) - start) * c.direction > 0; }));
        ASSERT_EQ(SetControl(capture_, c.speed, 0).first, 0);
        EXPECT_FALSE(system_.IsMoving(camera_, c.axis));
        const double stopped = system_.Position(camera_, c.axis);
        EXPECT_GT((stopped - start) * c.direction, 0);  // the stop keeps the way travelled
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Exact equality holds because a stopped axis is not advanced any further.
        EXPECT_EQ(system_.Position(camera_, c.axis), stopped);
    }
}

TEST_F(SimulatedCamera, AnAxisStopsAtTheEndOfItsTravel) {
    // The FromLinux6_20 ranges give pan speeds of -160..160 and a pan travel of plus or minus
    // 468000.
    const auto [camera, fd] =
        PlugCamera(simulated_camera::ClassAControls(simulated_camera::SpeedRanges::FromLinux6_20));
    const std::pair<int32_t, double> ends[] = {{160, 468000}, {-160, -468000}};
    for (const auto& [speed, end] : ends) {
        SCOPED_TRACE(speed);
        ASSERT_EQ(SetControl(fd, V4L2_CID_PAN_SPEED, speed).first, 0);
        EXPECT_TRUE(
            Eventually([&, camera = camera] { return !system_.IsMoving(camera, Axis::Pan); }));
        // At full speed the axis runs to the end of its travel and stops there by itself.
        EXPECT_EQ(system_.Position(camera, Axis::Pan), end);
        // Stopping at the end does not reset the speed control; it keeps the written value.
        EXPECT_EQ(system_.GetControl(camera, V4L2_CID_PAN_SPEED)->value, speed);
    }
}

TEST_F(SimulatedCamera, AnAbsoluteWritePutsTheAxisAtTheStoredValue) {
    struct Case {
        Axis axis;
        uint32_t control;
        int32_t requested;
        double position;
    };
    // The position follows the stored value, not the request: 5000 rounds to 3600, and tilt 400000
    // clamps to 324000.
    const Case cases[] = {
        {Axis::Pan, V4L2_CID_PAN_ABSOLUTE, -36000, -36000},
        {Axis::Pan, V4L2_CID_PAN_ABSOLUTE, 5000, 3600},
        {Axis::Tilt, V4L2_CID_TILT_ABSOLUTE, 400000, 324000},
        {Axis::Zoom, V4L2_CID_ZOOM_ABSOLUTE, 321, 321},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.control << " <- " << c.requested);
        ASSERT_EQ(SetControl(capture_, c.control, c.requested).first, 0);
        EXPECT_EQ(system_.Position(camera_, c.axis), c.position);
        // A refused write moves nothing.
        system_.FailControl(camera_, c.control, EIO);
        EXPECT_EQ(SetControl(capture_, c.control, c.requested + 36000).first, EIO);
        system_.FailControl(camera_, c.control, 0);
        EXPECT_EQ(system_.Position(camera_, c.axis), c.position);
    }
}

TEST_F(SimulatedCamera, EachAxisStartsAtItsAbsoluteValueOrInTheMiddle) {
    struct Case {
        const char* what;
        std::vector<Control> controls;
        double pan, tilt, zoom;
    };
    // The expected starting positions for each control set. The ClassC case starts pan at 522000,
    // the end of its range, while its firmware value lies far beyond it.
    const Case cases[] = {
        {"ptz", simulated_camera::PtzControls(), 7200, -7200, 150},
        {"speed only", simulated_camera::ClassBControls(), 0, 0, 260},
        {"pan beyond its range", simulated_camera::ClassCOutOfRangeControls(), 522000, -18000, 220},
        {"empty ranges", simulated_camera::ClassEControls(), 0, 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int camera = PlugCamera(c.controls).first;
        EXPECT_EQ(system_.Position(camera, Axis::Pan), c.pan);
        EXPECT_EQ(system_.Position(camera, Axis::Tilt), c.tilt);
        EXPECT_EQ(system_.Position(camera, Axis::Zoom), c.zoom);
    }
    // The test's hand moves the camera as the firmware would report it.
    system_.SetValue(camera_, V4L2_CID_PAN_ABSOLUTE, -72000);
    EXPECT_EQ(system_.Position(camera_, Axis::Pan), -72000);
    system_.SetValue(camera_, V4L2_CID_PAN_ABSOLUTE, 38293396);
    EXPECT_EQ(system_.Position(camera_, Axis::Pan), 612000);
}

TEST_F(SimulatedCamera, ZoomSpeedsAreClampedToTheKernelsRange) {
    // Before Linux 6.20 the zoom speed range starts at 0 or 1: a zoom-out is no zoom-out, and
    // on 1..7 even a stop zooms in.
    struct Case {
        const char* what;
        std::vector<Control> controls;
        int32_t requested;
        int32_t stored;
        bool zoomsIn;
    };
    // 0..100 clamps -1 to 0, which stops. 1..7 clamps both 0 and -1 to 1, which zooms in. Only
    // -100..100 keeps -1, which zooms out and so is not polled for a zoom-in.
    const Case cases[] = {
        {"0..100, out", simulated_camera::ClassAControls(), -1, 0, false},
        {"1..7, stop", simulated_camera::ClassAZoomOneToSevenControls(), 0, 1, true},
        {"1..7, out", simulated_camera::ClassAZoomOneToSevenControls(), -1, 1, true},
        {"-100..100, out",
         simulated_camera::ClassAControls(simulated_camera::SpeedRanges::FromLinux6_20), -1, -1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [camera, fd] = PlugCamera(c.controls);
        const double start = system_.Position(camera, Axis::Zoom);
        EXPECT_EQ(SetControl(fd, V4L2_CID_ZOOM_CONTINUOUS, c.requested),
                  std::make_pair(0, c.stored));
        // The axis moves exactly when the stored speed is nonzero.
        EXPECT_EQ(system_.IsMoving(camera, Axis::Zoom), c.stored != 0);
        if (c.zoomsIn) {
            EXPECT_TRUE(Eventually(
                [&, camera = camera] { return system_.Position(camera, Axis::Zoom) > start; }));
        }
    }
}

TEST_F(SimulatedCamera, EmptyRangesTakeEveryWriteAndMoveNothing) {
    // Every movement control of ClassE has range 0..0.
    const auto [camera, fd] = PlugCamera(simulated_camera::ClassEControls());
    const Axis axes[] = {Axis::Pan, Axis::Tilt, Axis::Zoom};
    std::map<Axis, double> start;
    for (Axis axis : axes)
        start[axis] = system_.Position(camera, axis);
    for (uint32_t id : {V4L2_CID_PAN_SPEED, V4L2_CID_TILT_SPEED, V4L2_CID_ZOOM_CONTINUOUS,
                        V4L2_CID_PAN_ABSOLUTE, V4L2_CID_TILT_ABSOLUTE, V4L2_CID_ZOOM_ABSOLUTE}) {
        for (int32_t value : {1, -1, 36000}) {
            SCOPED_TRACE(testing::Message() << "control " << id << " <- " << value);
            // Every value clamps to 0 and the write succeeds with 0 handed back.
            EXPECT_EQ(SetControl(fd, id, value), std::make_pair(0, 0));
        }
    }
    for (Axis axis : axes) {
        EXPECT_FALSE(system_.IsMoving(camera, axis));
        // Writes of 0 neither start nor move any axis.
        EXPECT_EQ(system_.Position(camera, axis), start[axis]);
    }
}

TEST_F(SimulatedCamera, EachProfileReportsItsMovementRanges) {
    struct Range {
        uint32_t id;
        int32_t minimum, maximum, step, defaultValue;
    };
    struct Expected {
        std::vector<Range> ranges;
        std::vector<uint32_t> absent;
    };
    const Range absoluteA[] = {{V4L2_CID_PAN_ABSOLUTE, -468000, 468000, 3600, 3600},
                               {V4L2_CID_TILT_ABSOLUTE, -324000, 324000, 7200, -7200},
                               {V4L2_CID_ZOOM_ABSOLUTE, 0, 100, 1, 0},
                               {V4L2_CID_POWER_LINE_FREQUENCY, 0, 3, 1, 3}};
    // A ClassA profile adds its three speed ranges in front of the absolute and menu ranges that
    // all ClassA profiles share.
    const auto classA = [&](Range pan, Range tilt, Range zoom) {
        Expected expected{{pan, tilt, zoom}, {}};
        expected.ranges.insert(expected.ranges.end(), std::begin(absoluteA), std::end(absoluteA));
        return expected;
    };
    const std::vector<uint32_t> speeds = {V4L2_CID_PAN_SPEED, V4L2_CID_TILT_SPEED,
                                          V4L2_CID_ZOOM_CONTINUOUS};
    // Keyed by profile name. absent lists ids the profile must not have, each expected to answer
    // EINVAL.
    const std::map<std::string, Expected> expectations = {
        {"ClassA_BeforeLinux6_20",
         classA({V4L2_CID_PAN_SPEED, -1, 160, 1, 20}, {V4L2_CID_TILT_SPEED, -1, 120, 1, 20},
                {V4L2_CID_ZOOM_CONTINUOUS, 0, 100, 1, 1})},
        {"ClassA_FromLinux6_20",
         classA({V4L2_CID_PAN_SPEED, -160, 160, 1, 20}, {V4L2_CID_TILT_SPEED, -120, 120, 1, 20},
                {V4L2_CID_ZOOM_CONTINUOUS, -100, 100, 1, 1})},
        {"ClassA_ZoomOneToSeven",
         classA({V4L2_CID_PAN_SPEED, -1, 160, 1, 20}, {V4L2_CID_TILT_SPEED, -1, 120, 1, 20},
                {V4L2_CID_ZOOM_CONTINUOUS, 1, 7, 1, 1})},
        {"ClassB_SpeedOnly",
         {{{V4L2_CID_PAN_SPEED, -1, 1, 1, 1},
           {V4L2_CID_TILT_SPEED, -1, 1, 1, 1},
           {V4L2_CID_ZOOM_ABSOLUTE, 100, 500, 1, 100}},
          {V4L2_CID_ZOOM_CONTINUOUS, V4L2_CID_PAN_ABSOLUTE, V4L2_CID_TILT_ABSOLUTE}}},
        {"ClassC_AbsoluteOnly",
         {{{V4L2_CID_PAN_ABSOLUTE, -522000, 522000, 3600, 0},
           {V4L2_CID_TILT_ABSOLUTE, -324000, 360000, 3600, 7200},
           {V4L2_CID_ZOOM_ABSOLUTE, 100, 400, 1, 110},
           {V4L2_CID_POWER_LINE_FREQUENCY, 0, 2, 1, 3}},
          speeds}},
        {"ClassC_PanOutOfRange", {{{V4L2_CID_PAN_ABSOLUTE, -522000, 522000, 3600, 0}}, speeds}},
        {"ClassE_EmptyRanges",
         {{{V4L2_CID_PAN_SPEED, 0, 0, 1, 0},
           {V4L2_CID_TILT_SPEED, 0, 0, 1, 0},
           {V4L2_CID_ZOOM_CONTINUOUS, 0, 0, 1, 0},
           {V4L2_CID_PAN_ABSOLUTE, 0, 0, 1, 0},
           {V4L2_CID_TILT_ABSOLUTE, 0, 0, 1, 0},
           {V4L2_CID_ZOOM_ABSOLUTE, 0, 0, 1, 0}},
          {}}},
    };

    const auto profiles = simulated_camera::MovementProfiles();
    // With equal sizes and each name found exactly once, every profile is checked against exactly
    // one expectation.
    ASSERT_EQ(profiles.size(), expectations.size());
    for (const auto& profile : profiles) {
        SCOPED_TRACE(profile.name);
        // The count is checked before at(), so a missing name fails the assertion instead of
        // throwing.
        ASSERT_EQ(expectations.count(profile.name), 1u);
        const Expected& expected = expectations.at(profile.name);
        const int fd = PlugCamera(profile.controls).second;
        for (const Range& range : expected.ranges) {
            SCOPED_TRACE(range.id);
            v4l2_queryctrl query;
            ASSERT_EQ(Query(fd, range.id, &query), 0);
            EXPECT_EQ(query.minimum, range.minimum);
            EXPECT_EQ(query.maximum, range.maximum);
            EXPECT_EQ(query.step, range.step);
            EXPECT_EQ(query.default_value, range.defaultValue);
        }
        for (uint32_t id : expected.absent) {
            v4l2_queryctrl query;
            EXPECT_EQ(Query(fd, id, &query), EINVAL) << id;
        }
        // Picture controls come with every profile.
        for (uint32_t id : {V4L2_CID_BRIGHTNESS, V4L2_CID_CONTRAST, V4L2_CID_SATURATION,
                            V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_POWER_LINE_FREQUENCY}) {
            v4l2_queryctrl query;
            EXPECT_EQ(Query(fd, id, &query), 0) << id;
        }
    }

    // The firmware's word, past its own range, is what a read gives.
    const int outOfRange = PlugCamera(simulated_camera::ClassCOutOfRangeControls()).second;
    // A read returns the firmware's stored value, 38293396, although the range is plus or minus
    // 522000. Only the axis position stays within the range.
    v4l2_control pan{V4L2_CID_PAN_ABSOLUTE, 0};
    ASSERT_EQ(Ioctl(outOfRange, VIDIOC_G_CTRL, &pan), 0);
    EXPECT_EQ(pan.value, 38293396);
}

}  // namespace
