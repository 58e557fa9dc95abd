#pragma once
#include "TakeFile.h"
#include "TakePlace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvl {

// The learner's takes as FLAC files, one folder per sentence below the takes folder,
// each named by the time it was made; only the newest few of a sentence are kept.
class TakeStore {
  public:
    static constexpr int DefaultKeep = 5;

    explicit TakeStore(std::string folder, int keep = DefaultKeep);

    const std::string& Folder() const { return folder_; }
    int Keep() const { return keep_; }
    void SetKeep(int keep) { keep_ = keep < 1 ? 1 : keep; }

    // Keeps the take as the newest of its sentence, made at unixMs, and removes the ones
    // beyond the number kept; returns its path. Throws qvl::Error when it cannot be
    // written (no folder, a full disk): then nothing of it is on disk and nothing else
    // has changed.
    std::string Save(const TakePlace& place, const TakeSound& take, int64_t unixMs) const;
    // The takes of a sentence, oldest first.
    std::vector<std::string> Takes(const TakePlace& place) const;
    // Removes every take of the place's lesson; false when some of them stay.
    bool RemoveLesson(const TakePlace& place) const;

  private:
    std::string folder_;
    int keep_;
};

} // namespace qvl
