// The V4L2 platform (Linux), the system's platform on Linux: the seam's objects over libudev
// discovery (v4l2_discovery) and the control table (v4l2_controls).
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "camera_platform.h"
#include "v4l2_controls.h"
#include "v4l2_discovery.h"
#include "v4l2_movement.h"
#include "v4l2_node.h"

namespace camera {
namespace {

using v4l2::VideoNode;

// One open node; closed when the filter and the last facet bound to it are gone.
class OpenNode {
public:
    // Pairs the session's descriptor with its path: fd() serves the ioctls, and devnode() lets a
    // stepper open a descriptor of its own.
    OpenNode(v4l2::NodeDescriptor descriptor, std::string devnode)
        : descriptor_(std::move(descriptor)), devnode_(std::move(devnode)) {}
    int fd() const { return descriptor_.get(); }
    const std::string& devnode() const { return devnode_; }

private:
    v4l2::NodeDescriptor descriptor_;
    std::string devnode_;
};
using NodeRef = std::shared_ptr<OpenNode>;

// One class serves both property sets; set_, fixed at creation, chooses which rows of the control
// table a property number reaches.
class V4l2ControlInterface final : public ControlInterface {
public:
    V4l2ControlInterface(NodeRef node, PropertySet set) : node_(std::move(node)), set_(set) {}
    bool GetRange(int32_t property, int32_t* minimum, int32_t* maximum, int32_t* step,
                  int32_t* defaultValue, int32_t* capsFlags) override {
        return v4l2::GetRange(node_->fd(), set_, property, minimum, maximum, step, defaultValue,
                              capsFlags);
    }
    bool Get(int32_t property, int32_t* value, int32_t* flags) override {
        return v4l2::Get(node_->fd(), set_, property, value, flags);
    }
    bool Set(int32_t property, int32_t value, int32_t flags) override {
        return v4l2::Set(node_->fd(), node_->devnode(), set_, property, value,
                         static_cast<uint32_t>(flags));
    }

private:
    // Shared ownership keeps the descriptor open while any facet lives, even after the filter is
    // gone.
    NodeRef node_;
    PropertySet set_;
};

// Holds only the node reference and overrides nothing, so its one effect is keeping the node open.
class V4l2KsControl final : public KsControl {
public:
    explicit V4l2KsControl(NodeRef node) : node_(std::move(node)) {}

private:
    NodeRef node_;
};

class V4l2KsPropertySet final : public KsPropertySet {
public:
    explicit V4l2KsPropertySet(NodeRef node) : node_(std::move(node)) {}
    // Unlike V4l2ControlInterface, the set comes with each call, and id is passed on as the
    // property number.
    bool Set(PropertySet set, uint32_t id, int32_t value, uint32_t flags) override {
        return v4l2::Set(node_->fd(), node_->devnode(), set, static_cast<int32_t>(id), value,
                         flags);
    }

private:
    NodeRef node_;
};

class V4l2Filter final : public CameraFilter {
public:
    explicit V4l2Filter(NodeRef node) : node_(std::move(node)) {}
    // Each query makes a new facet over the same OpenNode, so every facet of one filter uses one
    // descriptor.
    std::unique_ptr<ControlInterface> QueryVideoProcAmp() override {
        return std::make_unique<V4l2ControlInterface>(node_, PropertySet::VideoProcAmp);
    }
    std::unique_ptr<KsControl> QueryKsControl() override {
        return std::make_unique<V4l2KsControl>(node_);
    }
    std::unique_ptr<KsPropertySet> QueryKsPropertySet() override {
        return std::make_unique<V4l2KsPropertySet>(node_);
    }
    std::unique_ptr<ControlInterface> QueryCameraControl() override {
        return std::make_unique<V4l2ControlInterface>(node_, PropertySet::CameraControl);
    }

private:
    NodeRef node_;
};

class V4l2PropertyBag final : public PropertyBag {
public:
    explicit V4l2PropertyBag(const VideoNode& node) : node_(node) {}
    // Any property other than DevicePath answers with the friendly name, which may be empty.
    std::optional<std::string> Read(DeviceProperty property) override {
        if (property == DeviceProperty::DevicePath) {
            return node_.devicePath;
        }
        return node_.friendlyName;
    }

private:
    VideoNode node_;
};

class V4l2Moniker final : public DeviceMoniker {
public:
    explicit V4l2Moniker(VideoNode node) : node_(std::move(node)) {}
    std::unique_ptr<PropertyBag> BindToStorage() override {
        return std::make_unique<V4l2PropertyBag>(node_);
    }
    std::unique_ptr<CameraFilter> BindToObject() override {
        // Each bind opens a fresh descriptor, so two binds of one moniker hold two descriptors; a
        // node that no longer opens gives null.
        v4l2::NodeDescriptor descriptor = v4l2::NodeDescriptor::Open(node_.devnode);
        if (!descriptor) {
            return nullptr;
        }
        return std::make_unique<V4l2Filter>(
            std::make_shared<OpenNode>(std::move(descriptor), node_.devnode));
    }

private:
    VideoNode node_;
};

class V4l2Enumerator final : public DeviceEnumerator {
public:
    explicit V4l2Enumerator(std::vector<VideoNode> nodes) : nodes_(std::move(nodes)) {}
    std::unique_ptr<DeviceMoniker> Next() override {
        // Only video capture nodes count; a node is opened only when the search reaches it.
        while (next_ < nodes_.size()) {
            // next_ moves past the node before it is checked, so a node that is not for capture is
            // opened once only. A moved-out node's slot is never read again.
            VideoNode& node = nodes_[next_++];
            if (v4l2::IsVideoCaptureNode(node.devnode)) {
                return std::make_unique<V4l2Moniker>(std::move(node));
            }
        }
        return nullptr;
    }

private:
    std::vector<VideoNode> nodes_;
    std::size_t next_ = 0;
};

class V4l2Platform final : public CameraPlatform {
public:
    void InitializeThread() override {}
    void UninitializeThread() override {}
    std::unique_ptr<DeviceEnumerator> EnumerateVideoInputDevices() override {
        std::vector<VideoNode> nodes = v4l2::ListVideoNodes();
        // An empty list gives no enumerator, whether libudev failed or found nothing.
        if (nodes.empty()) {
            return nullptr;
        }
        return std::make_unique<V4l2Enumerator>(std::move(nodes));
    }
    void Pause(int milliseconds) override {
        // Zero or negative durations return at once.
        if (milliseconds > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        }
    }
    void Trace(const char* line) override {
        if (line) {
            // The line goes to stderr exactly as given; no newline is added.
            std::fputs(line, stderr);
        }
    }
    void Error(const char* line) override {
        if (line) {
            // Errors go to stdout and are flushed, so they appear at once even when stdout is
            // buffered.
            std::fputs(line, stdout);
            std::fflush(stdout);
        }
    }
    // Stops every axis stepper and waits for each, so no stepper thread writes to a camera
    // afterwards.
    void EndMovements() override { v4l2::StopSteppers(); }
};

}  // namespace

// Each call makes a new V4l2Platform, and the platform keeps no state of its own.
std::unique_ptr<CameraPlatform> CreateSystemPlatform() {
    return std::make_unique<V4l2Platform>();
}

}  // namespace camera
