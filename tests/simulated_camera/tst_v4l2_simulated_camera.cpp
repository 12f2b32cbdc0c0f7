// The simulated camera's answers to what control panels and libv4l2 ask when they open a
// camera: the one format, frame size, frame rate and input, and the extended control requests.
// Run under umockdev-wrapper.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "simulated_camera.h"

namespace {

using simulated_camera::SimulatedSystem;

// Each test gets a fresh simulated system holding one camera. The camera is added first, then the
// two nodes the tests use are opened: /dev/video0 as the capture node and /dev/video1 as the
// metadata node. A failed open stops the test at the ASSERT_GE checks.
class SimulatedCamera : public testing::Test {
protected:
    void SetUp() override {
        camera_ = system_.AddCamera(simulated_camera::PtzCamera(0, 1));
        capture_ = open("/dev/video0", O_RDWR | O_CLOEXEC);
        metadata_ = open("/dev/video1", O_RDWR | O_CLOEXEC);
        ASSERT_GE(capture_, 0);
        ASSERT_GE(metadata_, 0);
    }
    void TearDown() override {
        close(capture_);
        close(metadata_);
    }

    // The errno of a failed ioctl, 0 on success.
    template <typename T>
    int Ioctl(int fd, unsigned long request, T* argument) {
        // errno is read straight after the ioctl returns, before any other call can overwrite it.
        return ioctl(fd, request, argument) == 0 ? 0 : errno;
    }

    // Writes `values` to `ids` in one VIDIOC_S_EXT_CTRLS; returns the errno and the error index.
    std::pair<int, uint32_t> SetExtended(const std::vector<std::pair<uint32_t, int32_t>>& values) {
        // The controls are value-initialised, so every field the loop does not set starts at zero.
        std::vector<v4l2_ext_control> items(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            items[i].id = values[i].first;
            items[i].value = values[i].second;
        }
        v4l2_ext_controls controls{};
        // Writes go to the current values, not to the defaults or to a request.
        controls.which = V4L2_CTRL_WHICH_CUR_VAL;
        controls.count = static_cast<uint32_t>(items.size());
        controls.controls = items.data();
        const int error = Ioctl(capture_, VIDIOC_S_EXT_CTRLS, &controls);
        // error_idx is returned even on success. On a refused write it names the position of the
        // control that was refused; the refusal test expects 1, the middle entry.
        return {error, controls.error_idx};
    }

