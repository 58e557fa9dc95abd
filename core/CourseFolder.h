#pragma once
#include <string>

namespace qvl {

// True when dir holds anything of a course: an options file that is not empty, a voice
// file, or one of
// the book folders qvl1 to qvl4 (names matched as every course file is, so a course
// copied from a system that ignores case is found too).
bool HoldsCourse(const std::string& dir);

} // namespace qvl

namespace qvl {

// Where a start without a folder argument opens: the working folder when it holds a
// course, else the folder opened last time when that still holds one, else the working
// folder (which then says it holds no course).
std::string StartFolder(const std::string& workingDir, const std::string& remembered);

} // namespace qvl
