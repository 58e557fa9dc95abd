/*
 * Runs a sound server through a shell script, waits until a file named ready appears in the given
 * folder, and kills the script's whole process group on demand or at destruction. pid_ carries the
 * state between the methods: positive while there is a child to reap, -1 otherwise, so a second
 * Start or Kill does nothing. The address and cookie path derive from the folder alone, so they
 * stay the same across a kill and a new start.
 */
#include "SoundServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace qvl {

namespace fs = std::filesystem;

SoundServer::SoundServer(std::string dir) : dir_(std::move(dir)) { fs::create_directories(dir_); }

SoundServer::~SoundServer() { Kill(); }

std::string SoundServer::Address() const { return "unix:" + dir_ + "/pulse/native"; }

std::string SoundServer::CookiePath() const { return dir_ + "/pulse/cookie"; }

std::string SoundServer::Start()
{
    if (pid_ > 0)
        return "";
    const char* kindVariable = std::getenv("QVL_SOUND_SERVER");
    const std::string kind = kindVariable && *kindVariable ? kindVariable : "pulseaudio";
    // The same script and server as the test environment's, in a process group of its
    // own so that one signal reaches every process of it.
    std::vector<std::string> args = {"bash", QVL_SOURCE_DIR "/scripts/sound-server", kind, dir_};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string log = dir_ + "/sound-server.log";
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid its group number, which is why Kill can signal -pid_.
    posix_spawnattr_setpgroup(&attributes, 0);
    // A ready file left by a killed server would end the wait below at once.
    fs::remove(dir_ + "/ready");
    const int error = ::posix_spawnp(&pid_, "bash", &files, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (error) {
        pid_ = -1;
        return std::string("cannot start the sound server: ") + std::strerror(error);
    }
    const auto whyNot = [&] {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return kind + " did not start: " + text.str();
    };
    // The script says when clients can play; twenty seconds at most on a loaded machine.
    for (int i = 0; i < 2000; ++i) {
        if (fs::exists(dir_ + "/ready"))
            return "";
        int status = 0;
        // The script has exited and is reaped here, so pid_ must be forgotten before the system
        // gives that number to another process.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return whyNot();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
    return whyNot();
}

void SoundServer::Kill()
{
    // With pid_ at -1, the kill below would signal process 1.
    if (pid_ <= 0)
        return;
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

} // namespace qvl
