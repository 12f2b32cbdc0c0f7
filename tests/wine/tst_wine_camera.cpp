// Camera control through the real DirectShow back end under Wine: first with no video input
// device at all (NoDevice), then against the fake camera COM server registered beside a decoy
// (FakeCamera). The fake logs every call that reaches it; the tests read that log.
#include <windows.h>
#include <dshow.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "camera.h"
#include "fake_camera_ids.h"
#include "output_capture.h"
#include "session_state.h"

using test_support::CurrentSession;
using test_support::kEmptySession;
using test_support::kOpenSession;

namespace {

// One line of the fake's log: "<device>.<object> <call> key=value ...".
struct Call {
    // "<device>.<object>", for example "camera.procamp"; the device prefix separates the camera's
    // calls from the decoy's.
    std::string object;
    std::string call;
    // The key=value words after the first two. Words without '=' are dropped, and a repeated key
    // keeps its last value.
    std::map<std::string, std::string> arguments;

    std::string Argument(const std::string& key) const {
        auto found = arguments.find(key);
        return found == arguments.end() ? std::string("<none>") : found->second;
    }
};

// Splits on whitespace: the first word is the object and the second is the call. For example,
// "camera.kspropertyset Set set=procamp id=0" gives object "camera.kspropertyset", call "Set" and
// arguments {set: procamp, id: 0}. Values therefore cannot contain spaces.
Call Parse(const std::string& line) {
    std::istringstream words(line);
    Call call;
    words >> call.object >> call.call;
    std::string word;
    while (words >> word) {
        const size_t equals = word.find('=');
        if (equals != std::string::npos) {
            call.arguments[word.substr(0, equals)] = word.substr(equals + 1);
        }
    }
    return call;
}

// Keeps the low byte of each wide character. This is exact only for ASCII, which holds for the
// device names and paths compared here.
std::string Narrow(const wchar_t* text) {
    std::string narrow;
    for (; *text != L'\0'; ++text) {
        narrow += static_cast<char>(*text);
    }
    return narrow;
}

// The device paths as the system enumerator delivers them, read with plain COM.
std::vector<std::string> EnumeratedPaths() {
    // DevicePaths in enumerator order. Monikers whose bag has no string DevicePath are skipped.
    // The result is compared with S_OK because an empty category gives S_FALSE and no enumerator,
    // as the NoDevice test checks.
    std::vector<std::string> paths;
    CoInitialize(nullptr);
    ICreateDevEnum* devices = nullptr;
    IEnumMoniker* monikers = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_ICreateDevEnum, reinterpret_cast<void**>(&devices)))) {
        if (devices->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &monikers, 0) == S_OK) {
            IMoniker* moniker = nullptr;
            while (monikers->Next(1, &moniker, nullptr) == S_OK) {
                IPropertyBag* bag = nullptr;
                if (SUCCEEDED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag,
                                                     reinterpret_cast<void**>(&bag)))) {
                    VARIANT path;
                    VariantInit(&path);
                    if (SUCCEEDED(bag->Read(L"DevicePath", &path, nullptr)) &&
                        V_VT(&path) == VT_BSTR) {
                        std::wstring wide(V_BSTR(&path));
                        paths.push_back(Narrow(wide.c_str()));
                    }
                    VariantClear(&path);
                    bag->Release();
                }
                moniker->Release();
            }
            monikers->Release();
        }
        devices->Release();
    }
    CoUninitialize();
    return paths;
}

// Collects what the process writes to the debugger output while it lives: OutputDebugStringA
// raises DBG_PRINTEXCEPTION_C, which a vectored handler sees before any debugger. GoogleTest
// writes its failures there too, so it is only kept alive around the operation under test.
class DebugOutput {
public:
    // The handler is added first in the vectored chain, so it sees debug prints before other
    // handlers. The shared buffer is cleared so that text from an earlier instance is not
    // reported.
    DebugOutput() : handler_(AddVectoredExceptionHandler(1, &DebugOutput::Handle)) {
        text_.clear();
    }
    ~DebugOutput() { RemoveVectoredExceptionHandler(handler_); }
    DebugOutput(const DebugOutput&) = delete;
    DebugOutput& operator=(const DebugOutput&) = delete;

