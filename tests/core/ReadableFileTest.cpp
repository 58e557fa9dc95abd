/*
 * Checks how a file is opened and read whole, and which error comes out when it cannot be. Each
 * test fills its own TempDir, then compares the bytes read or catches ReadError and compares its
 * fields. ReadFileBytes does the work in one call, while ReadableFile splits it into Open, which
 * takes the size cap, and ReadAll.
 */
#include "ReadableFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace qvl {
namespace {

TEST(ReadFileBytes, ReadsEveryByteAndNamesTheFullPathOnFailure)
{
    TempDir dir;
    std::string bytes;
    // Seven shares no factor with 256, so the bytes run through all 256 values before they repeat,
    // NUL and line ends among them.
    for (int i = 0; i < 200000; ++i)
        bytes.push_back(static_cast<char>(i * 7));
    EXPECT_EQ(ReadFileBytes(dir.Write("big.bin", bytes), NoSizeCap), bytes);

    try {
        ReadFileBytes(dir.File("missing.txt"), NoSizeCap);
        ADD_FAILURE() << "no error";
    } catch (const ReadError& e) {
        EXPECT_EQ(e.Problem(), ReadProblem::Missing);
        EXPECT_EQ(e.Text(),
                  "Cannot open file \"" + dir.File("missing.txt") + "\". No such file or directory");
    }
}

// Whatever stands at the path, the open returns at once: with a regular file it may read,
// or with the reason it may not.
TEST(ReadableFile, OpensOnlyARegularReadableFileWithinItsCapAndNeverBlocks)
{
    TempDir dir;
    dir.Write("text.txt", "12345");
    dir.Write("folder/inside.txt", "x");
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a blocking
    // open would hang the test.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
    // The link leads to a device that never reaches end of file, so it has to be refused before
    // ReadAll.
    ASSERT_EQ(::symlink("/dev/zero", dir.File("zero").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere.txt", dir.File("dangling").c_str()), 0);
    ASSERT_EQ(::symlink("text.txt", dir.File("link.txt").c_str()), 0);
    const std::string writeOnly = dir.Write("write-only.txt", "secret");
    ASSERT_EQ(::chmod(writeOnly.c_str(), 0200), 0);

    struct Case {
        const char* Name;
        // In bytes and inclusive: the five bytes of text.txt open under 5 and are refused under 4.
        std::uint64_t Cap;
        bool Opens;
        ReadProblem Problem;
        int SystemError;
        const char* Reason;
    } const cases[] = {
        {"text.txt", 5, true, {}, 0, ""},
        {"link.txt", 5, true, {}, 0, ""},
        {"text.txt", 4, false, ReadProblem::TooLarge, EFBIG,
         "It is larger than 0 MB, more than any file of its kind"},
        {"missing.txt", NoSizeCap, false, ReadProblem::Missing, ENOENT, "No such file or directory"},
        {"dangling", NoSizeCap, false, ReadProblem::DanglingLink, ENOENT,
         "It is a link to a file that is not there"},
        {"folder", NoSizeCap, false, ReadProblem::NotRegularFile, EISDIR, "Is a directory"},
        {"fifo", NoSizeCap, false, ReadProblem::NotRegularFile, 0, "It is not a regular file"},
        {"zero", NoSizeCap, false, ReadProblem::NotRegularFile, 0, "It is not a regular file"},
        // Decided from the mode bits, so root is refused as a user is.
        {"write-only.txt", NoSizeCap, false, ReadProblem::System, EACCES, "Permission denied"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(c.Name);
        try {
            ReadableFile file = ReadableFile::Open(path, c.Cap);
            EXPECT_TRUE(c.Opens) << c.Name;
            EXPECT_EQ(file.ReadAll(), "12345") << c.Name;
        } catch (const ReadError& e) {
            EXPECT_FALSE(c.Opens) << c.Name << ": " << e.Text();
            EXPECT_EQ(e.Problem(), c.Problem) << c.Name;
            EXPECT_EQ(e.SystemError(), c.SystemError) << c.Name;
            EXPECT_EQ(e.FullPath(), path) << c.Name;
            EXPECT_EQ(e.Text(), "Cannot open file \"" + path + "\". " + c.Reason) << c.Name;
        }
    }
}

TEST(ReadableFile, ANameWithANulByteNamesNoFileNotTheShorterOne)
{
    TempDir dir;
    dir.Write("a", "the wrong file");
    try {
        // The explicit length 7 keeps the NUL and what follows it; built from the literal alone,
        // the string would end at "a", which exists.
        ReadFileBytes(dir.File(std::string("a\0b.txt", 7)), NoSizeCap);
        ADD_FAILURE() << "the shorter name was read";
    } catch (const ReadError& e) {
        EXPECT_EQ(e.Problem(), ReadProblem::Missing);
    }
}

} // namespace
} // namespace qvl
