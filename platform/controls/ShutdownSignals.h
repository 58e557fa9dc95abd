#pragma once
#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

namespace qvl {

// SIGTERM, SIGINT and SIGHUP become a call on the thread that made this object, from
// its event loop: the signal handler only writes the signal's number into a pipe. A
// second signal of the same kind ends the program at once, as if nothing caught it, so
// a save that hangs can still be stopped. One instance at a time; the handlers before
// it come back when it goes. Should no pipe be had, nothing is caught.
class ShutdownSignals : public QObject {
  public:
    explicit ShutdownSignals(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~ShutdownSignals() override;
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

  private:
    void ReadPipe();

    std::function<void(int)> onSignal_;
    int readFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[3] = {};
};

} // namespace qvl
