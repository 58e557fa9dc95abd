#pragma once
#include <sys/types.h>

#include <string>

namespace qvl {

// A private sound server of the kind the test environment runs (QVL_SOUND_SERVER:
// PulseAudio, or PipeWire with its PulseAudio service), with a null sink on its own
// socket, started and stopped by the test that owns it, so that stopping it disturbs no
// other test's server.
class SoundServer {
public:
    explicit SoundServer(std::string dir); // its runtime folder; the socket lives there
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Returns "" once the server takes clients, else why it does not.
    std::string Start();
    // As a crash would: no process of the server gets a chance to say goodbye.
    void Kill();

    std::string Address() const; // for PULSE_SERVER
    std::string CookiePath() const;

private:
    std::string dir_;
    pid_t pid_ = -1;
};

} // namespace qvl
