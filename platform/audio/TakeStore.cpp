/*
 * Keeps takes as files and lists the sentence's folder anew for each request, with no index in
 * memory. Saving writes the new file before it removes old ones, so a failed write costs no
 * earlier take.
 */
#include "TakeStore.h"

#include "Error.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace qvl {

namespace {

// The error_code forms turn a missing folder into an empty list instead of an exception.
std::vector<std::string> TakeNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".flac" && it->is_regular_file(ec)) {
            names.push_back(it->path().filename().string());
        }
    }
    return names;
}

} // namespace

TakeStore::TakeStore(std::string folder, int keep) : folder_(std::move(folder)), keep_(1) {
    SetKeep(keep);
}

std::string TakeStore::Save(const TakePlace& place, const TakeSound& take, int64_t unixMs) const {
    const std::string folder = SentenceTakesFolder(folder_, place);
    const std::string path = folder + "/" + TakeFileName(unixMs);
    std::error_code ec;
    // An empty takes folder skips the creation and leaves ec clear, which is why the message below
    // has a text of its own for that case.
    if (folder_.empty() || (fs::create_directories(folder, ec), ec)) {
        throw Error("Cannot create file \"" + path + "\". " +
                    (ec ? ec.message() : std::string("No such file or directory")));
    }
    WriteTake(path, take);
    for (const std::string& old : TakesBeyond(TakeNames(folder), keep_)) {
        // A failed removal is ignored: the new take is already written, and the next save tries
        // again.
        fs::remove(folder + "/" + old, ec);
    }
    return path;
}

std::vector<std::string> TakeStore::Takes(const TakePlace& place) const {
    const std::string folder = SentenceTakesFolder(folder_, place);
    std::vector<std::string> paths;
    for (const std::string& name : TakesBeyond(TakeNames(folder), 0)) {
        paths.push_back(folder + "/" + name);
    }
    return paths;
}

bool TakeStore::RemoveLesson(const TakePlace& place) const {
    std::error_code ec;
    // Removing a folder that does not exist is no error, so a lesson without takes gives true.
    fs::remove_all(LessonTakesFolder(folder_, place), ec);
    return !ec;
}

} // namespace qvl
