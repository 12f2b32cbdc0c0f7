// The fake capture filter and its facets. IAMVideoProcAmp and IAMCameraControl are separate
// objects made on each query, so that a reference that is never given back shows up as an
// object that is never destroyed. Every call and every create and destroy is logged.
#include "fake_camera_filter.h"

#include <cstdio>
#include <cstring>

#include "fake_camera_log.h"

namespace fake_camera {

// Counts the filters and facets that are alive: each constructor raises it and each destructor
// lowers it, with interlocked calls. It is back to its old value once every reference has been
// released.
LONG liveObjects = 0;

namespace {

// What the fake reports of one control.
struct Control {
    // The property id that callers pass to GetRange, Set and Get; Find matches on it.
    long property;
    long minimum;
    long maximum;
    long step;
    long defaultValue;
    long capsFlags;
    // What Get reports; Set never changes it, so each Get returns the table's value.
    long value;
};

// Every field differs from its neighbours, so that a value landing in the wrong row shows.
constexpr Control kProcAmpControls[] = {
    {0, -64, 64, 1, 3, 2, 12},           // brightness
    {1, 0, 95, 1, 32, 2, 40},            // contrast
    {2, -2000, 2000, 10, -5, 2, -150},   // hue
    {3, 1, 100, 1, 55, 2, 61},           // saturation
    {4, 0, 7, 1, 2, 2, 5},               // sharpness
    {5, 100, 300, 1, 150, 2, 180},       // gamma
    {7, 2800, 6500, 10, 4600, 3, 5010},  // white balance
    {8, 0, 2, 1, 1, 2, 0},               // backlight compensation
    {9, 0, 255, 1, 64, 2, 100},          // gain
    {13, 0, 2, 1, 1, 2, 2},              // power-line frequency
};
// Tilt alone has capability flags 3, so a row read from the wrong control shows up in the flags as
// well.
constexpr Control kCameraControls[] = {
    {0, -170, 170, 1, 7, 2, 30},    // pan
    {1, -30, 90, 1, -4, 3, -10},    // tilt: its own capability flags, 3
    {2, 0, 4, 1, 0, 2, 0},          // roll
    {3, 100, 400, 1, 110, 2, 250},  // zoom
};

// A linear search returning the first row whose property matches, or nullptr; for example, procamp
// property 6 is not in the table, so the caller returns E_PROP_ID_UNSUPPORTED.
template <size_t Count>
const Control* Find(const Control (&controls)[Count], long property) {
    for (const Control& control : controls) {
        if (control.property == property) {
            return &control;
        }
    }
    return nullptr;
}

// Builds a token such as "procamp.Get.3" and lets ShouldFail decide; snprintf truncates the token
// to 95 characters.
bool Fails(const char* object, const char* call, long property) {
    char token[96];
    std::snprintf(token, sizeof(token), "%s.%s.%ld", object, call, property);
    return ShouldFail(token);
}

// Declared ahead because ControlFacet keeps a FakeFilter pointer and is defined first.
class FakeFilter;

// IAMVideoProcAmp or IAMCameraControl, which share their methods.
template <typename Interface, size_t Count>
class ControlFacet final : public Interface {
public:
    // Defined after FakeFilter, because the body casts the filter to IBaseFilter and so needs the
    // complete type.
    ControlFacet(FakeFilter* filter, const char* device, const char* object, const IID& id,
                 const Control (&controls)[Count]);
    ~ControlFacet();

    STDMETHODIMP QueryInterface(REFIID id, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
    // Deletes the facet when the count reaches zero and returns the count left after the
    // decrement.
    STDMETHODIMP_(ULONG) Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            delete this;
        }
        return left;
    }

