// The DirectShow platform, the system's platform on Windows: COM start-up, the system device
// enumerator's pass over the video input category, device monikers and their property bags.
#include "directshow.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "camera.h"

namespace camera {
namespace directshow {
namespace {

class DirectShowPropertyBag final : public PropertyBag {
public:
    explicit DirectShowPropertyBag(ComPtr<IPropertyBag> bag) : bag_(std::move(bag)) {}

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
    ComPtr<IPropertyBag> bag_;
};

class DirectShowMoniker final : public DeviceMoniker {
public:
    explicit DirectShowMoniker(ComPtr<IMoniker> moniker) : moniker_(std::move(moniker)) {}

    std::unique_ptr<PropertyBag> BindToStorage() override {
        ComPtr<IPropertyBag> bag;
        const HRESULT result = moniker_->BindToStorage(
            nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(bag.GetAddressOf()));
        if (FAILED(result) || !bag) {
            return nullptr;
        }
        return std::make_unique<DirectShowPropertyBag>(std::move(bag));
    }

    std::unique_ptr<CameraFilter> BindToObject() override {
        // Judged by the pointer alone: a failed bind leaves it null.
        ComPtr<IBaseFilter> filter;
        moniker_->BindToObject(nullptr, nullptr, IID_IBaseFilter,
                               reinterpret_cast<void**>(filter.GetAddressOf()));
        return WrapFilter(std::move(filter));
    }

private:
    ComPtr<IMoniker> moniker_;
};

class DirectShowEnumerator final : public DeviceEnumerator {
public:
    explicit DirectShowEnumerator(ComPtr<IEnumMoniker> monikers) : monikers_(std::move(monikers)) {}

    std::unique_ptr<DeviceMoniker> Next() override {
        ComPtr<IMoniker> moniker;
        if (monikers_->Next(1, moniker.GetAddressOf(), nullptr) != S_OK || !moniker) {
            return nullptr;
        }
        return std::make_unique<DirectShowMoniker>(std::move(moniker));
    }

private:
    ComPtr<IEnumMoniker> monikers_;
};

class DirectShowPlatform final : public CameraPlatform {
public:
    void InitializeThread() override { CoInitialize(nullptr); }
    void UninitializeThread() override { CoUninitialize(); }

    std::unique_ptr<DeviceEnumerator> EnumerateVideoInputDevices() override {
        // Held from the start, so that whatever came back is given back, whatever the result.
        ComPtr<ICreateDevEnum> devices;
        const HRESULT created =
            CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                             IID_ICreateDevEnum, reinterpret_cast<void**>(devices.GetAddressOf()));
        if (created != S_OK || !devices) {
            return nullptr;
        }
        ComPtr<IEnumMoniker> monikers;
        const HRESULT result = devices->CreateClassEnumerator(CLSID_VideoInputDeviceCategory,
                                                              monikers.GetAddressOf(), 0);
        // The device enumerator is needed for that one call only.
        devices.Reset();
        // S_FALSE: the category holds no device, and no enumerator comes back.
        if (result != S_OK || !monikers) {
            return nullptr;
        }
        monikers->Reset();
        return std::make_unique<DirectShowEnumerator>(std::move(monikers));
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