    // Swaps the collected text out, leaving the buffer empty for further collection.
    std::string Take() {
        std::string taken;
        taken.swap(text_);
        return taken;
    }

private:
    // For DBG_PRINTEXCEPTION_C, parameter 1 holds the address of the ANSI text, which is appended
    // up to its null. Continuing execution resumes the program right after the raise, as an
    // attached debugger would. Every other exception is passed on.
    static LONG CALLBACK Handle(EXCEPTION_POINTERS* exception) {
        const EXCEPTION_RECORD* record = exception->ExceptionRecord;
        if (record->ExceptionCode != DBG_PRINTEXCEPTION_C || record->NumberParameters < 2) {
            return EXCEPTION_CONTINUE_SEARCH;
        }
        text_ += reinterpret_cast<const char*>(record->ExceptionInformation[1]);
        return EXCEPTION_CONTINUE_EXECUTION;
    }

    // Static because the handler is a plain callback with no object pointer. All instances
    // therefore share one buffer.
    static std::string text_;
    void* handler_;
};

std::string DebugOutput::text_;

// What one camera operation returned and wrote.
struct Outputs {
    int result;
    std::string printed;  // standard output
    std::string traced;   // debugger output
};

// Debugger output is collected only while the operation runs. debugOutput is destroyed when
// RunOperation returns, so GoogleTest's failure text from the caller's EXPECTs is not taken in.
Outputs RunOperation(const std::function<int()>& operation) {
    DebugOutput debugOutput;
    const test_support::Output output = test_support::Captured(operation);
    return {output.result, output.out, debugOutput.Take()};
}

TEST(NoDevice, CameraNameStaysAndNothingOpens) {
    camera::UsePlatformForTesting(nullptr);
    CoInitialize(nullptr);
    ICreateDevEnum* devices = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                               IID_ICreateDevEnum, reinterpret_cast<void**>(&devices)),
              S_OK);
    IEnumMoniker* monikers = nullptr;
    // What this chain relies on: an empty category is S_FALSE without an enumerator.
    EXPECT_EQ(devices->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &monikers, 0),
              S_FALSE);
    EXPECT_EQ(monikers, nullptr);
    devices->Release();
    CoUninitialize();

    // The preset value shows that GetCameraName leaves the string untouched when there is no
    // device, instead of emptying it.
    std::string name = "as it was";
    GetCameraName(name);
    EXPECT_EQ(name, "as it was");

    // With no device, opening fails with 0 and the session stays empty.
    EXPECT_EQ(OpenCamera(), 0);
    EXPECT_EQ(CurrentSession(), kEmptySession);

    struct Expected {
        std::function<int()> operation;
        const char* trace;
    };
    // Traced before the search, so the lines show without a camera; no error line.
    const Expected operations[] = {{[] { return SetBrightness(5); }, "SetBrightness!!!\r\n"},
                                   {MoveUpStart, "MoveUp Start!!!\r\n"},
                                   {ReadCameraParameters, ""}};
    // Each operation returns 0 and prints nothing to standard output. Only its trace line, if it
    // has one, reaches the debugger output.
    for (const Expected& expected : operations) {
        const Outputs outputs = RunOperation(expected.operation);
        EXPECT_EQ(outputs.result, 0);
        EXPECT_EQ(outputs.printed, "");
        EXPECT_EQ(outputs.traced, expected.trace);
    }
    // OR-ing the four fields is zero only if every one of them is zero, so each row of the table
    // is left all zero.
    for (const CameraParameter& row : cameraParameters) {
        EXPECT_EQ(row.minimum | row.maximum | row.defaultValue | row.current, 0);
    }
}

