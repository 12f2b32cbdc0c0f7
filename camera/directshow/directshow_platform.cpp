// The DirectShow platform, the system's platform on Windows: COM start-up, the system device
// enumerator's pass over the video input category, device monikers and their property bags.
#include "directshow.h"

#include <cstdio>
#include <optional>
#include <string>

#include "camera.h"

namespace camera {
namespace directshow {
namespace {

class DirectShowPropertyBag final : public PropertyBag {
public:
    explicit DirectShowPropertyBag(IPropertyBag* bag) : bag_(bag) {}

    std::optional<std::string> Read(DeviceProperty property) override {
        const wchar_t* name =
            property == DeviceProperty::DevicePath ? L"DevicePath" : L"FriendlyName";
        VARIANT value;
        VariantInit(&value);
        const HRESULT result = bag_->Read(name, &value, nullptr);
        // Only a string that was actually delivered is converted; after a failed read the
        // VARIANT holds no BSTR.
        char* text = nullptr;
        if (SUCCEEDED(result) && V_VT(&value) == VT_BSTR) {
            text = BstrToAnsi(V_BSTR(&value));
        }
        VariantClear(&value);
        if (text == nullptr) {
            return std::nullopt;
        }
        std::string converted(text);
        delete[] text;
        return converted;
    }

private:
    ComReference<IPropertyBag> bag_;
};

class DirectShowMoniker final : public DeviceMoniker {
public:
    explicit DirectShowMoniker(IMoniker* moniker) : moniker_(moniker) {}

    std::unique_ptr<PropertyBag> BindToStorage() override {
        IPropertyBag* bag = nullptr;
        const HRESULT result = moniker_->BindToStorage(nullptr, nullptr, IID_IPropertyBag,
                                                       reinterpret_cast<void**>(&bag));
        if (FAILED(result) || bag == nullptr) {
            return nullptr;
        }
        return std::make_unique<DirectShowPropertyBag>(bag);
    }

    std::unique_ptr<CameraFilter> BindToObject() override {
        // Judged by the pointer alone: a failed bind leaves it null.
        IBaseFilter* filter = nullptr;
        moniker_->BindToObject(nullptr, nullptr, IID_IBaseFilter,
                               reinterpret_cast<void**>(&filter));
        return WrapFilter(filter);
    }

private:
    ComReference<IMoniker> moniker_;
};

class DirectShowEnumerator final : public DeviceEnumerator {
public:
    explicit DirectShowEnumerator(IEnumMoniker* monikers) : monikers_(monikers) {}

    std::unique_ptr<DeviceMoniker> Next() override {
        IMoniker* moniker = nullptr;
        if (monikers_->Next(1, &moniker, nullptr) != S_OK || moniker == nullptr) {
            return nullptr;
        }
        return std::make_unique<DirectShowMoniker>(moniker);
    }

private:
    ComReference<IEnumMoniker> monikers_;
};

class DirectShowPlatform final : public CameraPlatform {
public:
    void InitializeThread() override { CoInitialize(nullptr); }
    void UninitializeThread() override { CoUninitialize(); }

    std::unique_ptr<DeviceEnumerator> EnumerateVideoInputDevices() override {
        ICreateDevEnum* devices = nullptr;
        const HRESULT created =
            CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                             IID_ICreateDevEnum, reinterpret_cast<void**>(&devices));
        // Held so that whatever came back is given back, whatever the result.
        ComReference<ICreateDevEnum> deviceEnumerator(devices);
        if (created != S_OK || devices == nullptr) {
            return nullptr;
        }
        IEnumMoniker* monikers = nullptr;
        const HRESULT result =
            deviceEnumerator->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &monikers, 0);
        // The device enumerator is needed for that one call only.
        deviceEnumerator.reset();
        ComReference<IEnumMoniker> enumerator(monikers);
        // S_FALSE: the category holds no device, and no enumerator comes back.
        if (result != S_OK || monikers == nullptr) {
            return nullptr;
        }
        monikers->Reset();
        return std::make_unique<DirectShowEnumerator>(enumerator.release());
    }

    void Pause(int milliseconds) override { Sleep(static_cast<DWORD>(milliseconds)); }
    void Trace(const char* line) override { OutputDebugStringA(line); }
    void Error(const char* line) override { std::fputs(line, stdout); }
};

}  // namespace
}  // namespace directshow

std::unique_ptr<CameraPlatform> CreateSystemPlatform() {
    return std::make_unique<directshow::DirectShowPlatform>();
}

}  // namespace camera
