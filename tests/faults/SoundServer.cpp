#include "SoundServer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace qvl {

namespace fs = std::filesystem;

SoundServer::SoundServer(std::string dir) : dir_(std::move(dir))
{
    fs::create_directories(dir_ + "/pulse");
    fs::create_directories(dir_ + "/home");
}

SoundServer::~SoundServer() { Kill(); }

std::string SoundServer::Address() const { return "unix:" + dir_ + "/pulse/native"; }

std::string SoundServer::CookiePath() const { return dir_ + "/pulse/cookie"; }

bool SoundServer::Accepts() const
{
    const std::string path = dir_ + "/pulse/native";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return connected;
}

std::string SoundServer::Start()
{
    if (pid_ > 0)
        return "";
    // The same server as the test environment's, on a socket of its own.
    const std::string socketOption =
        "module-native-protocol-unix auth-anonymous=1 socket=" + dir_ + "/pulse/native";
    std::vector<std::string> args = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                     "--use-pid-file=no", "--disallow-module-loading=no",
                                     "--log-target=stderr", "--log-level=error",
                                     "-L", socketOption,
                                     "-L", "module-null-sink sink_name=qvl_null rate=48000"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("HOME=") || entry.starts_with("XDG_RUNTIME_DIR=") || entry.starts_with("PULSE_"))
            continue;
        env.push_back(entry);
    }
    env.push_back("HOME=" + dir_ + "/home");
    env.push_back("XDG_RUNTIME_DIR=" + dir_);
    env.push_back("PULSE_RUNTIME_PATH=" + dir_ + "/pulse");
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    if (const int error = ::posix_spawnp(&pid_, "pulseaudio", nullptr, nullptr, argv.data(), envp.data())) {
        pid_ = -1;
        return std::string("cannot start pulseaudio: ") + std::strerror(error);
    }
    // Nothing tells when the socket is ready; ask it, for ten seconds at most.
    for (int i = 0; i < 1000; ++i) {
        if (Accepts())
            return "";
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return "pulseaudio exited at start";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
    return "pulseaudio did not take connections within ten seconds";
}

void SoundServer::Kill()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

} // namespace qvl
