#pragma once
#include <string>

namespace qvl {

struct ProgramState;

// A course folder can come from anywhere, links and all: a save through a link whose
// target lies outside the course is made only when the learner agrees, asked once per
// link for the run (never asked while saving without questions: then it is not made).
// Throws qvl::Error ("Cannot create file ...") when the save must not be made.
void ConfirmWriteTarget(ProgramState& state, const std::string& path);

} // namespace qvl
