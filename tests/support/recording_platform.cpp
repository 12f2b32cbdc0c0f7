// The recording platform's objects: each hands its calls to the object it wraps and records
// them, with their result, on the platform.
#include "recording_platform.h"

#include <utility>

#include "property_set_name.h"

namespace recording {
namespace {

using test_support::SetName;

// The index of the record under way, shared by every recording object and read through Current();
// it is -1 between calls.
int current = -1;

// Wraps a VideoProcAmp or a CameraControl interface. set_ decides the prefix of the record name
// and is stored in each record.
class Control : public camera::ControlInterface {
public:
    Control(RecordingPlatform& platform, std::unique_ptr<camera::ControlInterface> inner,
            camera::PropertySet set)
        : platform_(platform), inner_(std::move(inner)), set_(set) {}

    bool GetRange(int32_t property, int32_t* minimum, int32_t* maximum, int32_t* step,
                  int32_t* defaultValue, int32_t* capsFlags) override {
        // Begin runs before the inner call, so anything that reads Current() during that call
        // finds this record. End stores the inner result and returns it unchanged.
        const int call = platform_.Begin(Record(SeamCall::GetRange, "GetRange", property));
        return platform_.End(
            call, inner_->GetRange(property, minimum, maximum, step, defaultValue, capsFlags));
    }
    bool Get(int32_t property, int32_t* value, int32_t* flags) override {
        const int call = platform_.Begin(Record(SeamCall::Get, "Get", property));
        return platform_.End(call, inner_->Get(property, value, flags));
    }
    bool Set(int32_t property, int32_t value, int32_t flags) override {
        // Set records the value and flags it was given as well as the property.
        SeamCall record = Record(SeamCall::Set, "Set", property);
        record.value = value;
        record.flags = static_cast<uint32_t>(flags);
        const int call = platform_.Begin(record);
        return platform_.End(call, inner_->Set(property, value, flags));
    }

private:
    // Builds the record name, for example VideoProcAmp, Get and property 8 give "procAmp.Get(8)".
    SeamCall Record(SeamCall::Kind kind, const char* method, int32_t property) const {
        SeamCall record{
            kind,
            std::string(set_ == camera::PropertySet::VideoProcAmp ? "procAmp." : "cameraControl.") +
                method + "(" + std::to_string(property) + ")"};
        record.set = set_;
        record.property = property;
        return record;
    }

    RecordingPlatform& platform_;
    std::unique_ptr<camera::ControlInterface> inner_;
    camera::PropertySet set_;
};

class PropertySet : public camera::KsPropertySet {
public:
    PropertySet(RecordingPlatform& platform, std::unique_ptr<camera::KsPropertySet> inner)
        : platform_(platform), inner_(std::move(inner)) {}

    // Records the set by name, for example "ksPropertySet.Set(CameraControl,11)", along with the
    // value and flags, then forwards the call.
    bool Set(camera::PropertySet set, uint32_t id, int32_t value, uint32_t flags) override {
        SeamCall record{SeamCall::Set, std::string("ksPropertySet.Set(") + SetName(set) + "," +
                                           std::to_string(id) + ")"};
        record.set = set;
        record.property = static_cast<int32_t>(id);
        record.value = value;
        record.flags = flags;
        const int call = platform_.Begin(record);
        return platform_.End(call, inner_->Set(set, id, value, flags));
    }

private:
    RecordingPlatform& platform_;
    std::unique_ptr<camera::KsPropertySet> inner_;
};

class Filter : public camera::CameraFilter {
    // Records a query as succeeded exactly when the inner filter returned a non-null facet.
    template <typename Make>
    auto Query(const char* name, Make make) {
        const int call = platform_.Begin({SeamCall::Query, name});
        auto facet = make();
        platform_.End(call, facet != nullptr);
        return facet;
    }

public:
    Filter(RecordingPlatform& platform, std::unique_ptr<camera::CameraFilter> inner)
        : platform_(platform), inner_(std::move(inner)) {}

