/*
 * Makes a uniquely named directory for a test, writes and reads files in it, and removes it on
 * destruction. Failures to create, write or read throw, so a test stops at once instead of going
 * on with missing data.
 */
#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <stdlib.h>

namespace qvl {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "qvl-core-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer with a closing zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    // Canonical, so it compares equal to what the working directory reads back as.
    path_ = fs::canonical(buffer.data()).string();
}

TempDir::~TempDir()
{
    // Filesystem errors land in ec, because an exception leaving a destructor would end the test
    // program. Permissions are restored before the iterator moves on, so a locked folder can be
    // entered on the next step.
    std::error_code ec;
    // Tests take write permission away; give it back so everything can be removed.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const
{
    const fs::path path = fs::path(path_) / name;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    return path.string();
}

std::string TempDir::Read(std::string_view name) const
{
    std::ifstream in(fs::path(path_) / name, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + std::string(name));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace qvl
