// The panel dragged by its title strip on Wayland: the real program in a headless sway, a virtual
// pointer driven through wayvnc, the window's position read back from sway.
// Run as: tst_wayland_drag <path of camera-controller> <output folder>.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "command_output.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::string program;
fs::path output_folder;

const char kTitle[] = "Parolux USB Camera Controller";
// The output sway gives its one headless screen, at 0,0: VNC and layout coordinates agree.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

struct Point {
    int x;
    int y;
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};
Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
std::ostream& operator<<(std::ostream& out, const Point& point) {
    return out << '(' << point.x << ", " << point.y << ')';
}

// On the title label, a free area of the top strip (mainwindow/main_widget.ui).
constexpr Point kTitleStrip{150, 12};

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    for (auto waited = 0ms; waited < limit; waited += 50ms) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

// The client side of RFB (RFC 6143) up to the initialisation, then pointer events only.
class VncPointer {
public:
    ~VncPointer() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }

    std::string Connect(const fs::path& socket_path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            return "connect: " + std::string(std::strerror(errno));
        }
        const timeval timeout{5, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);

        std::string version(12, '\0');
        if (!Read(version.data(), version.size()) || version.compare(0, 4, "RFB ") != 0) {
            return "no RFB greeting";
        }
        Write("RFB 003.008\n", 12);
        uint8_t count = 0;
        if (!Read(&count, 1) || count == 0) {
            return "the server offers no security type";
        }
        std::vector<uint8_t> types(count);
        Read(types.data(), count);
        if (std::find(types.begin(), types.end(), uint8_t{1}) == types.end()) {
            return "the server wants authentication";
        }
        const uint8_t none = 1;
        Write(&none, 1);
        uint32_t result = 1;
        if (!Read(&result, 4) || result != 0) {
            return "security handshake failed";
        }
        const uint8_t shared = 1;
        Write(&shared, 1);
        // ServerInit: size, pixel format (16 bytes), name length, name.
        uint8_t init[24];
        if (!Read(init, sizeof init)) {
            return "no server initialisation";
        }
        width = init[0] << 8 | init[1];
        height = init[2] << 8 | init[3];
        uint32_t name_length = 0;
        std::memcpy(&name_length, init + 20, 4);
        std::string name(ntohl(name_length), '\0');
        Read(name.data(), name.size());
        return {};
    }

    // PointerEvent: message type 5, button mask (bit 0 the left button), position.
    void Send(bool left, Point at) {
        const uint8_t message[6] = {5,
                                    uint8_t(left ? 1 : 0),
                                    uint8_t(at.x >> 8),
                                    uint8_t(at.x),
                                    uint8_t(at.y >> 8),
                                    uint8_t(at.y)};
        Write(message, sizeof message);
    }

    int width = 0;
    int height = 0;

private:
    bool Read(void* data, std::size_t size) {
        auto* bytes = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t got = recv(fd_, bytes, size, 0);
            if (got <= 0) {
                return false;
            }
            bytes += got;
            size -= std::size_t(got);
        }
        return true;
    }
    void Write(const void* data, std::size_t size) {
        ASSERT_EQ(send(fd_, data, size, MSG_NOSIGNAL), ssize_t(size));
    }

    int fd_ = -1;
};

