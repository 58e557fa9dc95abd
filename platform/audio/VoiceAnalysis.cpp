/*
 * Works out the voice levels of a file on a background thread that the constructor starts and the
 * destructor joins. A cached result is taken when there is one; otherwise the file is cut into
 * parts, which several threads decode with a decoder each into one shared VoiceLevels. Progress
 * and cancelling go through atomics, while the levels or the failure text are stored under a mutex
 * before done_ is set.
 */
#include "VoiceAnalysis.h"

#include "LevelAccumulator.h"
#include "Mp3Decoder.h"
#include "VoiceLevelsCache.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace qvl {

namespace {

// Parts of about 95 s at 44.1 kHz: enough of them that threads finishing early take
// more, few enough that positioning a decoder costs nothing.
constexpr int64_t DefaultPartFrames = 64 * int64_t{VoiceLevels::CoarseFrames};
constexpr std::size_t ReadFrames = 4096;

void LowerPriority() {
    // Per thread on Linux: the feed and the window keep their priority. Below the
    // lowest nice value, a thread of normal policy that wakes takes the core at once
    // (the nice value stays should the policy be refused).
    const auto self = static_cast<id_t>(::syscall(SYS_gettid));
    (void)::setpriority(PRIO_PROCESS, self, 19);
    // SCHED_IDLE takes no priority but 0, which the zeroed struct gives; the pid 0 means the
    // calling thread.
    sched_param none{};
    (void)::sched_setscheduler(0, SCHED_IDLE, &none);
}

int ThreadCount(int asked) {
    if (asked > 0) {
        return std::min(asked, VoiceAnalysis::MostThreads);
    }
    // The library may answer 0 when it cannot tell the number of cores; the clamp makes that one
    // thread.
    const auto cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, VoiceAnalysis::MostThreads);
}

} // namespace

VoiceAnalysis::VoiceAnalysis(std::string filePath, Options options)
    : filePath_(std::move(filePath)), options_(std::move(options)) {
    // Started in the body, when the members are already initialised, because Run uses them at
    // once.
    thread_ = std::thread([this] { Run(); });
}

// Destroying a thread that is still joinable would end the program. Cancelling first keeps the
// wait short, since the decode stops at its next check.
VoiceAnalysis::~VoiceAnalysis() {
    Cancel();
    Wait();
}

void VoiceAnalysis::Cancel() {
    cancelled_.store(true, std::memory_order_relaxed);
}

void VoiceAnalysis::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

// Gives 0 until the first decoder has told the length. Once done it is 1 however the run ended, as
// a cached, cancelled or failed run need not have counted all its frames.
double VoiceAnalysis::Progress() const {
    const int64_t total = framesTotal_.load(std::memory_order_relaxed);
    if (Done()) {
        return 1.0;
    }
    return total > 0 ? static_cast<double>(framesDone_.load(std::memory_order_relaxed)) /
                           static_cast<double>(total)
                     : 0.0;
}

// Null until the levels are complete, and for good after a failure or a cancelled decode. The
// caller shares ownership, so the levels outlive this object if need be.
std::shared_ptr<const VoiceLevels> VoiceAnalysis::Levels() const {
    std::lock_guard lock(resultMutex_);
    return levels_;
}

std::string VoiceAnalysis::Failure() const {
    std::lock_guard lock(resultMutex_);
    return failure_;
}

void VoiceAnalysis::Run() {
    try {
        Analyse();
    } catch (const std::exception& error) {
        std::lock_guard lock(resultMutex_);
        failure_ = error.what();
    }
    // Set last, after failure and cancelling too, so whoever sees it finds the outcome in place.
    done_.store(true, std::memory_order_release);
}

