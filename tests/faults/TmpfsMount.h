#pragma once
#include <string>

namespace qvl {

// A small tmpfs mounted on a folder for as long as the object lives: a disk that a test
// can fill. Mounting needs root; Error() says why there is no mount.
class TmpfsMount {
public:
    TmpfsMount(const std::string& folder, const std::string& size);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Error() const { return error_; }

    // Writes a file of zeros until the disk has no byte left.
    void Fill(const std::string& fillerName) const;

private:
    std::string folder_;
    bool mounted_ = false;
    std::string error_;
};

} // namespace qvl
