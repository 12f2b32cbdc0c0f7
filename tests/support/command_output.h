// What a shell command prints, for the tests that drive the real panel with outside tools.
#pragma once

#include <cstdio>
#include <string>

// The standard output of `command` run by the shell; empty when it cannot be started.
inline std::string CommandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        pclose(pipe);
    }
    return output;
}
