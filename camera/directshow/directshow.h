// The DirectShow headers in the order that MSVC and MinGW-w64 both accept, and the pieces that
// the DirectShow back end's files share.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <ks.h>
#include <ksmedia.h>
#include <ksproxy.h>

#include <memory>

#include "camera_platform.h"

namespace camera {
namespace directshow {

// Holds one counted reference and gives it back exactly once.
template <typename Interface>
class ComReference {
public:
    explicit ComReference(Interface* pointer = nullptr) : pointer_(pointer) {}
    ~ComReference() { reset(); }
    ComReference(const ComReference&) = delete;
    ComReference& operator=(const ComReference&) = delete;

    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }

    // Gives the reference back now.
    void reset() {
        if (pointer_ != nullptr) {
            pointer_->Release();
            pointer_ = nullptr;
        }
    }
    // Hands the reference over to the caller.
    Interface* release() {
        Interface* pointer = pointer_;
        pointer_ = nullptr;
        return pointer;
    }

private:
    Interface* pointer_;
};

// Takes over the filter's reference from IMoniker::BindToObject.
std::unique_ptr<CameraFilter> WrapFilter(IBaseFilter* filter);

}  // namespace directshow
}  // namespace camera
