// Standard output and error redirected into temporary files, the same way on Linux and on
// Windows (the cross-built tests under Wine).
#include "output_capture.h"

#include <cstdlib>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace test_support {
namespace {

#ifdef _WIN32
// A file of its own in the temporary folder, deleted as its last descriptor closes. Not
// tmpfile(): the C runtime makes that in the root of the drive, which a user may not write to.
int TemporaryFile() {
    char folder[MAX_PATH + 1];
    char path[MAX_PATH + 1];
    if (GetTempPathA(sizeof folder, folder) == 0 || GetTempFileNameA(folder, "out", 0, path) == 0) {
        return -1;
    }
    return _open(path, _O_RDWR | _O_BINARY | _O_TEMPORARY);
}
#else
// Already unlinked: nothing is left behind, whatever becomes of the test.
int TemporaryFile() {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        return -1;
    }
    const int descriptor = dup(fileno(file));
    std::fclose(file);
    return descriptor;
}
#endif

// A capture that silently caught nothing would pass every check for "prints nothing".
void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "output capture: %s failed\n", what);
        std::abort();
    }
}

}  // namespace

OutputCapture::Redirect::Redirect(int descriptor, std::FILE* stream)
    : descriptor_(descriptor), stream_(stream) {
    std::fflush(stream_);
    file_ = TemporaryFile();
    Require(file_ >= 0, "creating a temporary file");
    saved_ = dup(descriptor_);
    Require(saved_ >= 0, "saving the descriptor");
    Require(dup2(file_, descriptor_) >= 0, "redirecting the descriptor");
}

OutputCapture::Redirect::~Redirect() {
    Finish();
}

std::string OutputCapture::Redirect::Finish() {
    std::string text;
    if (saved_ < 0) {
        return text;
    }
    std::fflush(stream_);
    Require(dup2(saved_, descriptor_) >= 0, "restoring the descriptor");
    close(saved_);
    saved_ = -1;
    Require(lseek(file_, 0, SEEK_SET) == 0, "rewinding the temporary file");
    char buffer[4096];
    for (auto length = read(file_, buffer, sizeof buffer); length > 0;
         length = read(file_, buffer, sizeof buffer)) {
        text.append(buffer, static_cast<std::size_t>(length));
    }
    close(file_);
    file_ = -1;
    return text;
}

OutputCapture::OutputCapture() : out_(fileno(stdout), stdout), err_(fileno(stderr), stderr) {}

CapturedText OutputCapture::Finish() {
    CapturedText text;
    text.out = out_.Finish();
    text.err = err_.Finish();
    return text;
}

Output Captured(const std::function<int()>& operation) {
    OutputCapture capture;
    const int result = operation();
    CapturedText text = capture.Finish();
    return {result, std::move(text.out), std::move(text.err)};
}

}  // namespace test_support
