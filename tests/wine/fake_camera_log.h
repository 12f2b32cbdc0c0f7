// The fake camera's call log and its switches for failing chosen calls.
#pragma once

namespace fake_camera {

// Appends one line, printf-formatted, to the log file.
void Log(const char* format, ...);

// True when the test asked `call` to fail.
bool ShouldFail(const char* call);

}  // namespace fake_camera
