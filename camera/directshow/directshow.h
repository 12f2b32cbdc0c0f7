// The DirectShow headers in the order that MSVC and MinGW-w64 both accept, and the pieces that
// the DirectShow back end's files share.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <ks.h>
#include <ksmedia.h>
#include <ksproxy.h>
#include <wrl/client.h>

#include <memory>

#include "camera_platform.h"

namespace camera {
namespace directshow {

using Microsoft::WRL::ComPtr;

// The bound filter as the seam's CameraFilter; null when there is no filter.
std::unique_ptr<CameraFilter> WrapFilter(ComPtr<IBaseFilter> filter);

}  // namespace directshow
}  // namespace camera