    std::unique_ptr<camera::ControlInterface> QueryVideoProcAmp() override {
        // A facet that comes back is wrapped, so the calls made on it later are recorded too; a
        // null facet is passed back as null.
        auto facet = Query("QueryVideoProcAmp", [&] { return inner_->QueryVideoProcAmp(); });
        return facet ? std::make_unique<Control>(platform_, std::move(facet),
                                                 camera::PropertySet::VideoProcAmp)
                     : nullptr;
    }
    std::unique_ptr<camera::KsControl> QueryKsControl() override {
        // The KsControl is handed on as the inner filter gave it, so only the query itself is
        // recorded.
        return Query("QueryKsControl", [&] { return inner_->QueryKsControl(); });
    }
    std::unique_ptr<camera::KsPropertySet> QueryKsPropertySet() override {
        auto facet = Query("QueryKsPropertySet", [&] { return inner_->QueryKsPropertySet(); });
        return facet ? std::make_unique<PropertySet>(platform_, std::move(facet)) : nullptr;
    }
    std::unique_ptr<camera::ControlInterface> QueryCameraControl() override {
        auto facet = Query("QueryCameraControl", [&] { return inner_->QueryCameraControl(); });
        return facet ? std::make_unique<Control>(platform_, std::move(facet),
                                                 camera::PropertySet::CameraControl)
                     : nullptr;
    }

private:
    RecordingPlatform& platform_;
    std::unique_ptr<camera::CameraFilter> inner_;
};

class Bag : public camera::PropertyBag {
public:
    Bag(RecordingPlatform& platform, std::unique_ptr<camera::PropertyBag> inner)
        : platform_(platform), inner_(std::move(inner)) {}

    std::optional<std::string> Read(camera::DeviceProperty property) override {
        const int call =
            platform_.Begin({SeamCall::Read, property == camera::DeviceProperty::DevicePath
                                                 ? "Read(DevicePath)"
                                                 : "Read(FriendlyName)"});
        // A read counts as succeeded when it returned a value, even an empty string.
        std::optional<std::string> value = inner_->Read(property);
        platform_.End(call, value.has_value());
        return value;
    }

private:
    RecordingPlatform& platform_;
    std::unique_ptr<camera::PropertyBag> inner_;
};

class Moniker : public camera::DeviceMoniker {
public:
    Moniker(RecordingPlatform& platform, std::unique_ptr<camera::DeviceMoniker> inner)
        : platform_(platform), inner_(std::move(inner)) {}

    std::unique_ptr<camera::PropertyBag> BindToStorage() override {
        const int call = platform_.Begin({SeamCall::BindToStorage, "BindToStorage"});
        auto bag = inner_->BindToStorage();
        platform_.End(call, bag != nullptr);
        // The bag is wrapped only when binding returned one, so its reads are recorded and a null
        // bag stays null.
        return bag ? std::make_unique<Bag>(platform_, std::move(bag)) : nullptr;
    }
    std::unique_ptr<camera::CameraFilter> BindToObject() override {
        const int call = platform_.Begin({SeamCall::BindToObject, "BindToObject"});
        auto filter = inner_->BindToObject();
        platform_.End(call, filter != nullptr);
        return filter ? std::make_unique<Filter>(platform_, std::move(filter)) : nullptr;
    }

private:
    RecordingPlatform& platform_;
    std::unique_ptr<camera::DeviceMoniker> inner_;
};

class Enumerator : public camera::DeviceEnumerator {
public:
    Enumerator(RecordingPlatform& platform, std::unique_ptr<camera::DeviceEnumerator> inner)
        : platform_(platform), inner_(std::move(inner)) {}

    std::unique_ptr<camera::DeviceMoniker> Next() override {
        const int call = platform_.Begin({SeamCall::Next, "Next"});
        // A null from the inner enumerator ends the list. It is still recorded, as a Next that did
        // not succeed.
        auto moniker = inner_->Next();
        platform_.End(call, moniker != nullptr);
        return moniker ? std::make_unique<Moniker>(platform_, std::move(moniker)) : nullptr;
    }

private:
    RecordingPlatform& platform_;
    std::unique_ptr<camera::DeviceEnumerator> inner_;
};

}  // namespace

// Installs itself as the platform for the test while forwarding to `inner`. The destructor
// installs null, not whatever was installed before.
RecordingPlatform::RecordingPlatform(camera::CameraPlatform& inner) : inner_(inner) {
    camera::UsePlatformForTesting(this);
}

RecordingPlatform::~RecordingPlatform() {
    camera::UsePlatformForTesting(nullptr);
}

int RecordingPlatform::Current() {
    return current;
}

std::unique_ptr<camera::DeviceEnumerator> RecordingPlatform::EnumerateVideoInputDevices() {
    const int call = Begin({SeamCall::Enumerate, "EnumerateVideoInputDevices"});
    auto devices = inner_.EnumerateVideoInputDevices();
    End(call, devices != nullptr);
    return devices ? std::make_unique<Enumerator>(*this, std::move(devices)) : nullptr;
}

int RecordingPlatform::Begin(SeamCall call) {
    calls.push_back(std::move(call));
    // Records are addressed by index rather than by pointer, because later push_backs can
    // reallocate `calls`.
    current = static_cast<int>(calls.size()) - 1;
    return current;
}

bool RecordingPlatform::End(int index, bool succeeded) {
    // The record is closed by the index it was given, and current goes back to -1.
    calls[index].succeeded = succeeded;
    current = -1;
    return succeeded;
}

}  // namespace recording