    STDMETHODIMP GetRange(long property, long* minimum, long* maximum, long* step,
                          long* defaultValue, long* capsFlags) override {
        // Logged before the lookup, so unknown and failing properties appear in the log too.
        Log("%s.%s GetRange property=%ld", device_, object_, property);
        const Control* control = Find(controls_, property);
        // A failing query writes nothing.
        if (control == nullptr || Fails(object_, "GetRange", property)) {
            return E_PROP_ID_UNSUPPORTED;
        }
        *minimum = control->minimum;
        *maximum = control->maximum;
        *step = control->step;
        *defaultValue = control->defaultValue;
        *capsFlags = control->capsFlags;
        return S_OK;
    }
    // Accepts any value for a known property but stores nothing; a later Get still returns the
    // table's value.
    STDMETHODIMP Set(long property, long value, long flags) override {
        Log("%s.%s Set property=%ld value=%ld flags=%ld", device_, object_, property, value, flags);
        if (Find(controls_, property) == nullptr || Fails(object_, "Set", property)) {
            return E_PROP_ID_UNSUPPORTED;
        }
        return S_OK;
    }
    STDMETHODIMP Get(long property, long* value, long* flags) override {
        Log("%s.%s Get property=%ld", device_, object_, property);
        const Control* control = Find(controls_, property);
        if (control == nullptr || Fails(object_, "Get", property)) {
            return E_PROP_ID_UNSUPPORTED;
        }
        *value = control->value;
        *flags = 2;
        return S_OK;
    }

private:
    // Holds one reference on the filter from construction to destruction.
    FakeFilter* filter_;
    const char* device_;
    const char* object_;
    const IID& id_;
    // Refers to one of the static tables, whose length is the template's Count.
    const Control (&controls_)[Count];
    // Starts at 1 for the reference handed out by the QueryInterface that created the facet.
    LONG references_ = 1;
};

using ProcAmpFacet = ControlFacet<IAMVideoProcAmp, sizeof(kProcAmpControls) / sizeof(Control)>;
using CameraControlFacet =
    ControlFacet<IAMCameraControl, sizeof(kCameraControls) / sizeof(Control)>;

// The filter itself also answers IKsPropertySet and IKsControl.
class FakeFilter final : public IBaseFilter, public IKsPropertySet, public IKsControl {
public:
    explicit FakeFilter(const char* device) : device_(device) {
        InterlockedIncrement(&liveObjects);
        Log("%s.filter create", device_);
    }
    ~FakeFilter() {
        Log("%s.filter destroy", device_);
        InterlockedDecrement(&liveObjects);
    }

