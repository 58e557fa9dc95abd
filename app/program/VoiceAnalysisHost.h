#pragma once
#include "VoiceLevels.h"
#include "VoiceLevelsCache.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qvl {

class VoiceAnalysis;

// The program's analysis of the open voice file. The window never waits on it: the
// work runs in the background, its progress is polled every 50 ms, and the levels
// arrive with LevelsReady on the GUI thread. Lesson selection reopens the same file
// again and again; that keeps the levels (or the work under way). Another file, or
// none, cancels the work.
class VoiceAnalysisHost : public QObject {
    Q_OBJECT

  public:
    // Levels are kept in cacheFolder (empty: no cache).
    explicit VoiceAnalysisHost(std::string cacheFolder, QObject* parent = nullptr);
    ~VoiceAnalysisHost() override;

    // Whether the decoding yields to everything else (the program's way; on by default).
    // Tests that wait for the levels turn it off: a busy test machine would stall them.
    void SetLowPriority(bool low) { lowPriority_ = low; }

    // The player opened the file at path (as it opened it), or has none open.
    void FileOpened(const std::string& path);
    void FileClosed();

    // For the open voice file; null until ready (and after a failure).
    std::shared_ptr<const VoiceLevels> Levels() const { return levels_; }
    std::string FilePath() const { return path_; }
    // 0..1 while the work runs; -1 when idle or done.
    double Progress() const;

  Q_SIGNALS:
    void LevelsReady();
    void ProgressChanged(double progress); // as Progress(), while it runs and once at its end

  private:
    void Poll();
    void Retire();

    std::string cacheFolder_;
    bool lowPriority_ = true;
    QTimer poll_;
    std::string path_;
    std::optional<VoiceFileKey> key_;
    std::unique_ptr<VoiceAnalysis> running_;
    // Cancelled work whose threads have not ended yet: they end on their own, and are
    // let go at a later poll, so a change of file never waits for them.
    std::vector<std::unique_ptr<VoiceAnalysis>> retired_;
    std::shared_ptr<const VoiceLevels> levels_;
};

} // namespace qvl