TEST(BstrToAnsi, ConvertsToTheAnsiCodePage) {
    EXPECT_EQ(BstrToAnsi(nullptr), nullptr);

    struct Conversion {
        const wchar_t* text;
        const char* expected;
    };
    // The chain runs Wine in a Western locale (wine_chain.sh), whose ANSI code page is 1252.
    ASSERT_EQ(GetACP(), 1252u) << "Wine's ANSI code page is not the Western one: the non-ASCII "
                                  "conversion below would prove nothing";
    const Conversion conversions[] = {
        // The terminating null is converted too, so an empty string is still a string.
        {L"", ""},
        {L"Fake PTZ Camera", "Fake PTZ Camera"},
        // One byte per character in the Western code page.
        {L"Cam\u00e9ra", "Cam\xe9ra"},
    };
    // The BSTR is freed before the result is read, so the test also shows that the result does not
    // point into it. The result is released with delete[].
    for (const Conversion& conversion : conversions) {
        BSTR text = SysAllocString(conversion.text);
        char* converted = BstrToAnsi(text);
        SysFreeString(text);
        ASSERT_NE(converted, nullptr) << conversion.expected;
        EXPECT_EQ(std::string(converted), conversion.expected);
        delete[] converted;
    }
}

class FakeCamera : public testing::Test {
protected:
    // The log path is set in the environment before the fake is loaded. The fake reads the
    // variables on every call, so changes made here or in Fail reach the in-process server at
    // once. ClearLog empties whatever an earlier test left.
    void SetUp() override {
        char directory[MAX_PATH];
        ASSERT_NE(GetTempPathA(MAX_PATH, directory), 0u);
        logPath_ = std::string(directory) + "fake_camera.log";
        SetEnvironmentVariableA(fake_camera::kLogVariable, logPath_.c_str());
        SetEnvironmentVariableA(fake_camera::kFailVariable, nullptr);
        camera::UsePlatformForTesting(nullptr);
        ClearLog();
    }

    // Clearing the fail list keeps a failure injected by one test from reaching the next.
    void TearDown() override {
        camera::UsePlatformForTesting(nullptr);
        SetEnvironmentVariableA(fake_camera::kFailVariable, nullptr);
    }

    // A temporary stream opened with trunc empties the file and closes it at the end of the
    // statement. The fake opens the file per line with shared access, so this can run between any
    // two calls.
    void ClearLog() { std::ofstream(logPath_, std::ios::trunc); }

    // A space-separated list that the fake matches whole word, for example "procamp.Get.8".
    // Passing "" leaves no name to match, so nothing fails.
    static void Fail(const char* calls) {
        SetEnvironmentVariableA(fake_camera::kFailVariable, calls);
    }

    // Reads the whole file again on each call, so every helper sees everything logged since the
    // last ClearLog.
    std::vector<Call> Log() const {
        std::vector<Call> calls;
        std::ifstream file(logPath_);
        std::string line;
        while (std::getline(file, line)) {
            calls.push_back(Parse(line));
        }
        return calls;
    }

    // The calls made on `object` other than its create and destroy, as "<call> <property>
    // <value> <flags>" with the arguments that the call has.
    std::vector<std::string> ControlCalls() const {
        std::vector<std::string> calls;
        for (const Call& call : Log()) {
            if (call.object != "camera.procamp" && call.object != "camera.cameracontrol") {
                continue;
            }
            if (call.call == "create" || call.call == "destroy") {
                continue;
            }
            // substr(7) drops the seven-character "camera." prefix. For example, "camera.procamp
            // GetRange property=0" becomes "procamp GetRange 0". A Set appends its value and
            // flags, as in "cameracontrol Set 3 110 3".
            std::string text =
                call.object.substr(7) + " " + call.call + " " + call.Argument("property");
            if (call.call == "Set") {
                text += " " + call.Argument("value") + " " + call.Argument("flags");
            }
            calls.push_back(text);
        }
        return calls;
    }

    // Property-set writes from either device, found by ".kspropertyset" anywhere in the object
    // name. Only Set calls count.
    std::vector<Call> KsWrites() const {
        std::vector<Call> writes;
        for (const Call& call : Log()) {
            if (call.object.find(".kspropertyset") != std::string::npos && call.call == "Set") {
                writes.push_back(call);
            }
        }
        return writes;
    }

