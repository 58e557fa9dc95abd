/*
 * Connects to the sound server and lends other classes the lock and the timed wait they need to
 * talk to it. Open builds the loop and the context, starts the loop's thread and waits until the
 * context is ready or has failed. From then on callbacks run on that thread with the loop's lock
 * held, so other threads take a Lock before touching the context or its streams. A callback wakes
 * a waiting thread through Signal, and WaitLocked then tests its condition again.
 */
#include "PulseConnection.h"

#include <pulse/pulseaudio.h>

namespace qvl {

std::unique_ptr<PulseConnection> PulseConnection::Open() {
    std::unique_ptr<PulseConnection> connection(new PulseConnection());
    connection->loop_ = pa_threaded_mainloop_new();
    if (!connection->loop_) {
        return nullptr;
    }
    connection->context_ =
        pa_context_new(pa_threaded_mainloop_get_api(connection->loop_), "PrjQVL");
    if (!connection->context_) {
        return nullptr;
    }
    pa_context_set_state_callback(
        connection->context_,
        [](pa_context*, void* self) { static_cast<PulseConnection*>(self)->Signal(); },
        connection.get());
    if (pa_context_connect(connection->context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return nullptr;
    }
    if (pa_threaded_mainloop_start(connection->loop_) < 0) {
        return nullptr;
    }
    // The loop's thread runs from here on, so the context's state is read under the lock. Declared
    // after connection, the lock is released first on a failed return, before the destructor stops
    // the loop.
    Lock lock(*connection);
    pa_context* context = connection->context_;
    const bool settled = connection->WaitLocked([context] {
        const pa_context_state_t state = pa_context_get_state(context);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    if (!settled || pa_context_get_state(context) != PA_CONTEXT_READY) {
        return nullptr;
    }
    return connection;
}

// Also cleans up after an Open that failed halfway, hence the null checks. The lock's inner scope
// ends before the stop, because the loop's thread needs the lock to finish.
PulseConnection::~PulseConnection() {
    if (loop_) {
        {
            Lock lock(*this);
            if (context_) {
                pa_context_set_state_callback(context_, nullptr, nullptr);
                pa_context_disconnect(context_);
            }
        }
        pa_threaded_mainloop_stop(loop_);
    }
    if (context_) {
        pa_context_unref(context_);
    }
    if (loop_) {
        pa_threaded_mainloop_free(loop_);
    }
}

bool PulseConnection::Good() const {
    return PA_CONTEXT_IS_GOOD(pa_context_get_state(context_));
}

void PulseConnection::Signal() {
    pa_threaded_mainloop_signal(loop_, 0);
}

bool PulseConnection::WaitLocked(const std::function<bool()>& done, int timeoutMs) {
    // A server that accepts the connection and then says nothing must not hang the caller.
    struct Timeout {
        pa_threaded_mainloop* Loop;
        bool Expired = false;
    } timeout{loop_};
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    pa_time_event* timer = pa_context_rttime_new(
        context_, pa_rtclock_now() + pa_usec_t(timeoutMs) * 1000,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data) {
            auto* t = static_cast<Timeout*>(data);
            t->Expired = true;
            pa_threaded_mainloop_signal(t->Loop, 0);
        },
        &timeout);
    // The condition is tested before the timeout, so one that comes true just as the time runs out
    // still counts as met. Waiting releases the lock, which lets callbacks run; a wake-up for some
    // other reason only goes round again.
    bool ok = true;
    while (!done()) {
        if (timeout.Expired) {
            ok = false;
            break;
        }
        pa_threaded_mainloop_wait(loop_);
    }
    // The timer points at the local timeout, so it must be freed before this returns.
    if (timer) {
        api->time_free(timer);
    }
    return ok;
}

PulseConnection::Lock::Lock(const PulseConnection& connection) : loop_(connection.loop_) {
    pa_threaded_mainloop_lock(loop_);
}

PulseConnection::Lock::~Lock() {
    pa_threaded_mainloop_unlock(loop_);
}

void UnrefOperation(pa_operation* operation) {
    if (operation) {
        pa_operation_unref(operation);
    }
}

} // namespace qvl
