// The fake capture filter: a minimal IBaseFilter with the camera's control interfaces.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <ks.h>
#include <ksmedia.h>
#include <ksproxy.h>

namespace fake_camera {

// Objects alive in this module, for DllCanUnloadNow.
extern LONG liveObjects;

// A new filter for `device` ("camera" or "decoy") answering `id`, or an error result.
HRESULT CreateFilter(const char* device, REFIID id, void** object);

// A readable name of an interface ID for the log.
const char* InterfaceName(REFIID id);

}  // namespace fake_camera
