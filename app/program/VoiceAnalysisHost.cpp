/*
 * Runs one background analysis for the open voice file and hands its levels to the GUI thread
 * through a polling timer. FileOpened starts the work, Poll collects the result, and Retire
 * cancels work that is no longer wanted and parks it until its threads end.
 */
#include "VoiceAnalysisHost.h"

#include "VoiceAnalysis.h"


#include <algorithm>

namespace qvl {

VoiceAnalysisHost::VoiceAnalysisHost(std::string cacheFolder, QObject* parent)
    : QObject(parent), cacheFolder_(std::move(cacheFolder)) {
    poll_.setInterval(50);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
}

VoiceAnalysisHost::~VoiceAnalysisHost() = default; // each analysis cancels and joins

void VoiceAnalysisHost::FileOpened(const std::string& path) {
    const std::optional<VoiceFileKey> key = KeyOfFile(path);
    // After a failed analysis both levels_ and running_ are empty, so reopening the same file
    // tries again. A file without a key never matches.
    if (key && key == key_ && (levels_ || running_)) {
        path_ = path;
        return;
    }
    Retire();
    path_ = path;
    key_ = key;
    VoiceAnalysis::Options options;
    options.CacheFolder = cacheFolder_;
    options.LowPriority = lowPriority_;
    running_ = std::make_unique<VoiceAnalysis>(path, options);
    poll_.start();
    Q_EMIT ProgressChanged(Progress());
}

void VoiceAnalysisHost::FileClosed() {
    const bool wasRunning = running_ != nullptr;
    Retire();
    path_.clear();
    key_.reset();
    if (wasRunning) {
        Q_EMIT ProgressChanged(Progress());
    }
}

double VoiceAnalysisHost::Progress() const {
    // Capped below 1 because running_ stays set until Poll has collected the result; after that
    // the value is -1.
    return running_ ? std::min(running_->Progress(), 0.999) : -1.0;
}

void VoiceAnalysisHost::Retire() {
    // Work that has ended is let go at once: its threads are joined in no time.
    std::erase_if(retired_, [](const std::unique_ptr<VoiceAnalysis>& a) { return a->Done(); });
    levels_.reset();
    if (running_) {
        running_->Cancel();
        retired_.push_back(std::move(running_));
    }
}

void VoiceAnalysisHost::Poll() {
    std::erase_if(retired_, [](const std::unique_ptr<VoiceAnalysis>& a) { return a->Done(); });
    if (running_ && running_->Done()) {
        // Set before the signals go out, so their handlers already find the levels.
        levels_ = running_->Levels();
        running_.reset();
        Q_EMIT ProgressChanged(Progress());
        if (levels_) {
            Q_EMIT LevelsReady();
        }
    } else if (running_) {
        Q_EMIT ProgressChanged(Progress());
    }
    // The timer outlives the current work while cancelled analyses remain to be let go.
    if (!running_ && retired_.empty()) {
        poll_.stop();
    }
}

} // namespace qvl