    // Built before SetUp runs, and it lives for the whole test, so the nodes it answers for stay
    // open until TearDown.
    SimulatedSystem system_;
    // The handle from AddCamera, used to ask the system for this camera's writes, controls and
    // ioctl records.
    int camera_ = -1;
    int capture_ = -1;
    int metadata_ = -1;
};

TEST_F(SimulatedCamera, OffersOneYuyvFormatAtOneSizeAndRate) {
    v4l2_fmtdesc description{};
    description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    ASSERT_EQ(Ioctl(capture_, VIDIOC_ENUM_FMT, &description), 0);
    EXPECT_EQ(description.pixelformat, V4L2_PIX_FMT_YUYV);
    // Index 1 lies past the only entry, so EINVAL here proves the camera offers exactly one
    // format.
    description.index = 1;
    EXPECT_EQ(Ioctl(capture_, VIDIOC_ENUM_FMT, &description), EINVAL);

    // Getting, trying and setting all answer with the one format, whatever was asked.
    for (unsigned long request : {VIDIOC_G_FMT, VIDIOC_TRY_FMT, VIDIOC_S_FMT}) {
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // A different width and pixel format are asked for on purpose, so the checks below show
        // that all three requests overwrite them.
        format.fmt.pix.width = 1920;
        format.fmt.pix.pixelformat = V4L2_PIX_FMT_MJPEG;
        ASSERT_EQ(Ioctl(capture_, request, &format), 0) << request;
        EXPECT_EQ(format.fmt.pix.width, 640u);
        EXPECT_EQ(format.fmt.pix.height, 480u);
        EXPECT_EQ(format.fmt.pix.pixelformat, V4L2_PIX_FMT_YUYV);
        // YUYV takes 2 bytes per pixel: 640 × 480 × 2 = 614400 bytes.
        EXPECT_EQ(format.fmt.pix.sizeimage, 640u * 480u * 2u);
    }
    v4l2_format output{};
    output.type = V4L2_BUF_TYPE_VIDEO_OUTPUT;
    // Only the capture buffer type has a format; the output type is refused.
    EXPECT_EQ(Ioctl(capture_, VIDIOC_G_FMT, &output), EINVAL);

    v4l2_frmsizeenum size{};
    size.pixel_format = V4L2_PIX_FMT_YUYV;
    ASSERT_EQ(Ioctl(capture_, VIDIOC_ENUM_FRAMESIZES, &size), 0);
    EXPECT_EQ(size.discrete.width, 640u);
    size.index = 1;
    EXPECT_EQ(Ioctl(capture_, VIDIOC_ENUM_FRAMESIZES, &size), EINVAL);

    v4l2_frmivalenum interval{};
    interval.pixel_format = V4L2_PIX_FMT_YUYV;
    interval.width = 640;
    interval.height = 480;
    ASSERT_EQ(Ioctl(capture_, VIDIOC_ENUM_FRAMEINTERVALS, &interval), 0);
    // Only the denominator is checked, so the interval is numerator/30 seconds.
    EXPECT_EQ(interval.discrete.denominator, 30u);
    // A frame size that is not offered has no intervals at all.
    interval.width = 320;
    EXPECT_EQ(Ioctl(capture_, VIDIOC_ENUM_FRAMEINTERVALS, &interval), EINVAL);

    v4l2_streamparm parameters{};
    parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    ASSERT_EQ(Ioctl(capture_, VIDIOC_G_PARM, &parameters), 0);
    EXPECT_EQ(parameters.parm.capture.capability, V4L2_CAP_TIMEPERFRAME);
    EXPECT_EQ(parameters.parm.capture.timeperframe.denominator, 30u);

    // The metadata node has no picture format.
    v4l2_format metadataFormat{};
    metadataFormat.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Any error is accepted here; only success would fail the check.
    EXPECT_NE(Ioctl(metadata_, VIDIOC_G_FMT, &metadataFormat), 0);
}

TEST_F(SimulatedCamera, HasOneCameraInput) {
    v4l2_input input{};
    ASSERT_EQ(Ioctl(capture_, VIDIOC_ENUMINPUT, &input), 0);
    EXPECT_EQ(input.type, static_cast<uint32_t>(V4L2_INPUT_TYPE_CAMERA));
    input.index = 1;
    EXPECT_EQ(Ioctl(capture_, VIDIOC_ENUMINPUT, &input), EINVAL);
    // It starts at 7 so that a handler that left it untouched could not pass as input 0.
    int selected = 7;
    ASSERT_EQ(Ioctl(capture_, VIDIOC_G_INPUT, &selected), 0);
    EXPECT_EQ(selected, 0);
    int other = 1;
    // Only input 0 exists, so selecting input 1 is refused.
    EXPECT_EQ(Ioctl(capture_, VIDIOC_S_INPUT, &other), EINVAL);
}

TEST_F(SimulatedCamera, ExtendedQueriesWalkEveryControlInIdOrder) {
    std::vector<uint32_t> walked;
    v4l2_query_ext_ctrl query{};
    // Id 0 with both NEXT flags asks for the first control. The compound flag lets compound
    // controls be listed as well.
    query.id = V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND;
    while (Ioctl(capture_, VIDIOC_QUERY_EXT_CTRL, &query) == 0) {
        walked.push_back(query.id);
        if (query.id == V4L2_CID_GAMMA) {
            EXPECT_EQ(query.minimum, 100);
            EXPECT_EQ(query.maximum, 500);
            EXPECT_EQ(query.default_value, 300);
        }
        // The id that comes back has no flags set, so they are added again to ask for the control
        // after it.
        query.id |= V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND;
    }
    // The count must match the camera's control list, and the order must be ascending by id.
    EXPECT_EQ(walked.size(), simulated_camera::PtzControls().size());
    EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
    v4l2_query_ext_ctrl none{};
    none.id = V4L2_CID_BRIGHTNESS;
    // The metadata node offers no controls.
    EXPECT_EQ(Ioctl(metadata_, VIDIOC_QUERY_EXT_CTRL, &none), EINVAL);
}

TEST_F(SimulatedCamera, ExtendedReadsGiveCurrentOrDefaultValues) {
    v4l2_ext_control items[2] = {};
    items[0].id = V4L2_CID_BRIGHTNESS;
    items[1].id = V4L2_CID_ZOOM_ABSOLUTE;
    v4l2_ext_controls controls{};
    // which stays 0, which is V4L2_CTRL_WHICH_CUR_VAL, so this first read returns the current
    // values.
    controls.count = 2;
    controls.controls = items;
    ASSERT_EQ(Ioctl(capture_, VIDIOC_G_EXT_CTRLS, &controls), 0);
    EXPECT_EQ(items[0].value, 11);
    EXPECT_EQ(items[1].value, 150);
    // The same items are read again, and their values are overwritten with the defaults.
    controls.which = V4L2_CTRL_WHICH_DEF_VAL;
    ASSERT_EQ(Ioctl(capture_, VIDIOC_G_EXT_CTRLS, &controls), 0);
    EXPECT_EQ(items[0].value, 1);
    EXPECT_EQ(items[1].value, 120);
    // Reads, current or default, leave nothing in the camera's write record.
    EXPECT_TRUE(system_.Writes(camera_).empty());
}

TEST_F(SimulatedCamera, ExtendedWritesAreAppliedAndRecordedInOrder) {
    ASSERT_EQ(SetExtended({{V4L2_CID_CONTRAST, 40}, {V4L2_CID_GAIN, 50}}).first, 0);
    // AppliedWrites holds only the writes that took effect, in the order they were sent; the
    // refusal test shows a refused one going only to Writes.
    const auto writes = system_.AppliedWrites(camera_);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].control, static_cast<uint32_t>(V4L2_CID_CONTRAST));
    EXPECT_EQ(writes[0].value, 40);
    EXPECT_EQ(writes[1].control, static_cast<uint32_t>(V4L2_CID_GAIN));
    EXPECT_EQ(system_.GetControl(camera_, V4L2_CID_GAIN)->value, 50);
}