    // Objects of the fake still alive, by name: creates less destroys.
    std::map<std::string, int> LiveObjects() const {
        std::map<std::string, int> live;
        for (const Call& call : Log()) {
            if (call.call == "create") {
                ++live[call.object];
            } else if (call.call == "destroy") {
                --live[call.object];
            }
        }
        // Names whose count returns to zero are erased, so a fully released fake compares equal to
        // kNothing. An extra create shows up as a positive count, and an extra destroy as a
        // negative one.
        for (auto it = live.begin(); it != live.end();) {
            it = it->second == 0 ? live.erase(it) : std::next(it);
        }
        return live;
    }

    // Counts lines whose object and call both match exactly.
    int Count(const std::string& object, const std::string& callName) const {
        int count = 0;
        for (const Call& call : Log()) {
            if (call.object == object && call.call == callName) {
                ++count;
            }
        }
        return count;
    }

    // What one bound session holds of the fake: the filter and its two control objects.
    const std::map<std::string, int> kOneSession = {
        {"camera.filter", 1}, {"camera.procamp", 1}, {"camera.cameracontrol", 1}};
    // Nothing alive: every object the fake created has been destroyed.
    const std::map<std::string, int> kNothing = {};

private:
    std::string logPath_;
};

TEST_F(FakeCamera, DecoyIsPassedOverAndTheCameraIsNamedAndBound) {
    // The decoy comes first, so a search that ignored the path would take it.
    ASSERT_EQ(EnumeratedPaths(), (std::vector<std::string>{Narrow(fake_camera::kDecoyPath),
                                                           Narrow(fake_camera::kCameraPath)}));
    // Cleared so that the checks below see only what naming and opening logged.
    ClearLog();

    std::string name;
    GetCameraName(name);
    EXPECT_EQ(name, Narrow(fake_camera::kCameraName));
    // Naming reads the property bag only: nothing is bound.
    EXPECT_TRUE(Log().empty());

    ASSERT_EQ(OpenCamera(), 1);
    EXPECT_EQ(CurrentSession(), kOpenSession);
    // rfind(prefix, 0) returns 0 only when the object starts with "decoy.". Any call that reached
    // the decoy therefore fails here, with the call named.
    for (const Call& call : Log()) {
        EXPECT_NE(call.object.rfind("decoy.", 0), 0u) << "decoy: " << call.call;
    }
    EXPECT_EQ(Count("camera.filter", "create"), 1);

    // The four facets, asked for in this order, each answered.
    std::vector<std::string> facets;
    // The filter's QueryInterface lines for the four control interfaces, in log order, each paired
    // with its logged result.
    for (const Call& call : Log()) {
        const std::string id = call.Argument("iid");
        if (call.object == "camera.filter" && call.call == "QueryInterface" &&
            (id == "IAMVideoProcAmp" || id == "IKsControl" || id == "IKsPropertySet" ||
             id == "IAMCameraControl")) {
            facets.push_back(id + " " + call.Argument("result"));
        }
    }
    EXPECT_EQ(facets, (std::vector<std::string>{"IAMVideoProcAmp ok", "IKsControl ok",
                                                "IKsPropertySet ok", "IAMCameraControl ok"}));
    // One session's worth remains alive after opening: the filter and its two control objects.
    EXPECT_EQ(LiveObjects(), kOneSession);

    CloseCamera();
    EXPECT_EQ(CurrentSession(), kEmptySession);
    EXPECT_EQ(LiveObjects(), kNothing);
}

TEST_F(FakeCamera, CameraWithoutKsControlDoesNotOpen) {
    Fail("filter.QueryInterface.IKsControl");
    EXPECT_EQ(OpenCamera(), 0);
    EXPECT_EQ(CurrentSession(), (test_support::SessionState{true, true, false, true, true}));
    // After the failed open, a write still returns 0 and sends no property-set request.
    EXPECT_EQ(SetBrightness(1), 0);
    EXPECT_TRUE(KsWrites().empty());
    CloseCamera();
    // CloseCamera still gives back everything the fake created during the failed open.
    EXPECT_EQ(LiveObjects(), kNothing);
}