    // Clears *object first, so every failed query leaves a null pointer. The token names the
    // interface, e.g. "filter.QueryInterface.IKsControl", so ShouldFail can make any interface
    // look missing. Each successful query for IAMVideoProcAmp or IAMCameraControl makes a new
    // facet.
    STDMETHODIMP QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        // 64 bytes hold the 22-character prefix plus the longest name in InterfaceName's table.
        char token[64];
        std::snprintf(token, sizeof(token), "filter.QueryInterface.%s", InterfaceName(id));
        if (!ShouldFail(token)) {
            if (id == IID_IUnknown || id == IID_IPersist || id == IID_IMediaFilter ||
                id == IID_IBaseFilter) {
                *object = static_cast<IBaseFilter*>(this);
            } else if (id == IID_IKsPropertySet) {
                *object = static_cast<IKsPropertySet*>(this);
            } else if (id == IID_IKsControl) {
                *object = static_cast<IKsControl*>(this);
            }
        }
        // Only the filter's own interfaces need AddRef here; a new facet already holds its single
        // reference.
        if (*object != nullptr) {
            AddRef();
        } else if (!ShouldFail(token) && id == IID_IAMVideoProcAmp) {
            *object = static_cast<IAMVideoProcAmp*>(
                new ProcAmpFacet(this, device_, "procamp", IID_IAMVideoProcAmp, kProcAmpControls));
        } else if (!ShouldFail(token) && id == IID_IAMCameraControl) {
            *object = static_cast<IAMCameraControl*>(new CameraControlFacet(
                this, device_, "cameracontrol", IID_IAMCameraControl, kCameraControls));
        }
        // Logged after the decision, so the log shows the result the caller gets.
        Log("%s.filter QueryInterface iid=%s result=%s", device_, InterfaceName(id),
            *object != nullptr ? "ok" : "nointerface");
        return *object != nullptr ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
    STDMETHODIMP_(ULONG) Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            delete this;
        }
        return left;
    }

    // IPersist, IMediaFilter, IBaseFilter: a filter that is never put in a graph.
    STDMETHODIMP GetClassID(CLSID* id) override {
        Log("%s.filter GetClassID", device_);
        *id = IID_NULL;
        // Writes IID_NULL even while reporting E_NOTIMPL, so the caller never reads an unset class
        // id.
        return E_NOTIMPL;
    }
    STDMETHODIMP Stop() override { return Unused("Stop"); }
    STDMETHODIMP Pause() override { return Unused("Pause"); }
    STDMETHODIMP Run(REFERENCE_TIME) override { return Unused("Run"); }
    // Out parameters are filled before E_NOTIMPL is returned, so callers never see uninitialised
    // values.
    STDMETHODIMP GetState(DWORD, FILTER_STATE* state) override {
        *state = State_Stopped;
        return Unused("GetState");
    }
    STDMETHODIMP SetSyncSource(IReferenceClock*) override { return Unused("SetSyncSource"); }
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) override {
        *clock = nullptr;
        return Unused("GetSyncSource");
    }
    STDMETHODIMP EnumPins(IEnumPins** pins) override {
        *pins = nullptr;
        return Unused("EnumPins");
    }
    STDMETHODIMP FindPin(LPCWSTR, IPin** pin) override {
        *pin = nullptr;
        return Unused("FindPin");
    }
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override {
        // Zeroes the whole structure, including its name and graph pointer.
        ZeroMemory(info, sizeof(*info));
        return Unused("QueryFilterInfo");
    }
    STDMETHODIMP JoinFilterGraph(IFilterGraph*, LPCWSTR) override {
        return Unused("JoinFilterGraph");
    }
    STDMETHODIMP QueryVendorInfo(LPWSTR* info) override {
        *info = nullptr;
        return Unused("QueryVendorInfo");
    }

    // IKsPropertySet: the writes that the setters and movements send.
    STDMETHODIMP Set(REFGUID set, DWORD id, void* instanceData, DWORD instanceLength,
                     void* propertyData, DWORD propertyLength) override {
        // Unknown property sets are logged as "other" and share that name in the failure token.
        const char* setName = SetName(set);
        char words[256];
        Words(instanceData, instanceLength, words, sizeof(words));
        char propertyWords[256];
        Words(propertyData, propertyLength, propertyWords, sizeof(propertyWords));
        // "same" is 1 when the instance and property buffers are the same pointer.
        Log("%s.kspropertyset Set set=%s id=%lu instance=%lu property=%lu same=%d words=%s "
            "propertywords=%s",
            device_, setName, static_cast<unsigned long>(id),
            static_cast<unsigned long>(instanceLength), static_cast<unsigned long>(propertyLength),
            instanceData == propertyData ? 1 : 0, words, propertyWords);
        char token[96];
        // A token such as "kspropertyset.Set.procamp.2" lets ShouldFail refuse one property of one
        // set.
        std::snprintf(token, sizeof(token), "kspropertyset.Set.%s.%lu", setName,
                      static_cast<unsigned long>(id));
        return ShouldFail(token) ? E_PROP_ID_UNSUPPORTED : S_OK;
    }
    STDMETHODIMP Get(REFGUID, DWORD, void*, DWORD, void*, DWORD, DWORD* returned) override {
        *returned = 0;
        return Unused("kspropertyset Get");
    }
    STDMETHODIMP QuerySupported(REFGUID, DWORD, DWORD* support) override {
        *support = 0;
        return Unused("kspropertyset QuerySupported");
    }

    // IKsControl: held by a bound session, never called.
    STDMETHODIMP KsProperty(PKSPROPERTY, ULONG, LPVOID, ULONG, ULONG*) override {
        return Unused("kscontrol KsProperty");
    }
    STDMETHODIMP KsMethod(PKSMETHOD, ULONG, LPVOID, ULONG, ULONG*) override {
        return Unused("kscontrol KsMethod");
    }
    STDMETHODIMP KsEvent(PKSEVENT, ULONG, LPVOID, ULONG, ULONG*) override {
        return Unused("kscontrol KsEvent");
    }

