// The fake camera's in-process COM server: class factories for the camera and the decoy, and
// their registration as video input devices through the filter mapper, each with its own
// DevicePath in the device's property bag.
#include <windows.h>
#include <dshow.h>

#include <cstdio>
#include <cwchar>

#include "fake_camera_filter.h"
#include "fake_camera_ids.h"
#include "fake_camera_log.h"

namespace fake_camera {
namespace {

// The DLL's own handle, recorded at process attach. RegisterComClass passes it to
// GetModuleFileNameW so that InprocServer32 names this DLL's file and not the host executable's.
HMODULE module = nullptr;

// Class factory tied to one device name, "camera" or "decoy". Each factory is counted in
// liveObjects for its whole lifetime and logs its create and destroy as "<device>.factory", which
// lets the tests balance creates against destroys.
class ClassFactory final : public IClassFactory {
public:
    // device_ is stored as a pointer and not copied. DllGetClassObject passes string literals, so
    // the name outlives the factory.
    explicit ClassFactory(const char* device) : device_(device) {
        InterlockedIncrement(&liveObjects);
        Log("%s.factory create", device_);
    }
    ~ClassFactory() {
        Log("%s.factory destroy", device_);
        InterlockedDecrement(&liveObjects);
    }

    // Only IUnknown and IClassFactory are answered. For any other ID the out pointer is set to
    // null before E_NOINTERFACE is returned, as COM requires on failure.
    STDMETHODIMP QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (id == IID_IUnknown || id == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
    // left comes from the decrement's own result and not from references_, because after delete
    // this the member no longer exists. Reaching zero runs the destructor, which logs the destroy
    // line and gives back the liveObjects count.
    STDMETHODIMP_(ULONG) Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            delete this;
        }
        return left;
    }

    // The call is logged before any argument check, so a refused call still appears in the log.
    // Aggregation is refused; otherwise CreateFilter builds a filter for this factory's device and
    // answers id.
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID id, void** object) override {
        Log("%s.factory CreateInstance iid=%s", device_, InterfaceName(id));
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (outer != nullptr) {
            return CLASS_E_NOAGGREGATION;
        }
        return CreateFilter(device_, id, object);
    }
    // Server locks share the liveObjects counter with the live factories, so DllCanUnloadNow
    // answers S_FALSE while a lock is held.
    STDMETHODIMP LockServer(BOOL lock) override {
        if (lock) {
            InterlockedIncrement(&liveObjects);
        } else {
            InterlockedDecrement(&liveObjects);
        }
        return S_OK;
    }

private:
    const char* device_;
    // Starts at one for the creator's reference. DllGetClassObject drops that reference after its
    // QueryInterface, which leaves the caller's reference as the only one.
    LONG references_ = 1;
};

// One registered device: its class ID, the short name used in log lines and error messages, the
// enumerator instance name, the friendly name, and the DevicePath written into its property bag.
struct Device {
    const CLSID* clsid;
    const char* device;
    const wchar_t* instance;
    const wchar_t* name;
    const wchar_t* path;
};

// Devices are registered in this order. RegisterAll stops at the first failure, so a decoy that
// fails to register leaves the camera unregistered as well.
const Device kDevices[] = {
    {&kDecoyClsid, "decoy", kDecoyInstance, kDecoyName, kDecoyPath},
    {&kCameraClsid, "camera", kCameraInstance, kCameraName, kCameraPath},
};

// Builds "CLSID\{...}" as the key under HKEY_CLASSES_ROOT. StringFromGUID2 writes 38 characters
// plus a null into the 40-character buffer. Callers pass 80 characters, which also covers the
// six-character "CLSID\" prefix.
void KeyName(const CLSID& clsid, wchar_t* key, size_t size) {
    wchar_t id[40];
    StringFromGUID2(clsid, id, 40);
    std::swprintf(key, size, L"CLSID\\%ls", id);
}

// A return of MAX_PATH is treated as failure because GetModuleFileNameW returns the full buffer
// size when it truncates the path. The key's default value gets the friendly name, and
// InprocServer32 gets this DLL's path with ThreadingModel "Both".
HRESULT RegisterComClass(const CLSID& clsid, const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) {
        return E_FAIL;
    }
    wchar_t key[80];
    KeyName(clsid, key, 80);
    HKEY classKey = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_WRITE, nullptr, &classKey,
                        nullptr) != ERROR_SUCCESS) {
        return E_FAIL;
    }
    RegSetValueExW(classKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(name),
                   static_cast<DWORD>((std::wcslen(name) + 1) * sizeof(wchar_t)));
    HKEY serverKey = nullptr;
    LONG result = RegCreateKeyExW(classKey, L"InprocServer32", 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &serverKey, nullptr);
    if (result == ERROR_SUCCESS) {
        const wchar_t* model = L"Both";
        // length excludes the terminator, so length + 1 characters are stored. For example, a
        // 30-character path writes 62 bytes, null included.
        result = RegSetValueExW(serverKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                                (length + 1) * sizeof(wchar_t));
        if (result == ERROR_SUCCESS) {
            result = RegSetValueExW(serverKey, L"ThreadingModel", 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(model),
                                    static_cast<DWORD>((std::wcslen(model) + 1) * sizeof(wchar_t)));
        }
        RegCloseKey(serverKey);
    }
    RegCloseKey(classKey);
    return result == ERROR_SUCCESS ? S_OK : E_FAIL;
}

