// Runs a command while a simulated USB pan-tilt-zoom camera is plugged in, for screenshots and
// start-up measurements. Run it under umockdev-wrapper: with_simulated_camera <command> [args].
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "simulated_camera.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <command> [arguments]\n", argv[0]);
        return 2;
    }
    simulated_camera::SimulatedSystem system;
    system.AddCamera(simulated_camera::PtzCamera());
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