TEST_F(FakeCamera, StartUpReadFillsTheTableFromTheCamera) {
    // The expected numbers are the fake camera's answers. No control call below asks for pan or
    // tilt, and those rows are expected as zero.
    ASSERT_EQ(ReadCameraParameters(), 1);

    struct Row {
        CameraParameterRow row;
        CameraParameter expected;
    };
    const Row rows[] = {
        {kRowBrightness, {-64, 64, 3, 12}},
        {kRowContrast, {0, 95, 32, 40}},
        {kRowSaturation, {1, 100, 55, 61}},
        {kRowHue, {-2000, 2000, -5, -150}},
        {kRowSharpness, {0, 7, 2, 5}},
        {kRowGamma, {100, 300, 150, 180}},
        {kRowWhiteBalance, {2800, 6500, 4600, 5010}},
        {kRowZoom, {100, 400, 110, 250}},
        {kRowPan, {0, 0, 0, 0}},
        {kRowTilt, {0, 0, 0, 0}},
        {kRowPowerlineFrequency, {0, 2, 1, 2}},
        {kRowGain, {0, 255, 64, 100}},
        {kRowBacklightCompensation, {0, 2, 1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.row);
        const CameraParameter& actual = cameraParameters[row.row];
        EXPECT_EQ(actual.minimum, row.expected.minimum);
        EXPECT_EQ(actual.maximum, row.expected.maximum);
        EXPECT_EQ(actual.defaultValue, row.expected.defaultValue);
        EXPECT_EQ(actual.current, row.expected.current);
    }

    std::vector<std::string> expected;
    // Every GetRange comes first over the eleven targets, then every Get in the same order. insert
    // puts the call name after the object word, so "procamp 9" becomes "procamp GetRange 9".
    for (const char* call : {"GetRange", "Get"}) {
        for (const char* target :
             {"procamp 0", "procamp 9", "procamp 1", "procamp 3", "procamp 2", "procamp 4",
              "procamp 5", "procamp 7", "procamp 13", "cameracontrol 3", "procamp 8"}) {
            std::string text(target);
            text.insert(text.find(' '), std::string(" ") + call);
            expected.push_back(text);
        }
    }
    EXPECT_EQ(ControlCalls(), expected);
    // The session bound for the read stays open afterwards.
    EXPECT_EQ(LiveObjects(), kOneSession);
}

TEST_F(FakeCamera, StartUpReadWithoutBacklightCompensationKeepsThatRow) {
    // A recognisable pattern that the camera would never report, so an untouched row can be seen.
    cameraParameters[kRowBacklightCompensation] = {-7, -8, -9, -10};
    // Both reads of procamp property 8 fail, which makes the whole read return 0 and print the
    // extension message.
    Fail("procamp.GetRange.8 procamp.Get.8");
    const Outputs outputs = RunOperation(ReadCameraParameters);
    EXPECT_EQ(outputs.result, 0);
    EXPECT_EQ(outputs.printed, "Set Extension Property failed !\n");

    // The camera wrote nothing, so the row keeps what it held.
    const CameraParameter& backlight = cameraParameters[kRowBacklightCompensation];
    EXPECT_EQ(backlight.minimum, -7);
    EXPECT_EQ(backlight.maximum, -8);
    EXPECT_EQ(backlight.defaultValue, -9);
    EXPECT_EQ(backlight.current, -10);
    // Gain, read before property 8, was still filled in.
    EXPECT_EQ(cameraParameters[kRowGain].current, 100);
    // The failed read leaves no session behind.
    EXPECT_EQ(CurrentSession(), kEmptySession);
    EXPECT_EQ(LiveObjects(), kNothing);
}

// One single write and the request that must reach the camera's property set for it.
struct SingleWrite {
    const char* name;
    std::function<int()> write;
    const char* set;
    int id;
    int32_t value;
    uint32_t flags;
};

// An ASSERT in this void helper returns only from the helper, so the caller's own checks still
// run.
void ExpectRequest(const std::vector<Call>& writes, const SingleWrite& expected) {
    ASSERT_EQ(writes.size(), 1u);
    const Call& write = writes[0];
    EXPECT_EQ(write.object, "camera.kspropertyset");
    EXPECT_EQ(write.Argument("set"), expected.set);
    EXPECT_EQ(write.Argument("id"), std::to_string(expected.id));
    // Instance and property buffers are 40 bytes each, the ten 32-bit words compared below.
    EXPECT_EQ(write.Argument("instance"), "40");
    EXPECT_EQ(write.Argument("property"), "40");
    EXPECT_EQ(write.Argument("same"), "1");
    // Words 0 to 5 and 8 to 9 stay zero; word 6 is the value, word 7 the flags.
    const std::string words = "0,0,0,0,0,0," + std::to_string(expected.value) + "," +
                              std::to_string(static_cast<int32_t>(expected.flags)) + ",0,0";
    EXPECT_EQ(write.Argument("words"), words);
    EXPECT_EQ(write.Argument("propertywords"), words);
}

class FakeCameraWrites : public FakeCamera {
protected:
    // Each case starts from a closed session and an empty log, so the single create and Set
    // counted belong to that write alone.
    void Check(const std::vector<SingleWrite>& cases) {
        for (const SingleWrite& single : cases) {
            SCOPED_TRACE(single.name);
            CloseCamera();
            ClearLog();
            EXPECT_EQ(single.write(), 1);
            ExpectRequest(KsWrites(), single);
            // Each write binds the camera afresh and leaves exactly one session held.
            EXPECT_EQ(Count("camera.filter", "create"), 1);
            EXPECT_EQ(Count("decoy.filter", "create"), 0);
            EXPECT_EQ(CurrentSession(), kOpenSession);
        }
        CloseCamera();
    }
};

TEST_F(FakeCameraWrites, PictureSettersSendTheirRequest) {
    // The automatic white balance case sends flags 1 where the manual setters send 2. Brightness
    // -1000 lies far outside the fake's -64..64 range.
    Check({
        // Out of the camera's range: passed through unchanged.
        {"SetBrightness", [] { return SetBrightness(-1000); }, "procamp", 0, -1000, 2},
        {"SetContrast", [] { return SetContrast(41); }, "procamp", 1, 41, 2},
        {"SetHue", [] { return SetHue(-151); }, "procamp", 2, -151, 2},
        {"SetSaturation", [] { return SetSaturation(62); }, "procamp", 3, 62, 2},
        {"SetSharpness", [] { return SetSharpness(6); }, "procamp", 4, 6, 2},
        {"SetGamma", [] { return SetGamma(181); }, "procamp", 5, 181, 2},
        {"SetWhiteBalance", [] { return SetWhiteBalance(5020); }, "procamp", 7, 5020, 2},
        {"SetWhiteBalanceAuto", [] { return SetWhiteBalanceAuto(1); }, "procamp", 7, 1, 1},
        {"SetPowerline", [] { return SetPowerline(1); }, "procamp", 13, 1, 2},
    });
}

TEST_F(FakeCameraWrites, ZoomRollAndMovementsSendTheirRequest) {
    // SetRoll keeps the low 16 bits: 65537 becomes 1 and -1 becomes 65535. Movement starts send -1
    // or 1, and stops send 0, all with flags 16; zoom and roll use flags 0.
    Check({
        {"SetZoom", [] { return SetZoom(5000); }, "cameracontrol", 3, 5000, 0},
        {"SetRoll 65537", [] { return SetRoll(65537); }, "cameracontrol", 2, 1, 0},
        {"SetRoll -1", [] { return SetRoll(-1); }, "cameracontrol", 2, 65535, 0},
        {"SetRoll 3", [] { return SetRoll(3); }, "cameracontrol", 2, 3, 0},
        {"MoveUpStart", MoveUpStart, "cameracontrol", 11, -1, 16},
        {"MoveDownStart", MoveDownStart, "cameracontrol", 11, 1, 16},
        {"MoveLeftStart", MoveLeftStart, "cameracontrol", 10, -1, 16},
        {"MoveRightStart", MoveRightStart, "cameracontrol", 10, 1, 16},
        {"ZoomInStart", ZoomInStart, "cameracontrol", 13, 1, 16},
        {"ZoomOutStart", ZoomOutStart, "cameracontrol", 13, -1, 16},
        {"MoveUpStop", MoveUpStop, "cameracontrol", 11, 0, 16},
        {"MoveDownStop", MoveDownStop, "cameracontrol", 11, 0, 16},
        {"MoveLeftStop", MoveLeftStop, "cameracontrol", 10, 0, 16},
        {"MoveRightStop", MoveRightStop, "cameracontrol", 10, 0, 16},
        {"ZoomStop", ZoomStop, "cameracontrol", 13, 0, 16},
    });
}

TEST_F(FakeCamera, TraceLinesGoToTheDebuggerOutput) {
    struct Traced {
        const char* name;
        std::function<int()> operation;
        const char* trace;
    };
    const Traced operations[] = {
        {"SetBrightness", [] { return SetBrightness(1); }, "SetBrightness!!!\r\n"},
        {"SetWhiteBalanceAuto", [] { return SetWhiteBalanceAuto(1); }, "SetWhiteBalance!!!\r\n"},
        {"MoveDownStart", MoveDownStart, "MoveeDown Start!!!\r\n"},
        {"MoveRightStop", MoveRightStop, "MoveRight Stop!!!\r\n"},
        {"SetHue", [] { return SetHue(1); }, ""},
        {"ZoomInStart", ZoomInStart, ""},
    };
    // Each operation succeeds and leaves its trace line, if any, only on the debugger output.
    // SetHue and ZoomInStart trace nothing.
    for (const Traced& traced : operations) {
        SCOPED_TRACE(traced.name);
        const Outputs outputs = RunOperation(traced.operation);
        EXPECT_EQ(outputs.result, 1);
        EXPECT_EQ(outputs.traced, traced.trace);
        // Trace lines never reach standard output.
        EXPECT_EQ(outputs.printed, "");
    }
}

TEST_F(FakeCamera, GoHomeRefreshesTheAxesAndSendsThemHome) {
    // A current value the camera never reports. Its survival shows that GoHome refreshes minimum,
    // maximum and default but not current.
    cameraParameters[kRowZoom].current = 777;
    EXPECT_EQ(GoHome(), 1);
    // The flags of all three writes are the tilt range's capability flags (3).
    EXPECT_EQ(ControlCalls(),
              (std::vector<std::string>{"cameracontrol GetRange 3", "cameracontrol GetRange 0",
                                        "cameracontrol GetRange 1", "cameracontrol Set 3 110 3",
                                        "cameracontrol Set 0 7 3", "cameracontrol Set 1 -4 3"}));
    // GoHome goes through the control interface only and sends no property-set request.
    EXPECT_TRUE(KsWrites().empty());
    const CameraParameter& zoom = cameraParameters[kRowZoom];
    EXPECT_EQ(zoom.minimum, 100);
    EXPECT_EQ(zoom.maximum, 400);
    EXPECT_EQ(zoom.defaultValue, 110);
    EXPECT_EQ(zoom.current, 777);
    // Each axis is sent to its default: zoom 110, pan 7, tilt -4.
    EXPECT_EQ(cameraParameters[kRowPan].defaultValue, 7);
    EXPECT_EQ(cameraParameters[kRowTilt].minimum, -30);
    EXPECT_EQ(cameraParameters[kRowTilt].defaultValue, -4);
    EXPECT_EQ(LiveObjects(), kOneSession);
}

TEST_F(FakeCamera, ResetPictureDefaultsWritesTheDefaultsInOrder) {
    // The start-up read fills in the defaults that the reset then writes.
    ASSERT_EQ(ReadCameraParameters(), 1);
    ClearLog();
    // Zoom is written first, then the picture defaults in the start-up read's order: brightness 3,
    // gain 64 and so on, each with flags 0.
    EXPECT_EQ(ResetPictureDefaults(), 1);
    EXPECT_EQ(ControlCalls(),
              (std::vector<std::string>{
                  "cameracontrol Set 3 110 0", "procamp Set 0 3 0", "procamp Set 9 64 0",
                  "procamp Set 1 32 0", "procamp Set 3 55 0", "procamp Set 2 -5 0",
                  "procamp Set 4 2 0", "procamp Set 5 150 0", "procamp Set 7 4600 0",
                  "procamp Set 13 1 0", "procamp Set 8 1 0"}));
    // The reset goes through the control interfaces only, with no property-set request.
    EXPECT_TRUE(KsWrites().empty());
}

TEST_F(FakeCamera, RefusedWritePrintsItsErrorAndClosesTheSession) {
    struct Refusal {
        const char* name;
        std::function<int()> operation;
        const char* failing;
        const char* error;
    };
    const Refusal refusals[] = {
        {"SetBrightness", [] { return SetBrightness(5); }, "kspropertyset.Set.procamp.0",
         "SetBrightness failed !\n"},
        {"SetContrast", [] { return SetContrast(5); }, "kspropertyset.Set.procamp.1",
         "SetContrast failed!\n"},
        {"SetHue", [] { return SetHue(5); }, "kspropertyset.Set.procamp.2", ""},
        {"MoveUpStart", MoveUpStart, "kspropertyset.Set.cameracontrol.11",
         "Set Extension Property failed !\n"},
        {"GoHome", GoHome, "cameracontrol.Set.1", "Set Extension Property failed !\n"},
        {"ResetPictureDefaults", ResetPictureDefaults, "procamp.Set.8",
         "Set Extension Property failed !\n"},
    };
    // Failing one request makes the operation return 0, print its own message (SetHue prints
    // none), close the session and give back every object of the fake.
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        CloseCamera();
        ClearLog();
        Fail(refusal.failing);
        const Outputs outputs = RunOperation(refusal.operation);
        EXPECT_EQ(outputs.result, 0);
        EXPECT_EQ(outputs.printed, refusal.error);
        EXPECT_EQ(CurrentSession(), kEmptySession);
        EXPECT_EQ(LiveObjects(), kNothing);

        // The next operation opens the session again.
        Fail("");
        EXPECT_EQ(refusal.operation(), 1);
        EXPECT_EQ(CurrentSession(), kOpenSession);
    }
}

