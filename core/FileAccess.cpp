/*
 * Finds course files by names whose case may differ, and saves files so that a failure does not
 * cost the old contents. A save follows links to the real target, checks it and its folder, then
 * writes a temporary file there and renames it over the target. Where the folder takes no new
 * file, the target is overwritten in place after its old bytes are copied to the cache folder.
 * Failures in saving are thrown as Error, while the lookups answer with an empty or unchanged
 * result.
 */
#include "FileAccess.h"

#include "Error.h"
#include "FileDescriptor.h"
#include "ReadableFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvl {

namespace fs = std::filesystem;

namespace {

// Bytes outside A to Z pass unchanged, so the letters of a UTF-8 name beyond ASCII must match
// exactly.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool EntryExists(const std::string& path)
{
    // lstat does not follow links, so a link to nothing still counts as an entry and keeps its
    // exact name in ResolvePath.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string JoinPath(const std::string& dir, std::string_view name)
{
    // An empty dir means the current folder; adding a slash here would turn the name into a path
    // from the file system's root.
    if (dir.empty())
        return std::string(name);
    std::string joined;
    joined.reserve(dir.size() + 1 + name.size());
    joined.append(dir);
    if (dir.back() != '/')
        joined.push_back('/');
    joined.append(name);
    return joined;
}

// The lowest name in byte order (std::string compares bytes as unsigned) that matches.
std::optional<std::string> FindIgnoringCase(const std::string& dir, std::string_view name)
{
    std::error_code ec;
    fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec);
    std::optional<std::string> best;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string entry = it->path().filename().string();
        // Folders are listed in no fixed order, so the lowest name is kept: with "A.mp3" and
        // "a.mp3" present, "a.MP3" finds "A.mp3" each time.
        if (EqualsIgnoringAsciiCase(entry, name) && (!best || entry < *best))
            best = std::move(entry);
    }
    return best;
}

std::string SystemReason(int error) { return std::strerror(error); }

[[noreturn]] void ThrowCannotCreate(const std::string& fullPath, int error)
{
    throw Error("Cannot create file \"" + fullPath + "\". " + SystemReason(error));
}

bool WriteAll(int fd, std::string_view bytes)
{
    // write may take only part of the bytes, so the loop goes on with the rest, and a call
    // interrupted by a signal is repeated.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // Without this a write that takes nothing would loop forever; errno is set because the
        // callers build their message from it.
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Removes the temporary file unless the rename consumed it.
class TempFile {
public:
    TempFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    ~TempFile()
    {
        fd_.Close();
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    const std::string& Path() const { return path_; }
    FileDescriptor& Fd() { return fd_; }
    void Release() { path_.clear(); }

private:
    std::string path_;
    FileDescriptor fd_;
};

std::optional<TempFile> CreateTempBeside(const std::string& dir, const std::string& name, int& error)
{
    static std::atomic<unsigned> counter{0};
    // The process id and counter keep names apart between processes and threads. O_EXCL refuses a
    // name that exists, and the next attempt then uses a new number; any other error ends the
    // search.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string tempPath = JoinPath(dir, "." + name + "." + std::to_string(::getpid()) + "." +
                                                       std::to_string(counter++) + ".tmp");
        // 0666 so that a new file gets the permissions the umask allows, as a plain create would.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // TempFile can be neither copied nor moved, so it is built directly inside the optional.
        if (fd >= 0)
            return std::optional<TempFile>(std::in_place, tempPath, fd);
        if (errno != EEXIST) {
            error = errno;
            return std::nullopt;
        }
    }
    error = EEXIST;
    return std::nullopt;
}

void SyncFolder(const std::string& dir)
{
    // The rename is already done; a folder that cannot be synced (some file systems
    // refuse) does not undo it, so this is best effort.
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid())
        ::fsync(fd.Get());
}


