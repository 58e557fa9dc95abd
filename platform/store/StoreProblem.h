#pragma once
#include <stdexcept>
#include <string>

namespace qvl {

// Why the progress store did not do what was asked. The program goes on without it; the
// window tells the learner in their language.
enum class StoreProblem {
    None,
    CannotOpen, // no folder or file could be made, or opened
    Damaged,    // not a database, or a broken one
    Newer,      // written by a newer program: left as it is
    ReadOnly,   // can be read, not written
    Busy,       // another program held it longer than the wait
    Full,       // the disk is full
    Failed,     // any other failure of the database
};

// Raised inside the store; its public calls turn it into a problem and a detail.
class StoreFailure : public std::runtime_error {
  public:
    StoreFailure(StoreProblem problem, const std::string& detail)
        : std::runtime_error(detail), problem_(problem) {}
    StoreProblem Problem() const { return problem_; }

  private:
    StoreProblem problem_;
};

} // namespace qvl