// sway, wayvnc and the panel, each in its own process group, as "nobody" when the test runs as
// root (sway refuses root), all gone when the fixture ends however the test went.
class WaylandDrag : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tst_wayland_drag.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        runtime_ = pattern;
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            ASSERT_NE(nobody, nullptr);
            drop_ = true;
            uid_ = nobody->pw_uid;
            gid_ = nobody->pw_gid;
            ASSERT_EQ(chown(runtime_.c_str(), uid_, gid_), 0);
        }
        // The build folder may not be open to "nobody"; the panel needs nothing beside it.
        panel_ = runtime_ / "camera-controller";
        fs::copy_file(program, panel_);
        fs::permissions(panel_, fs::perms(0755));
        {
            std::ofstream config(runtime_ / "sway.conf");
            config << "xwayland disable\n"
                   << "output * mode " << kScreenWidth << 'x' << kScreenHeight << " position 0 0\n"
                   << "default_border none\n"
                   << "default_floating_border none\n"
                   // Only a floating window can be moved.
                   << "for_window [title=\"^" << kTitle << "$\"] floating enable\n";
        }

        sway_ = Spawn({"sway", "-c", (runtime_ / "sway.conf").string()},
                      {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"},
                      "sway.log");
        ASSERT_TRUE(WaitFor([this] { return FindSockets(); })) << "sway never listened";
        ASSERT_TRUE(WaitFor([this] { return SwayAnswers(); })) << "sway never answered";

        const fs::path vnc_socket = runtime_ / "vnc.sock";
        wayvnc_ = Spawn({"wayvnc", "--unix-socket", vnc_socket.string()}, {}, "wayvnc.log");
        ASSERT_TRUE(WaitFor([&] { return fs::exists(vnc_socket); })) << "wayvnc never listened";
        const std::string error = pointer_.Connect(vnc_socket);
        ASSERT_EQ(error, "");
        ASSERT_EQ(pointer_.width, kScreenWidth);
        ASSERT_EQ(pointer_.height, kScreenHeight);

        panel_pid_ = Spawn({panel_.string()}, {"QT_QPA_PLATFORM=wayland"}, "panel.log");
        ASSERT_TRUE(WaitFor(
            [this] { return Ended(panel_pid_) || WindowState().rfind("floating_con ", 0) == 0; }));
        ASSERT_FALSE(Ended(panel_pid_)) << "the panel ended; see panel.log in " << output_folder;
        ASSERT_EQ(WindowState().rfind("floating_con ", 0), 0u)
            << "no floating panel window; sway sees: " << WindowState();
    }

    void TearDown() override {
        if (!wayland_display_.empty()) {
            Screenshot();
        }
        for (pid_t* pid : {&panel_pid_, &wayvnc_, &sway_}) {
            Stop(*pid);
        }
        if (!runtime_.empty()) {
            std::error_code ignored;
            fs::remove_all(runtime_, ignored);
        }
    }

    pid_t Spawn(const std::vector<std::string>& command, const std::vector<std::string>& env,
                const std::string& log, const std::string& out = {}) {
        std::vector<std::string> environment = {
            "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
            "XDG_RUNTIME_DIR=" + runtime_.string(), "HOME=" + runtime_.string(), "LANG=C.UTF-8"};
        if (!wayland_display_.empty()) {
            environment.push_back("WAYLAND_DISPLAY=" + wayland_display_);
        }
        environment.insert(environment.end(), env.begin(), env.end());
        std::vector<char*> argv, envp;
        for (const std::string& word : command) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        for (const std::string& entry : environment) {
            envp.push_back(const_cast<char*>(entry.c_str()));
        }
        envp.push_back(nullptr);
        const std::string log_path = (output_folder / log).string();
        const int log_fd = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int out_fd = out.empty()
                               ? log_fd
                               : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const pid_t parent = getpid();

        const pid_t pid = fork();
        if (pid == 0) {
            setpgid(0, 0);
            const int null = open("/dev/null", O_RDONLY);
            dup2(null, 0);
            dup2(out_fd, 1);
            dup2(log_fd, 2);
            if (drop_ && (setgroups(0, nullptr) != 0 || setgid(gid_) != 0 || setuid(uid_) != 0)) {
                _exit(126);
            }
            // Set after the change of user, which clears it: a test killed outright takes its
            // children with it.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent || chdir(runtime_.c_str()) != 0) {
                _exit(126);
            }
            execvpe(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(log_fd);
        if (out_fd != log_fd) {
            close(out_fd);
        }
        return pid;
    }

    // Whether the child has ended, leaving it to be reaped.
    static bool Ended(pid_t pid) {
        siginfo_t info{};
        return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
    }

    // SIGTERM to the whole group, then SIGKILL to whatever lingers in it. The leader is reaped
    // last, so its group id cannot pass to another process in between.
    static void Stop(pid_t& pid) {
        if (pid <= 0) {
            return;
        }
        kill(-pid, SIGTERM);
        WaitFor([pid] { return Ended(pid); }, 3s);
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    bool FindSockets() {
        for (const fs::directory_entry& entry : fs::directory_iterator(runtime_)) {
            const std::string name = entry.path().filename();
            if (name.rfind("wayland-", 0) == 0 && entry.is_socket()) {
                wayland_display_ = name;
            } else if (name.rfind("sway-ipc.", 0) == 0 && entry.is_socket()) {
                sway_socket_ = entry.path();
            }
        }
        return !wayland_display_.empty() && !sway_socket_.empty();
    }

    std::string Swaymsg() const { return "swaymsg -s '" + sway_socket_.string() + "'"; }

    bool SwayAnswers() const {
        return std::system((Swaymsg() + " -t get_version >/dev/null 2>&1").c_str()) == 0;
    }

    // "<node type> <x> <y>" of the panel's window in sway's tree, or nothing.
    std::string WindowState() const {
        return CommandOutput(Swaymsg() +
                             " -r -t get_tree | jq -r '.. | objects | select(.name == \"" + kTitle +
                             "\") | \"\\(.type) \\(.rect.x) \\(.rect.y)\"' 2>/dev/null");
    }

    Point WindowPosition() const {
        char type[32] = "";
        Point at{-1, -1};
        std::sscanf(WindowState().c_str(), "%31s %d %d", type, &at.x, &at.y);
        return at;
    }

    // A press on the title strip, the pointer carried by `by` in steps, and the release.
    void DragTitleStrip(Point by) {
        const Point press = WindowPosition() + kTitleStrip;
        pointer_.Send(false, press);
        std::this_thread::sleep_for(300ms);  // the panel sees the pointer enter
        pointer_.Send(true, press);
        std::this_thread::sleep_for(300ms);  // its move request reaches sway before any motion
        constexpr int kSteps = 10;
        for (int step = 1; step <= kSteps; ++step) {
            pointer_.Send(true, press + Point{by.x * step / kSteps, by.y * step / kSteps});
            std::this_thread::sleep_for(20ms);
        }
        pointer_.Send(false, press + by);
    }

    void Screenshot() {
        const std::string png = (output_folder / "wayland_drag.png").string();
        pid_t grim = Spawn({"grim", "-"}, {}, "grim.log", png);
        WaitFor([grim] { return Ended(grim); });
        Stop(grim);
    }

    fs::path runtime_;
    fs::path panel_;
    bool drop_ = false;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    std::string wayland_display_;
    fs::path sway_socket_;
    pid_t sway_ = -1;
    pid_t wayvnc_ = -1;
    pid_t panel_pid_ = -1;
    VncPointer pointer_;
};

TEST_F(WaylandDrag, TheWindowFollowsThePointerDraggingTheTitleStrip) {
    // A second drag shows the first one ended, in sway and in the panel.
    for (const Point by : {Point{-120, -90}, Point{200, 60}}) {
        SCOPED_TRACE(testing::Message() << "drag by " << by);
        const Point before = WindowPosition();
        DragTitleStrip(by);
        const Point expected = before + by;
        WaitFor([&] { return WindowPosition() == expected; }, 3s);
        ASSERT_EQ(WindowPosition(), expected) << "logs in " << output_folder;
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <camera-controller> <output folder>\n", argv[0]);
        return 2;
    }
    program = fs::absolute(argv[1]);
    output_folder = fs::absolute(argv[2]);
    return RUN_ALL_TESTS();
}