// The end of path's chain of symbolic links (path itself when it is none).
std::string FollowLinks(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), buffer, sizeof buffer);
        // A full buffer may hold a shortened link text, so it is treated like a path that is no
        // link.
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer)
            return current;
        const std::string link(buffer, static_cast<std::size_t>(length));
        // A relative link counts from the folder of the link itself: "/a/b" pointing to "c" leads
        // to "/a/c".
        current = link.front() == '/' ? link : JoinPath(fs::path(current).parent_path().string(), link);
    }
    return current; // a loop: the write fails on it with the system's reason
}

bool WriteAllAt(int fd, std::string_view bytes)
{
    // The cut comes after the write: 4 new bytes over 10 old ones leave 6 behind until ftruncate
    // removes them.
    return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// For a file whose folder takes no new files: its old bytes are first kept in the
// cache's "kept" folder, so that a write that fails half-way loses nothing.
void WriteInPlace(const std::string& fullPath, const std::string& target, std::string_view bytes)
{
    const std::string keptDir = KeptCopyFolder();
    std::error_code ec;
    // With no place for the old bytes the target is not touched at all.
    if (keptDir.empty() || (fs::create_directories(keptDir, ec), ec))
        ThrowCannotCreate(fullPath, EACCES);
    static std::atomic<unsigned> counter{0};
    const std::string kept = JoinPath(keptDir, fs::path(target).filename().string() + "." +
                                                   std::to_string(::time(nullptr)) + "." +
                                                   std::to_string(::getpid()) + "." +
                                                   std::to_string(counter++));
    std::string old;
    try {
        old = ReadFileBytes(target, NoSizeCap);
        // The kept copy gets a fresh name, and only an existing target can lead to WriteInPlace,
        // so this call does not come back here.
        ReplaceFileAtomically(kept, old);
    } catch (const Error&) {
        ThrowCannotCreate(fullPath, EACCES);
    }
    // There is no O_TRUNC, so the old bytes stay until the new ones are written. O_NONBLOCK keeps
    // the open from waiting should the path have become a FIFO, and fstat then checks what was
    // really opened.
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st;
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0)
        ThrowCannotCreate(fullPath, errno);
    if (!S_ISREG(st.st_mode))
        ThrowCannotCreate(fullPath, EINVAL);
    if (!WriteAllAt(fd.Get(), bytes)) {
        // Saved first, because writing the old bytes back may change errno.
        const int error = errno;
        WriteAllAt(fd.Get(), old); // best effort; the kept copy stays either way
        throw Error(SystemReason(error) + ". The old file is kept as \"" + kept + "\"");
    }
    // Some file systems report a failed write only at close, so the kept copy is removed only
    // after that succeeds.
    if (fd.Close() != 0)
        throw Error(SystemReason(errno) + ". The old file is kept as \"" + kept + "\"");
    ::unlink(kept.c_str());
}

} // namespace

std::string ResolvePath(const std::string& root, std::string_view dataPath)
{
    std::string path(dataPath);
    std::replace(path.begin(), path.end(), '\\', '/');

    std::string_view rest = path;
    const bool absolute = !rest.empty() && rest.front() == '/';
    if (absolute)
        rest.remove_prefix(1);
    // An absolute data path ignores root.
    std::string resolved = absolute ? std::string(1, '/') : root;
    // Once a component is not found, nothing below it can exist, so the remaining ones are
    // appended as written without searching. With "/c/qvl1/a.mp3" on disk, root "/c" and
    // "QVL1\A.MP3" give that path, while "QVL9\A.MP3" gives "/c/QVL9/A.MP3".
    bool matching = true;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (component.empty())
            continue;
        std::string next = JoinPath(resolved, component);
        if (matching && !EntryExists(next)) {
            if (std::optional<std::string> found = FindIgnoringCase(resolved, component))
                next = JoinPath(resolved, *found);
            else
                matching = false;
        }
        resolved = std::move(next);
    }
    return resolved;
}

