#include "TmpfsMount.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace qvl {

TmpfsMount::TmpfsMount(const std::string& folder, const std::string& size) : folder_(folder)
{
    if (::geteuid() != 0) {
        error_ = "mounting a tmpfs needs root";
        return;
    }
    const std::string options = "size=" + size + ",mode=0755";
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        error_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

TmpfsMount::~TmpfsMount()
{
    // Lazily, so that a file the program still holds open cannot keep the mount.
    if (mounted_)
        ::umount2(folder_.c_str(), MNT_DETACH);
}

void TmpfsMount::Fill(const std::string& fillerName) const
{
    const std::string path = folder_ + "/" + fillerName;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    const std::vector<char> zeros(4096, 0);
    // tmpfs counts whole pages: once a page cannot be had, not one more byte fits.
    while (::write(fd, zeros.data(), zeros.size()) > 0) {
    }
    const int error = errno;
    ::close(fd);
    if (error != ENOSPC)
        throw std::runtime_error("cannot fill " + path + ": " + std::strerror(error));
}

} // namespace qvl
