/*
 * Hands signals from handler context to the Qt event loop through a pipe. OnSignal writes one
 * byte, the notifier sees the read end become ready, and ReadPipe calls the callback for each
 * byte. The handler can reach only the static writeFd, which is why one instance at a time is the
 * rule.
 */
#include "ShutdownSignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace qvl {

namespace {

constexpr int Caught[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t writeFd = -1; // read by the handler only

void OnSignal(int signal) {
    // Only what is safe in a signal handler: one write, errno as it was.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(writeFd, &number, 1);
    errno = savedErrno;
}

} // namespace

ShutdownSignals::ShutdownSignals(std::function<void(int signal)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    int fds[2] = {-1, -1};
    // Non-blocking on both ends: the handler cannot hang on a full pipe, and ReadPipe's loop ends
    // when the pipe is empty.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return; // no descriptors left: the signals keep what they did before
    }
    readFd_ = fds[0];
    writeFd = fds[1];
    notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadPipe(); });

    // Installed last, since a signal may arrive at once and needs writeFd set.
    struct sigaction action = {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(Caught); ++i) {
        ::sigaction(Caught[i], &action, &previous_[i]);
    }
}

ShutdownSignals::~ShutdownSignals() {
    if (readFd_ < 0) {
        return;
    }
    // Handlers go back before the pipe closes, so OnSignal cannot write to a closed descriptor.
    for (std::size_t i = 0; i < std::size(Caught); ++i) {
        ::sigaction(Caught[i], &previous_[i], nullptr);
    }
    const int fd = writeFd;
    writeFd = -1;
    ::close(fd);
    ::close(readFd_);
}

void ShutdownSignals::ReadPipe() {
    unsigned char numbers[16];
    ssize_t got = 0;
    while ((got = ::read(readFd_, numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < got; ++i) {
            onSignal_(numbers[i]);
        }
    }
}

} // namespace qvl