private:
    // Logs the call with the device name and reports E_NOTIMPL.
    HRESULT Unused(const char* call) {
        Log("%s.filter %s", device_, call);
        return E_NOTIMPL;
    }

    static const char* SetName(REFGUID set) {
        if (set == PROPSETID_VIDCAP_VIDEOPROCAMP) {
            return "procamp";
        }
        if (set == PROPSETID_VIDCAP_CAMERACONTROL) {
            return "cameracontrol";
        }
        return "other";
    }

    // The whole 32-bit words of a buffer, comma-separated; "-" for none.
    static void Words(const void* data, DWORD length, char* text, size_t size) {
        // Only whole 4-byte words are printed, so a 10-byte buffer shows 2 words and its last 2
        // bytes are dropped.
        size_t used = 0;
        text[0] = '\0';
        const DWORD count = data != nullptr ? length / 4 : 0;
        // The loop stops after 16 words, or once fewer than 17 bytes of text remain.
        for (DWORD i = 0; i < count && i < 16 && used + 16 < size; ++i) {
            DWORD word;
            std::memcpy(&word, static_cast<const char*>(data) + 4 * i, sizeof(word));
            used += std::snprintf(text + used, size - used, i == 0 ? "%ld" : ",%ld",
                                  static_cast<long>(word));
        }
        // Nothing was written for a null buffer or for one shorter than 4 bytes.
        if (used == 0) {
            std::snprintf(text, size, "-");
        }
    }

    // Stored as the pointer given, so the caller's string must outlive the filter and its facets.
    const char* device_;
    LONG references_ = 1;
};

// Raises liveObjects and takes a reference on the filter before logging its creation.
template <typename Interface, size_t Count>
ControlFacet<Interface, Count>::ControlFacet(FakeFilter* filter, const char* device,
                                             const char* object, const IID& id,
                                             const Control (&controls)[Count])
    : filter_(filter), device_(device), object_(object), id_(id), controls_(controls) {
    InterlockedIncrement(&liveObjects);
    // A facet keeps its filter alive.
    static_cast<IBaseFilter*>(filter_)->AddRef();
    Log("%s.%s create", device_, object_);
}

// The release can destroy the filter when this facet held its last reference, so the facet's
// destroy line comes before the filter's.
template <typename Interface, size_t Count>
ControlFacet<Interface, Count>::~ControlFacet() {
    Log("%s.%s destroy", device_, object_);
    static_cast<IBaseFilter*>(filter_)->Release();
    InterlockedDecrement(&liveObjects);
}

// A facet answers only its own IID and does no ShouldFail check for it; every other IID, IUnknown
// included, goes to the filter, whose IUnknown is the filter's own pointer.
template <typename Interface, size_t Count>
HRESULT ControlFacet<Interface, Count>::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (id == id_) {
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    // One identity: everything else is the filter's.
    return static_cast<IBaseFilter*>(filter_)->QueryInterface(id, object);
}

}  // namespace

// The filter starts with one reference, and a successful query adds one, directly or through a new
// facet. Release then drops the creator's reference: for IAMVideoProcAmp the count goes 1 → 2 → 1,
// now owned by the facet; on failure it goes 1 → 0 and the filter is destroyed at once.
HRESULT CreateFilter(const char* device, REFIID id, void** object) {
    FakeFilter* filter = new FakeFilter(device);
    const HRESULT result = static_cast<IBaseFilter*>(filter)->QueryInterface(id, object);
    static_cast<IBaseFilter*>(filter)->Release();
    return result;
}

// Returns "other" for any IID not in the table, and that name also goes into the filter's failure
// tokens.
const char* InterfaceName(REFIID id) {
    struct Name {
        const IID* id;
        const char* name;
    };
    static const Name kNames[] = {
        {&IID_IUnknown, "IUnknown"},
        {&IID_IPersist, "IPersist"},
        {&IID_IMediaFilter, "IMediaFilter"},
        {&IID_IBaseFilter, "IBaseFilter"},
        {&IID_IAMVideoProcAmp, "IAMVideoProcAmp"},
        {&IID_IAMCameraControl, "IAMCameraControl"},
        {&IID_IKsPropertySet, "IKsPropertySet"},
        {&IID_IKsControl, "IKsControl"},
        {&IID_IPersistPropertyBag, "IPersistPropertyBag"},
        {&IID_IClassFactory, "IClassFactory"},
    };
    for (const Name& name : kNames) {
        if (*name.id == id) {
            return name.name;
        }
    }
    return "other";
}

}  // namespace fake_camera
