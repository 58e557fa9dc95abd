#include "FileAccess.h"

#include "Error.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvl {

namespace fs = std::filesystem;

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool EntryExists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string JoinPath(const std::string& dir, std::string_view name)
{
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

// Decided from the mode bits rather than access(): root passes access() for any file,
// and a read-only file must refuse to be replaced for every user alike.
bool ModeAllowsWrite(const struct stat& st)
{
    const uid_t uid = ::geteuid();
    if (uid == 0)
        return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    if (st.st_uid == uid)
        return (st.st_mode & S_IWUSR) != 0;
    bool inGroup = st.st_gid == ::getegid();
    if (!inGroup) {
        const int count = ::getgroups(0, nullptr);
        if (count > 0) {
            std::vector<gid_t> groups(static_cast<std::size_t>(count));
            const int got = ::getgroups(count, groups.data());
            inGroup = got > 0 && std::find(groups.begin(), groups.begin() + got, st.st_gid) != groups.begin() + got;
        }
    }
    return (st.st_mode & (inGroup ? S_IWGRP : S_IWOTH)) != 0;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Close()
    {
        int result = 0;
        if (fd_ >= 0)
            result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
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
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string tempPath = JoinPath(dir, "." + name + "." + std::to_string(::getpid()) + "." +
                                                       std::to_string(counter++) + ".tmp");
        // 0666 so that a new file gets the permissions the umask allows, as a plain create would.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

} // namespace

std::string ResolvePath(const std::string& root, std::string_view dataPath)
{
    std::string path(dataPath);
    std::replace(path.begin(), path.end(), '\\', '/');

    std::string_view rest = path;
    const bool absolute = !rest.empty() && rest.front() == '/';
    if (absolute)
        rest.remove_prefix(1);
    std::string resolved = absolute ? std::string(1, '/') : root;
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
        if (name.size() >= extension.size() &&
            EqualsIgnoringAsciiCase(std::string_view(name).substr(name.size() - extension.size()), extension) &&
            IsPlainFile(JoinPath(dir, name)))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFileBytes(const std::string& path)
{
    const auto fail = [&path](int error) -> Error {
        return Error("Cannot open file \"" + AbsolutePath(path) + "\". " + SystemReason(error));
    };
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid())
        throw fail(errno);
    std::string bytes;
    struct stat st;
    if (::fstat(fd.Get(), &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw fail(errno);
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

void ReplaceFileAtomically(const std::string& path, std::string_view bytes)
{
    const std::string fullPath = AbsolutePath(path);
    const fs::path full(fullPath);
    const std::string dir = full.parent_path().string();
    const std::string name = full.filename().string();

    struct stat target;
    const bool exists = ::stat(fullPath.c_str(), &target) == 0;
    if (exists && !ModeAllowsWrite(target))
        ThrowCannotCreate(fullPath, EACCES);
    struct stat folder;
    if (::stat(dir.c_str(), &folder) != 0)
        ThrowCannotCreate(fullPath, errno);
    if (!S_ISDIR(folder.st_mode))
        ThrowCannotCreate(fullPath, ENOTDIR);
    if (!ModeAllowsWrite(folder))
        ThrowCannotCreate(fullPath, EACCES);

    int error = 0;
    std::optional<TempFile> temp = CreateTempBeside(dir, name, error);
    if (!temp)
        ThrowCannotCreate(fullPath, error);
    if (exists && ::fchmod(temp->Fd().Get(), target.st_mode & 07777) != 0)
        ThrowCannotCreate(fullPath, errno);
    if (!WriteAll(temp->Fd().Get(), bytes) || ::fsync(temp->Fd().Get()) != 0 || temp->Fd().Close() != 0)
        throw Error(SystemReason(errno));
    if (::rename(temp->Path().c_str(), fullPath.c_str()) != 0)
        ThrowCannotCreate(fullPath, errno);
    temp->Release();
    SyncFolder(dir);
}

std::string AbsolutePath(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return (ec ? fs::path(path) : absolute).lexically_normal().string();
}

} // namespace qvl