// A video input device: the filter mapper writes its moniker, then the path goes into the
// moniker's property bag as a real driver's device would carry it.
HRESULT RegisterDevice(IFilterMapper2* mapper, const Device& device) {
    // MERIT_DO_NOT_USE and zero pins: the entry exists so that the system enumerator lists it
    // under the video input category, and automatic graph building does not pick it.
    REGFILTER2 filter = {};
    filter.dwVersion = 1;
    filter.dwMerit = MERIT_DO_NOT_USE;
    filter.cPins = 0;
    filter.rgPins = nullptr;
    IMoniker* moniker = nullptr;
    // With a category and an instance name, RegisterFilter hands back the new device entry's
    // moniker. A success that yields no moniker becomes E_FAIL, so the property bag step never
    // runs on a null moniker.
    HRESULT result =
        mapper->RegisterFilter(*device.clsid, device.name, &moniker,
                               &CLSID_VideoInputDeviceCategory, device.instance, &filter);
    if (FAILED(result) || moniker == nullptr) {
        return FAILED(result) ? result : E_FAIL;
    }
    IPropertyBag* bag = nullptr;
    result =
        moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag));
    // The path is written only when the bag binds. If binding fails, its HRESULT becomes the
    // function's result. VariantClear frees the BSTR after Write.
    if (SUCCEEDED(result) && bag != nullptr) {
        VARIANT path;
        VariantInit(&path);
        V_VT(&path) = VT_BSTR;
        V_BSTR(&path) = SysAllocString(device.path);
        result = bag->Write(L"DevicePath", &path);
        VariantClear(&path);
        bag->Release();
    }
    moniker->Release();
    return result;
}

// Runs work with a filter mapper inside a COM apartment. CoUninitialize is paired only with a
// successful CoInitialize (S_OK or S_FALSE), so a thread already in another apartment mode keeps
// its apartment.
HRESULT WithFilterMapper(HRESULT (*work)(IFilterMapper2*)) {
    const HRESULT initialized = CoInitialize(nullptr);
    IFilterMapper2* mapper = nullptr;
    HRESULT result = CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IFilterMapper2, reinterpret_cast<void**>(&mapper));
    if (SUCCEEDED(result)) {
        result = work(mapper);
        mapper->Release();
    }
    if (SUCCEEDED(initialized)) {
        CoUninitialize();
    }
    return result;
}

// Each device gets its COM class first and then its device entry. The first failure is printed to
// stderr with the device name and ends the loop with that HRESULT.
HRESULT RegisterAll(IFilterMapper2* mapper) {
    for (const Device& device : kDevices) {
        HRESULT result = RegisterComClass(*device.clsid, device.name);
        if (SUCCEEDED(result)) {
            result = RegisterDevice(mapper, device);
        }
        if (FAILED(result)) {
            std::fprintf(stderr, "fake camera: registering %s failed: 0x%08lx\n", device.device,
                         static_cast<unsigned long>(result));
            return result;
        }
    }
    return S_OK;
}

// Unlike registration, this keeps going past failures, so both devices' filter entries and class
// keys are always attempted. The last failure is the one reported, and a class key that cannot be
// deleted reports E_FAIL.
HRESULT UnregisterAll(IFilterMapper2* mapper) {
    HRESULT outcome = S_OK;
    for (const Device& device : kDevices) {
        const HRESULT result = mapper->UnregisterFilter(&CLSID_VideoInputDeviceCategory,
                                                        device.instance, *device.clsid);
        if (FAILED(result)) {
            outcome = result;
        }
        wchar_t key[80];
        KeyName(*device.clsid, key, 80);
        if (RegDeleteTreeW(HKEY_CLASSES_ROOT, key) != ERROR_SUCCESS) {
            outcome = E_FAIL;
        }
    }
    return outcome;
}

}  // namespace
}  // namespace fake_camera

extern "C" {

// Only process attach matters here: it records the module handle used by registration, and thread
// notifications are switched off.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        fake_camera::module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

// Maps the class ID to its device name; an unknown ID returns CLASS_E_CLASSNOTAVAILABLE with the
// out pointer already null. The new factory holds one reference, QueryInterface adds the caller's,
// and Release drops the creator's. On an unsupported id, the factory is therefore destroyed at
// once and only its create and destroy lines are logged.
STDAPI DllGetClassObject(REFCLSID clsid, REFIID id, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    const char* device = nullptr;
    if (clsid == fake_camera::kCameraClsid) {
        device = "camera";
    } else if (clsid == fake_camera::kDecoyClsid) {
        device = "decoy";
    } else {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    auto* factory = new fake_camera::ClassFactory(device);
    const HRESULT result = factory->QueryInterface(id, object);
    factory->Release();
    return result;
}

// Unloadable only when liveObjects is zero, which counts live factories, held server locks and
// anything else that increments it.
STDAPI DllCanUnloadNow() {
    return fake_camera::liveObjects == 0 ? S_OK : S_FALSE;
}

// Registers the decoy and then the camera, stopping at the first failure.
STDAPI DllRegisterServer() {
    return fake_camera::WithFilterMapper(fake_camera::RegisterAll);
}

// Removes both devices even if removing one of them fails.
STDAPI DllUnregisterServer() {
    return fake_camera::WithFilterMapper(fake_camera::UnregisterAll);
}

}  // extern "C"
