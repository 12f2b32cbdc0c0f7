// The fake camera's call log: one line per call, appended to the file the test names, so that a
// test reads exactly what reached the camera through COM.
#include "fake_camera_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "fake_camera_ids.h"

namespace fake_camera {
namespace {

// The test changes these between cases, so they are read on every call.
std::string Variable(const char* name) {
    char value[1024];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
    if (length == 0 || length >= sizeof(value)) {
        return std::string();
    }
    return std::string(value, length);
}

}  // namespace

void Log(const char* format, ...) {
    const std::string path = Variable(kLogVariable);
    if (path.empty()) {
        return;
    }
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(line, sizeof(line) - 1, format, arguments);
    va_end(arguments);
    if (length < 0) {
        return;
    }
    if (length > static_cast<int>(sizeof(line)) - 2) {
        length = static_cast<int>(sizeof(line)) - 2;
    }
    line[length++] = '\n';
    // Opened per line so that the test can empty or read the file at any time.
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(file);
}

bool ShouldFail(const char* call) {
    const std::string calls = " " + Variable(kFailVariable) + " ";
    return calls.find(" " + std::string(call) + " ") != std::string::npos;
}

}  // namespace fake_camera
