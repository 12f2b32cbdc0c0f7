// The bound capture filter and its four facets: IAMVideoProcAmp, IKsControl, IKsPropertySet
// and IAMCameraControl.
#include "directshow.h"

#include <utility>

#include "property_request.h"

namespace camera {
namespace directshow {
namespace {

// IAMVideoProcAmp and IAMCameraControl have the same methods; one wrapper serves both.
template <typename Interface>
class DirectShowControl final : public ControlInterface {
public:
    explicit DirectShowControl(ComPtr<Interface> control) : control_(std::move(control)) {}

    // Each output goes through a Word that copies its long back when the Word leaves scope, after
    // SUCCEEDED has been taken, so the caller's variables are written on failure too. A null
    // pointer gets a local zero that the driver may fill and that is then dropped.
    bool GetRange(int32_t property, int32_t* minimum, int32_t* maximum, int32_t* step,
                  int32_t* defaultValue, int32_t* capsFlags) override {
        // What the driver leaves unwritten keeps the caller's value, as if the caller's own
        // variables had been handed over.
        Word min(minimum), max(maximum), delta(step), def(defaultValue), caps(capsFlags);
        const HRESULT result = control_->GetRange(property, &min.value, &max.value, &delta.value,
                                                  &def.value, &caps.value);
        return SUCCEEDED(result);
    }

    // Same write-back as GetRange: both `value` and `flags` are copied back whether or not the
    // call succeeded.
    bool Get(int32_t property, int32_t* value, int32_t* flags) override {
        Word current(value), mode(flags);
        const HRESULT result = control_->Get(property, &current.value, &mode.value);
        return SUCCEEDED(result);
    }

    // The int32_t arguments widen to the interface's long parameters; no Word is needed because
    // nothing comes back.
    bool Set(int32_t property, int32_t value, int32_t flags) override {
        return SUCCEEDED(control_->Set(property, value, flags));
    }

private:
    // A long in place of the caller's int32_t, copied in before the call and out after it.
    struct Word {
        // A null destination starts from zero and is never written back.
        explicit Word(int32_t* destination)
            : target(destination), value(destination != nullptr ? *destination : 0) {}
        // Narrowing back to int32_t loses nothing where long is 32 bits, as on Windows.
        ~Word() {
            if (target != nullptr) {
                *target = static_cast<int32_t>(value);
            }
        }
        // Copying is forbidden so that each caller variable is written back exactly once.
        Word(const Word&) = delete;
        Word& operator=(const Word&) = delete;
        int32_t* target;
        long value;
    };

    ComPtr<Interface> control_;
};

// Only keeps the IKsControl alive; nothing of KsControl is overridden here.
class DirectShowKsControl final : public KsControl {
public:
    explicit DirectShowKsControl(ComPtr<IKsControl> control) : control_(std::move(control)) {}

private:
    ComPtr<IKsControl> control_;
};

class DirectShowKsPropertySet final : public KsPropertySet {
public:
    explicit DirectShowKsPropertySet(ComPtr<IKsPropertySet> properties)
        : properties_(std::move(properties)) {}

    // PropertySet::VideoProcAmp selects the processing amplifier set, and every other value
    // selects camera control. The lambda captures `guid` and `id` by reference, which holds
    // because SendPropertyRequest calls it before Set returns.
    bool Set(PropertySet set, uint32_t id, int32_t value, uint32_t flags) override {
        const GUID& guid = set == PropertySet::VideoProcAmp ? PROPSETID_VIDCAP_VIDEOPROCAMP
                                                            : PROPSETID_VIDCAP_CAMERACONTROL;
        return SendPropertyRequest(value, flags, [&](const PropertyData& data) {
            return SUCCEEDED(properties_->Set(guid, id, data.instance, data.instanceLength,
                                              data.property, data.propertyLength));
        });
    }

private:
    ComPtr<IKsPropertySet> properties_;
};

// Asks `filter` for an interface; null when the filter does not offer it.
template <typename Interface>
ComPtr<Interface> Query(IBaseFilter* filter, REFIID id) {
    ComPtr<Interface> facet;
    // The HRESULT is ignored: a refused query leaves `facet` null, and Wrap checks exactly that.
    filter->QueryInterface(id, reinterpret_cast<void**>(facet.GetAddressOf()));
    return facet;
}

class DirectShowFilter final : public CameraFilter {
public:
    explicit DirectShowFilter(ComPtr<IBaseFilter> filter) : filter_(std::move(filter)) {}

    // Each query makes a new wrapper that the caller owns; null when the filter lacks the
    // interface.
    std::unique_ptr<ControlInterface> QueryVideoProcAmp() override {
        return Wrap<DirectShowControl<IAMVideoProcAmp>>(
            Query<IAMVideoProcAmp>(filter_.Get(), IID_IAMVideoProcAmp));
    }
    std::unique_ptr<KsControl> QueryKsControl() override {
        return Wrap<DirectShowKsControl>(Query<IKsControl>(filter_.Get(), IID_IKsControl));
    }
    std::unique_ptr<KsPropertySet> QueryKsPropertySet() override {
        return Wrap<DirectShowKsPropertySet>(
            Query<IKsPropertySet>(filter_.Get(), IID_IKsPropertySet));
    }
    std::unique_ptr<ControlInterface> QueryCameraControl() override {
        return Wrap<DirectShowControl<IAMCameraControl>>(
            Query<IAMCameraControl>(filter_.Get(), IID_IAMCameraControl));
    }

private:
    // Turns a missing facet into a null unique_ptr, so callers never get a wrapper around a null
    // interface.
    template <typename Facet, typename Interface>
    static std::unique_ptr<Facet> Wrap(ComPtr<Interface> facet) {
        if (!facet) {
            return nullptr;
        }
        return std::make_unique<Facet>(std::move(facet));
    }

    // Facets hold their own COM references, so a wrapper returned above stays usable after this
    // filter object is destroyed.
    ComPtr<IBaseFilter> filter_;
};

}  // namespace

// A null filter gives null, so a failed bind upstream reaches the caller as "no filter".
std::unique_ptr<CameraFilter> WrapFilter(ComPtr<IBaseFilter> filter) {
    if (!filter) {
        return nullptr;
    }
    return std::make_unique<DirectShowFilter>(std::move(filter));
}

}  // namespace directshow
}  // namespace camera