TEST_F(SimulatedCamera, ARefusedExtendedWriteAppliesNothing) {
    struct Case {
        const char* what;
        uint32_t refused;
        int error;
    };
    // The unknown id is one the camera does not offer. Gain exists, but it is made to fail with
    // EIO.
    const Case cases[] = {
        {"unknown control", 0x00981fffu, EINVAL},
        {"failing control", V4L2_CID_GAIN, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the first case's record cannot show up in the second.
        system_.ClearWrites(camera_);
        if (c.error == EIO)
            system_.FailControl(camera_, V4L2_CID_GAIN, EIO);
        const auto [error, index] =
            SetExtended({{V4L2_CID_CONTRAST, 41}, {c.refused, 1}, {V4L2_CID_SHARPNESS, 2}});
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(index, 1u);
        // Contrast keeps 33, its value before the call, even though it was listed first.
        EXPECT_EQ(system_.GetControl(camera_, V4L2_CID_CONTRAST)->value, 33);
        EXPECT_TRUE(system_.AppliedWrites(camera_).empty());
        const auto writes = system_.Writes(camera_);
        // Only the refused write is recorded, with its error. Contrast and sharpness leave no
        // record at all.
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].control, c.refused);
        EXPECT_EQ(writes[0].error, c.error);
    }
}

TEST_F(SimulatedCamera, RecordsTheRequestOfEveryIoctlOnlyWhenAsked) {
    v4l2_capability capability{};
    ASSERT_EQ(Ioctl(capture_, VIDIOC_QUERYCAP, &capability), 0);
    // Recording is off until RecordIoctls turns it on, so this first QUERYCAP is not listed.
    EXPECT_TRUE(system_.Ioctls(camera_).empty());
    system_.RecordIoctls(camera_, true);
    ASSERT_EQ(Ioctl(capture_, VIDIOC_QUERYCAP, &capability), 0);
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    ASSERT_EQ(Ioctl(capture_, VIDIOC_S_FMT, &format), 0);
    int unknown = 0;
    // The simulator does not handle S_PRIORITY and answers ENOTTY, yet the request is still
    // recorded.
    EXPECT_EQ(Ioctl(capture_, VIDIOC_S_PRIORITY, &unknown), ENOTTY);
    const std::vector<unsigned long> expected = {VIDIOC_QUERYCAP, VIDIOC_S_FMT, VIDIOC_S_PRIORITY};
    EXPECT_EQ(system_.Ioctls(camera_), expected);
    // The count is one more than the list: four ioctls were made in all, and the count includes
    // the first QUERYCAP that the list left out.
    EXPECT_EQ(system_.IoctlCount(camera_), expected.size() + 1);
}

}  // namespace