bool IsPlainFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> ListVoiceFiles(const std::string& dir)
{
    constexpr std::string_view extension = ".mp3";
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The length test comes first because the subtraction below would wrap around for a
        // shorter name.
        if (name.size() >= extension.size() &&
            EqualsIgnoringAsciiCase(std::string_view(name).substr(name.size() - extension.size()), extension) &&
            IsPlainFile(JoinPath(dir, name)))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

void ReplaceFileAtomically(const std::string& path, std::string_view bytes)
{
    const std::string fullPath = AbsolutePath(path);
    // A link stays a link: what it points to is what is replaced, in its own folder.
    const fs::path full(FollowLinks(fullPath));
    const std::string target = full.string();
    const std::string dir = full.parent_path().string();
    const std::string name = full.filename().string();

    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        ThrowCannotCreate(fullPath, EISDIR);
    // A FIFO or a device is never replaced by a save.
    if (exists && !S_ISREG(existing.st_mode))
        ThrowCannotCreate(fullPath, EPERM);
    // rename asks only for write permission on the folder, so without this test a read-only file
    // would be replaced.
    if (exists && !ModeAllows(existing, W_OK))
        ThrowCannotCreate(fullPath, EACCES);
    struct stat folder;
    if (::stat(dir.c_str(), &folder) != 0)
        ThrowCannotCreate(fullPath, errno);
    if (!S_ISDIR(folder.st_mode))
        ThrowCannotCreate(fullPath, ENOTDIR);

    // This value stands when the folder is not writable and no temporary file is tried; it then
    // leads to the write in place below.
    int error = EACCES;
    std::optional<TempFile> temp =
        ModeAllows(folder, W_OK) ? CreateTempBeside(dir, name, error) : std::nullopt;
    if (!temp) {
        // No temporary beside it: a writable file is still written, in place.
        if (exists && (error == EACCES || error == EPERM || error == EROFS))
            return WriteInPlace(fullPath, target, bytes);
        ThrowCannotCreate(fullPath, error);
    }
    // Done before the rename, so the new contents do not appear under the target's name with other
    // permissions. The mask drops the file type bits.
    if (exists && ::fchmod(temp->Fd().Get(), existing.st_mode & 07777) != 0)
        ThrowCannotCreate(fullPath, errno);
    // The bytes must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file. A throw here lets TempFile remove the temporary.
    if (!WriteAll(temp->Fd().Get(), bytes) || ::fsync(temp->Fd().Get()) != 0 || temp->Fd().Close() != 0)
        throw Error(SystemReason(errno));
    if (::rename(temp->Path().c_str(), target.c_str()) != 0)
        ThrowCannotCreate(fullPath, errno);
    // Only now does the temporary name no longer exist; after a failed rename the destructor still
    // has to delete it.
    temp->Release();
    SyncFolder(dir);
}

std::string ProgramCacheFolder()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string base;
    // A relative value is ignored as if unset, and the same holds for HOME.
    if (cache && cache[0] == '/')
        base = cache;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.cache";
    else
        return {};
    return base + "/PrjQVL";
}

std::string WriteTargetOutside(const std::string& root, const std::string& path)
{
    std::error_code ec;
    const fs::path realRoot = fs::weakly_canonical(AbsolutePath(root), ec);
    if (ec)
        return {};
    // FollowLinks goes first because a final link to a file that does not exist yet would
    // otherwise not be followed. weakly_canonical then resolves the part of the path that exists.
    const fs::path target = fs::weakly_canonical(FollowLinks(AbsolutePath(path)), ec);
    if (ec)
        return {};
    const fs::path inside = target.lexically_relative(realRoot);
    // With root "/c", "/c/a" becomes "a" and is inside; "/d/a" becomes "../d/a" and is returned as
    // outside.
    if (!inside.empty() && *inside.begin() != "..")
        return {};
    return target.string();
}

std::string KeptCopyFolder()
{
    const std::string folder = ProgramCacheFolder();
    return folder.empty() ? folder : folder + "/kept";
}

std::string AbsolutePath(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    // Normalizing works on the text alone: "/c/x/../a" becomes "/c/a" even when x is a link. If no
    // absolute form can be had, path itself is normalized.
    return (ec ? fs::path(path) : absolute).lexically_normal().string();
}

} // namespace qvl
