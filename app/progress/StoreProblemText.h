#pragma once
#include "StoreProblem.h"

#include <QString>

#include <string>

namespace qvl {

// The note that says why what the learner does is not being kept, in their language;
// empty for no problem.
QString StoreProblemText(StoreProblem problem, const std::string& detail);

// Where the learner's progress store lives: their data folder, never the course's.
std::string DefaultProgressStorePath();

} // namespace qvl
