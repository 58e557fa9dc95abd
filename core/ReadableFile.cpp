/*
 * Reads a whole file after checking that it is a regular file, that its mode bits let the
 * effective user read it, and that it fits a size cap. Open checks the path, opens it without
 * blocking, checks the descriptor again and then restores blocking reads. ReadAll applies the cap
 * once more to the bytes that arrive. Failures leave as a ReadError, which carries the kind of
 * problem and the system's error number along with the text.
 */
#include "ReadableFile.h"

#include "FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>

namespace qvl {

namespace {

std::string ReasonOf(ReadProblem problem, int systemError, std::uint64_t cap)
{
    switch (problem) {
    case ReadProblem::Missing:
    case ReadProblem::System:
        return std::strerror(systemError);
    case ReadProblem::DanglingLink:
        return "It is a link to a file that is not there";
    case ReadProblem::NotRegularFile:
        return systemError == EISDIR ? std::strerror(EISDIR) : "It is not a regular file";
    case ReadProblem::TooLarge:
        // The shift gives whole MB, rounded down: a cap of 16777216 bytes reads as 16.
        return "It is larger than " + std::to_string(cap >> 20) + " MB, more than any file of its kind";
    }
    return {};
}

bool InGroup(gid_t gid)
{
    // Asked first because the list from getgroups need not contain the effective group.
    if (gid == ::getegid())
        return true;
    // A size of 0 only asks for the number of groups.
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    // A failed second call gives -1 and counts as not being a member.
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

} // namespace

// The base is built before the members, so the message has already used fullPath when it is moved
// from.
ReadError::ReadError(std::string fullPath, ReadProblem problem, int systemError, std::uint64_t cap)
    : Error("Cannot open file \"" + fullPath + "\". " + ReasonOf(problem, systemError, cap)),
      fullPath_(std::move(fullPath)), problem_(problem), systemError_(systemError), cap_(cap)
{
}

// Only one class of bits decides, as in the system's own check: mode 0044 refuses the owner
// although group and others may read. User 0 needs the bit in any one class. An access other than
// W_OK is taken as reading.
bool ModeAllows(const struct stat& st, int access)
{
    const mode_t user = access == W_OK ? S_IWUSR : S_IRUSR;
    const mode_t group = access == W_OK ? S_IWGRP : S_IRGRP;
    const mode_t other = access == W_OK ? S_IWOTH : S_IROTH;
    const uid_t uid = ::geteuid();
    if (uid == 0)
        return (st.st_mode & (user | group | other)) != 0;
    if (st.st_uid == uid)
        return (st.st_mode & user) != 0;
    return (st.st_mode & (InGroup(st.st_gid) ? group : other)) != 0;
}

ReadableFile ReadableFile::Open(const std::string& path, std::uint64_t sizeCap)
{
    const std::string fullPath = AbsolutePath(path);
    const auto fail = [&](ReadProblem problem, int error) {
        return ReadError(fullPath, problem, error, sizeCap);
    };
    // A name with a NUL byte names no file; the system would open a shorter name.
    if (path.find('\0') != std::string::npos)
        throw fail(ReadProblem::Missing, ENOENT);

    // Looked at before opening: opening a FIFO waits for a writer, and opening a device
    // may do something to it.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        // Saved at once, since the lstat below may overwrite errno.
        const int error = errno;
        struct stat link;
        // stat follows links and lstat does not, so a name only lstat finds is a link whose target
        // is missing.
        if (error == ENOENT && ::lstat(path.c_str(), &link) == 0)
            throw fail(ReadProblem::DanglingLink, ENOENT);
        throw fail(error == ENOENT ? ReadProblem::Missing : ReadProblem::System, error);
    }
    // Run on the path and again on the descriptor. The type is settled first, as the size is only
    // meaningful for a regular file; a size equal to the cap passes.
    const auto check = [&](const struct stat& s) {
        if (S_ISDIR(s.st_mode))
            throw fail(ReadProblem::NotRegularFile, EISDIR);
        if (!S_ISREG(s.st_mode))
            throw fail(ReadProblem::NotRegularFile, 0);
        if (!ModeAllows(s, R_OK))
            throw fail(ReadProblem::System, EACCES);
        if (static_cast<std::uint64_t>(s.st_size) > sizeCap)
            throw fail(ReadProblem::TooLarge, EFBIG);
    };
    check(st);

    // The entry may have been replaced since: never block in open, and look again at
    // what was opened.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid())
        throw fail(errno == ENOENT ? ReadProblem::Missing : ReadProblem::System, errno);
    if (::fstat(fd.Get(), &st) != 0)
        throw fail(ReadProblem::System, errno);
    check(st);
    // Non-blocking mode was wanted for open alone; the other flags are kept.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw fail(ReadProblem::System, errno);
    return ReadableFile(fullPath, std::move(fd), st, sizeCap);
}

// Reads on from the descriptor's position, so a second call gives nothing unless the file has
// grown.
std::string ReadableFile::ReadAll()
{
    std::string bytes;
    // The size is only a hint for the allocation; the loop goes on until read reports the end,
    // whatever the length is by then.
    if (stat_.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(stat_.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd_.Get(), buffer, sizeof buffer);
        if (got < 0) {
            // A signal interrupted the call before any byte arrived, so it is simply repeated.
            if (errno == EINTR)
                continue;
            throw ReadError(fullPath_, ReadProblem::System, errno, cap_);
        }
        if (got == 0)
            break;
        // The file may have grown since it was checked. Testing before the append keeps bytes from
        // ever exceeding the cap.
        if (bytes.size() + static_cast<std::size_t>(got) > cap_)
            throw ReadError(fullPath_, ReadProblem::TooLarge, EFBIG, cap_);
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

// The temporary ReadableFile lives until ReadAll has returned; errors from either step pass
// through to the caller.
std::string ReadFileBytes(const std::string& path, std::uint64_t sizeCap)
{
    return ReadableFile::Open(path, sizeCap).ReadAll();
}

} // namespace qvl
