#pragma once
#include "VoiceLevels.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace qvl {

// The analysis of one voice file: one decode in background threads, each its own
// decoder positioned through the file's shared frame index, into the file's levels;
// or the levels from the cache when it holds them for the file as it is now. It starts
// when made and never blocks the caller; Cancel and the destructor stop it and wait
// for its threads.
class VoiceAnalysis {
  public:
    static constexpr int MostThreads = 8;

    struct Options {
        std::string CacheFolder; // empty: no cache
        int Threads = 0;         // 0: one per core, at most MostThreads
        // The decoding threads get a core only when nothing of normal priority wants
        // it (the cache is read at normal priority).
        bool LowPriority = true;
        // Frames a thread takes at a time, rounded up to whole coarse entries; 0: about
        // 95 s at 44.1 kHz.
        int64_t PartFrames = 0;
    };

    VoiceAnalysis(std::string filePath, Options options);
    ~VoiceAnalysis();
    VoiceAnalysis(const VoiceAnalysis&) = delete;
    VoiceAnalysis& operator=(const VoiceAnalysis&) = delete;

    const std::string& FilePath() const { return filePath_; }
    void Cancel();
    // Blocks until the work has ended (tools and benchmarks; never the GUI).
    void Wait();

    bool Done() const { return done_.load(std::memory_order_acquire); }
    double Progress() const; // 0..1
    // Once Done: the levels, or null when the file could not be read or the work was
    // cancelled.
    std::shared_ptr<const VoiceLevels> Levels() const;
    std::string Failure() const; // why there are no levels; empty otherwise
    bool FromCache() const { return fromCache_.load(std::memory_order_acquire); }
    int ThreadsUsed() const { return threadsUsed_.load(std::memory_order_acquire); }

  private:
    void Run();
    void Analyse();

    const std::string filePath_;
    const Options options_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> fromCache_{false};
    std::atomic<int> threadsUsed_{0};
    std::atomic<int64_t> framesDone_{0};
    std::atomic<int64_t> framesTotal_{0};
    mutable std::mutex resultMutex_;
    std::shared_ptr<const VoiceLevels> levels_;
    std::string failure_;
    std::thread thread_;
};

} // namespace qvl
