/*
 * Builds the folder and file names under which takes are stored, and picks the older ones out of a
 * list of names. The paths nest: SentenceTakesFolder extends LessonTakesFolder, which puts
 * CourseTakesName below the takes folder. Nothing here creates or deletes a file.
 */
#include "TakePlace.h"

#include "FileAccess.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace qvl {

// A variable counts only when it holds an absolute path; a relative one is passed over like an
// unset one.
std::string DefaultTakesFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') {
        return std::string(data) + "/PrjQVL/takes";
    }
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        return std::string(home) + "/.local/share/PrjQVL/takes";
    }
    return {};
}

std::string CourseTakesName(const std::string& courseFolder) {
    std::string full = AbsolutePath(courseFolder);
    // Trailing slashes go before hashing, so "/a/b/" and "/a/b" name the same folder. The root
    // keeps its one slash.
    while (full.size() > 1 && full.back() == '/') {
        full.pop_back();
    }
    std::string name = std::filesystem::path(full).filename().string();
    for (char& c : name) {
        if (c == '/' || static_cast<unsigned char>(c) < 0x20) {
            c = '_';
        }
    }
    // The root has no file name, so it lands here too.
    if (name.empty() || name == "." || name == "..") {
        name = "course";
    }
    // FNV-1a: stable across runs and builds, unlike std::hash.
    uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char c : full) {
        hash = (hash ^ c) * 1099511628211ULL;
    }
    char suffix[20];
    // Folds the upper half of the hash into the lower and prints it as eight hex digits.
    std::snprintf(suffix, sizeof suffix, "-%08x", static_cast<unsigned>(hash ^ (hash >> 32)));
    return name + suffix;
}

std::string LessonTakesFolder(const std::string& takesFolder, const TakePlace& place) {
    char lesson[32];
    std::snprintf(lesson, sizeof lesson, "book%d-lesson%03d", place.Book, place.Lesson);
    return takesFolder + "/" + CourseTakesName(place.CourseFolder) + "/" + lesson;
}

std::string SentenceTakesFolder(const std::string& takesFolder, const TakePlace& place) {
    char sentence[48];
    // Zero padding makes a lesson's folders sort by sentence start.
    std::snprintf(sentence, sizeof sentence, "sentence-%09d-%09d",
                  static_cast<int>(place.SentenceStartMs), static_cast<int>(place.SentenceEndMs));
    return LessonTakesFolder(takesFolder, place) + "/" + sentence;
}

std::string TakeFileName(int64_t unixMs) {
    const auto seconds = static_cast<std::time_t>(unixMs / 1000);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char name[48];
    // Fixed-width fields, largest unit first, make text order time order: 1500 gives
    // "19700101-000001-500.flac".
    std::snprintf(name, sizeof name, "%04d%02d%02d-%02d%02d%02d-%03d.flac", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(unixMs % 1000));
    return name;
}

// Relies on names that sort by time, as TakeFileName makes them. Five names with keep 2 return the
// first three; a negative keep counts as 0 and returns them all.
std::vector<std::string> TakesBeyond(std::vector<std::string> names, int keep) {
    std::sort(names.begin(), names.end());
    const std::size_t kept = static_cast<std::size_t>(std::max(keep, 0));
    if (names.size() <= kept) {
        return {};
    }
    names.resize(names.size() - kept);
    return names;
}

} // namespace qvl
