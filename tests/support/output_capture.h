// Captures what the process writes to standard output and standard error while an operation
// runs. Descriptors 1 and 2 themselves are pointed at temporary files, so that every way of
// writing there is caught (stdio, iostreams, plain write()), and are put back afterwards.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace test_support {

// What was written to standard output and standard error, byte for byte.
struct CapturedText {
    std::string out;
    std::string err;
};

// Captures from construction until Finish(); destroyed before that, it puts the descriptors
// back and drops what it caught. Anything printed before construction stays out of it.
class OutputCapture {
public:
    OutputCapture();
    ~OutputCapture() = default;
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    CapturedText Finish();

private:
    // One standard descriptor pointed at a temporary file of its own.
    class Redirect {
    public:
        Redirect(int descriptor, std::FILE* stream);
        ~Redirect();
        Redirect(const Redirect&) = delete;
        Redirect& operator=(const Redirect&) = delete;

        // Puts the descriptor back (once) and returns what reached the file.
        std::string Finish();

    private:
        int descriptor_;
        std::FILE* stream_;
        int saved_ = -1;  // the descriptor as it was
        int file_ = -1;
    };

    Redirect out_;
    Redirect err_;
};

// What an operation returned and printed.
struct Output {
    int result;
    std::string out;
    std::string err;
};

Output Captured(const std::function<int()>& operation);

}  // namespace test_support
