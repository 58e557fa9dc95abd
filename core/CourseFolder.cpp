/*
 * Tells whether a folder holds a course and, from that, picks the folder to open at start. The
 * signs are tested in turn and the first one found settles it.
 */
#include "CourseFolder.h"

#include "FileAccess.h"
#include "OptionsFile.h"

#include <sys/stat.h>

namespace qvl {

namespace {

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An empty options file holds no lesson: it marks no folder as a course.
bool IsNonEmptyFile(const std::string& path)
{
    struct stat st;
    return IsPlainFile(path) && ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

} // namespace

bool HoldsCourse(const std::string& dir)
{
    if (IsNonEmptyFile(ResolvePath(dir, OptionsFileName)) || !ListVoiceFiles(dir).empty())
        return true;
    for (char book = '1'; book <= '4'; ++book) {
        if (IsDirectory(ResolvePath(dir, std::string("qvl") + book)))
            return true;
    }
    return false;
}

} // namespace qvl

namespace qvl {

std::string StartFolder(const std::string& workingDir, const std::string& remembered)
{
    // The empty test must come before HoldsCourse(remembered): the lookups take an empty folder as
    // the current directory, so no remembered folder could pass for a course.
    if (HoldsCourse(workingDir) || remembered.empty() || !HoldsCourse(remembered))
        return workingDir;
    return remembered;
}

} // namespace qvl