void VoiceAnalysis::Analyse() {
    const std::optional<VoiceFileKey> key = KeyOfFile(filePath_);
    const VoiceLevelsCache cache(options_.CacheFolder);
    if (key) {
        if (std::shared_ptr<VoiceLevels> cached = cache.Load(*key)) {
            fromCache_.store(true, std::memory_order_release);
            std::lock_guard lock(resultMutex_);
            levels_ = std::move(cached);
            return;
        }
    }

    // A cached entry is read at once; the decode yields to the rest of the program.
    if (options_.LowPriority) {
        LowerPriority();
    }
    // The first decoder walks the frame index if no one has; the others find it.
    auto first = std::make_unique<Mp3Decoder>(filePath_);
    auto levels =
        std::make_shared<VoiceLevels>(SizedLevels(first->LengthFrames(), first->Format().Rate));
    framesTotal_.store(levels->Frames, std::memory_order_relaxed);

    // A part size asked for is rounded up to whole coarse blocks, so each part starts on a block
    // boundary: one frame more than a block gives two blocks.
    const int64_t partFrames =
        options_.PartFrames > 0
            ? (options_.PartFrames + VoiceLevels::CoarseFrames - 1) / VoiceLevels::CoarseFrames *
                  VoiceLevels::CoarseFrames
            : DefaultPartFrames;
    // Rounded up to count a short last part: 10 frames in parts of 4 make 3. An empty file has 0
    // parts but still one thread, whose loop ends at once.
    const int64_t parts = (levels->Frames + partFrames - 1) / partFrames;
    const int threads = static_cast<int>(std::min<int64_t>(ThreadCount(options_.Threads), std::max<int64_t>(parts, 1)));
    threadsUsed_.store(threads, std::memory_order_release);
    std::atomic<int64_t> nextPart{0};
    std::mutex failureMutex;
    std::string failure;

    // Each thread takes the next free part until none is left, so no part is done twice.
    // Exceptions are caught inside, opening the decoder included, because one that escaped a
    // helper thread would end the program.
    const auto work = [&](std::unique_ptr<Mp3Decoder> decoder) {
        try {
            if (!decoder) {
                decoder = std::make_unique<Mp3Decoder>(filePath_);
            }
            const int channels = decoder->Format().Channels;
            std::vector<float> buffer(ReadFrames * static_cast<std::size_t>(channels));
            for (int64_t part = nextPart++; part < parts; part = nextPart++) {
                const int64_t from = part * partFrames;
                LevelAccumulator levelsOfPart(*levels, from, std::min(levels->Frames, from + partFrames));
                decoder->Seek(from);
                int64_t at = from;
                while (!levelsOfPart.Complete()) {
                    if (cancelled_.load(std::memory_order_relaxed)) {
                        return;
                    }
                    // Asks for no more than the part still needs: 5000 frames are requested as
                    // 4096 and then 904.
                    const auto want = static_cast<std::size_t>(std::min<int64_t>(
                        static_cast<int64_t>(ReadFrames), levelsOfPart.FramesNeededEnd() - at));
                    const std::size_t got = decoder->Read(buffer.data(), want);
                    if (got == 0) {
                        break; // the file ended early: what is left stays silent
                    }
                    levelsOfPart.Add(buffer.data(), got, channels);
                    at += static_cast<int64_t>(got);
                    framesDone_.fetch_add(static_cast<int64_t>(got), std::memory_order_relaxed);
                }
            }
        } catch (const std::exception& error) {
            std::lock_guard lock(failureMutex);
            failure = error.what();
            // Makes the other threads stop at their next check. Since a failure also sets this
            // flag, the failure has to be tested before the cancelling further down.
            cancelled_.store(true, std::memory_order_relaxed);
        }
    };

    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    try {
        for (int i = 1; i < threads; ++i) {
            helpers.emplace_back([&, low = options_.LowPriority] {
                if (low) {
                    LowerPriority();
                }
                work(nullptr);
            });
        }
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the parts are shared among those there are.
    }
    // This thread works as well, with the decoder already open, which is why the helpers count
    // from 1 and why no helper at all is still enough.
    work(std::move(first));
    for (std::thread& helper : helpers) {
        helper.join();
    }
    if (!failure.empty()) {
        throw std::runtime_error(failure);
    }
    // The levels are incomplete here, so they are neither cached nor published.
    if (cancelled_.load(std::memory_order_relaxed)) {
        return;
    }
    FillCoarse(*levels);
    if (key) {
        cache.Store(*key, *levels);
    }
    // Locked only after the cache is written, so that readers of the result never wait for the
    // disk.
    std::lock_guard lock(resultMutex_);
    levels_ = std::move(levels);
}

} // namespace qvl