TEST_F(FakeCamera, FullSessionGivesBackEveryReference) {
    std::string name;
    GetCameraName(name);
    const std::vector<std::pair<const char*, std::function<int()>>> operations = {
        {"ReadCameraParameters", ReadCameraParameters},
        {"SetBrightness", [] { return SetBrightness(20); }},
        {"SetWhiteBalanceAuto", [] { return SetWhiteBalanceAuto(1); }},
        {"MoveLeftStart", MoveLeftStart},
        {"MoveLeftStop", MoveLeftStop},
        {"SetRoll", [] { return SetRoll(1); }},
        {"GoHome", GoHome},
        {"ResetPictureDefaults", ResetPictureDefaults},
    };
    // Each operation binds its own session. After each one exactly one session is alive, so the
    // previous one was released.
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.first);
        EXPECT_EQ(operation.second(), 1);
        // The previous session was given back before the new one was bound.
        EXPECT_EQ(LiveObjects(), kOneSession);
    }
    CloseCamera();
    EXPECT_EQ(LiveObjects(), kNothing);
    // One filter create per operation, so no operation reused an earlier binding. Naming binds
    // nothing, as DecoyIsPassedOverAndTheCameraIsNamedAndBound shows.
    EXPECT_EQ(Count("camera.filter", "create"), static_cast<int>(operations.size()));
    // Every factory created while binding was destroyed again.
    EXPECT_EQ(Count("camera.factory", "create"), Count("camera.factory", "destroy"));
}

}  // namespace
