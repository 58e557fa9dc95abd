/*
 * Exercises the file functions on real temporary folders: finding course files whatever their
 * letter case, listing voice files, following links, and replacing a file so that it ends up
 * either old or new as a whole. The replacement tests check the contents, the error text and the
 * names left in the folder, because a leftover temporary file would otherwise go unnoticed.
 * Several tests change process-wide settings such as the working directory, umask, environment or
 * file size limit. Where later code depends on the old value, it is put back before the checks go
 * on.
 */
#include "FileAccess.h"

#include "Error.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvl {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> NamesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no particular order, so they are sorted before being
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // The mask drops the file type bits and keeps the permissions together with the set-id and
    // sticky bits.
    return st.st_mode & 07777;
}

// Returns the message of a failed replacement, or an empty string when it succeeded. Exceptions of
// other types pass through and fail the test.
std::string ErrorOf(const std::string& path, std::string_view bytes)
{
    try {
        ReplaceFileAtomically(path, bytes);
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

TEST(ResolvePath, FindsEachComponentExactlyElseIgnoringAsciiCase)
{
    TempDir dir;
    dir.Write("qvl2/english/07.txt", "exact");
    dir.Write("QVL3/English/01.TXT", "upper");
    // These three names differ only in letter case, so the test needs a file system that tells
    // them apart.
    dir.Write("qvl4/chinese/B.txt", "B");
    dir.Write("qvl4/chinese/b.TXT", "b");
    dir.Write("qvl4/chinese/b.txt", "exact b");
    dir.Write("mixed/X.mp3", "X");
    dir.Write("mixed/x.MP3", "x");

    // An exact name beats the others, so b.txt wins although B.txt comes first in byte order.
    // Asking for B.TXT matches none exactly, and then B.txt wins, since capitals sort before small
    // letters. Backslashes and slashes both separate components, and the result uses slashes.
    struct Case {
        const char* DataPath;
        const char* Expected;
    } const cases[] = {
        {"qvl2\\english\\07.txt", "qvl2/english/07.txt"},
        {"QVL2\\ENGLISH\\07.TXT", "qvl2/english/07.txt"},
        {"qvl3\\english\\01.txt", "QVL3/English/01.TXT"},
        {"qvl4\\chinese\\b.txt", "qvl4/chinese/b.txt"},
        // Several names match: the first in byte order wins.
        {"qvl4\\chinese\\B.TXT", "qvl4/chinese/B.txt"},
        {"mixed/X.Mp3", "mixed/X.mp3"},
        // From the first component that matches nothing on, the rest stays as written.
        {"qvl2\\English\\99.TXT", "qvl2/english/99.TXT"},
        {"Qvl9\\English\\07.txt", "Qvl9/English/07.txt"},
        {"qvl2/english/07.txt", "qvl2/english/07.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(dir.Path(), c.DataPath), dir.Path() + "/" + c.Expected) << c.DataPath;
    EXPECT_EQ(dir.Read("QVL3/English/01.TXT"), "upper");
}

TEST(ResolvePath, WorksRelativeToTheWorkingDirectory)
{
    TempDir dir;
    dir.Write("Prjqvl.INI", "x");
    const std::string saved = fs::current_path().string();
    fs::current_path(dir.Path());
    const std::string resolved = ResolvePath(".", "prjqvl.ini");
    // The working directory belongs to the whole process, so it is put back right after the call.
    fs::current_path(saved);
    // The folder is kept as it was given; the result is not turned into an absolute path.
    EXPECT_EQ(resolved, "./Prjqvl.INI");
}

TEST(IsPlainFile, AcceptsFilesAndLinksToThemOnly)
{
    TempDir dir;
    const std::string file = dir.Write("a.mp3", "a");
    fs::create_directory(dir.File("folder.mp3"));
    fs::create_symlink(file, dir.File("link.mp3"));
    // The target is never created, so this link has nothing to lead to and must be refused.
    fs::create_symlink(dir.File("gone"), dir.File("dangling.mp3"));
    EXPECT_TRUE(IsPlainFile(file));
    EXPECT_TRUE(IsPlainFile(dir.File("link.mp3")));
    EXPECT_FALSE(IsPlainFile(dir.File("folder.mp3")));
    EXPECT_FALSE(IsPlainFile(dir.File("dangling.mp3")));
    EXPECT_FALSE(IsPlainFile(dir.File("missing.mp3")));
}

// A write lands where the links lead: out of the course through a link at the end, on the
// way, relative or dangling; inside, links or not, it stays unremarked.
TEST(WriteTargetOutside, NamesWhereAWriteThroughLinksLandsWhenItLeavesTheFolder)
{
    TempDir dir;
    const std::string course = dir.File("course");
    const std::string away = dir.File("away");
    dir.Write("course/qvl2/english/01.txt", "x");
    dir.Write("course/shared/01.txt", "x");
    dir.Write("away/01.txt", "x");
    dir.Write("away/english/02.txt", "x");
    // A relative link starts from the folder it lies in: two steps up from course/qvl2/english is
    // course, so this one stays inside.
    ASSERT_EQ(::symlink("../../shared/01.txt", (course + "/qvl2/english/inside.txt").c_str()), 0);
    ASSERT_EQ(::symlink((away + "/01.txt").c_str(), (course + "/qvl2/english/absolute.txt").c_str()), 0);
    // One more step up leaves the course and reaches its neighbour, the away folder.
    ASSERT_EQ(::symlink("../../../away/01.txt", (course + "/qvl2/english/relative.txt").c_str()), 0);
    ASSERT_EQ(::symlink((away + "/gone.txt").c_str(), (course + "/qvl2/english/dangling.txt").c_str()), 0);
    // Here a folder on the way is the link, so even an ordinary file name below it leads outside.
    ASSERT_EQ(::symlink((away + "/english").c_str(), (course + "/qvl3").c_str()), 0);
    // The expected paths are resolved too, since the temporary folder may itself be reached
    // through a link.
    const std::string realAway = std::filesystem::canonical(away).string();
    // An empty Outside means that the write stays within the course.
    const struct {
        const char* Path;
        std::string Outside;
    } cases[] = {
        {"qvl2/english/01.txt", ""},
        {"qvl2/english/new.txt", ""},
        {"qvl2/english/inside.txt", ""},
        {"qvl2/english/absolute.txt", realAway + "/01.txt"},
        {"qvl2/english/relative.txt", realAway + "/01.txt"},
        {"qvl2/english/dangling.txt", realAway + "/gone.txt"},
        {"qvl3/02.txt", realAway + "/english/02.txt"},
        {"qvl3/new.txt", realAway + "/english/new.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(WriteTargetOutside(course, course + "/" + c.Path), c.Outside);
    }
}

TEST(ListVoiceFiles, ListsMp3FilesInAnyCaseInByteOrder)
{
    TempDir dir;
    // The name "mp3" has no extension and "x.mp3.bak" has a different one, so both are left out.
    for (const char* name : {"b.mp3", "A.MP3", "c.Mp3", ".hidden.mp3", "notes.txt", "mp3", "x.mp3.bak", "_z.mp3"})
        dir.Write(name, "data");
    fs::create_directory(dir.File("folder.mp3"));
    fs::create_symlink(dir.File("b.mp3"), dir.File("link.mp3"));
    fs::create_symlink(dir.File("gone.mp3"), dir.File("dangling.mp3"));

    // In byte order the dot comes before capitals, then the underscore, then small letters. A link
    // to a file is listed, but a folder or a dangling link is not.
    const std::vector<std::string> expected = {".hidden.mp3", "A.MP3", "_z.mp3", "b.mp3", "c.Mp3", "link.mp3"};
    EXPECT_EQ(ListVoiceFiles(dir.Path()), expected);
}

TEST(ListVoiceFiles, MissingFolderListsNothing)
{
    TempDir dir;
    // A folder that does not exist is treated like an empty one and raises no error.
    EXPECT_TRUE(ListVoiceFiles(dir.File("missing")).empty());
}

TEST(ReplaceFileAtomically, CreatesOrReplacesTheFileAndLeavesNothingElse)
{
    TempDir dir;
    const std::string path = dir.File("prjqvl.ini");
    ReplaceFileAtomically(path, "first\r\n");
    EXPECT_EQ(dir.Read("prjqvl.ini"), "first\r\n");

    // Empty contents give an empty file; they do not remove it.
    ReplaceFileAtomically(path, "");
    EXPECT_EQ(dir.Read("prjqvl.ini"), "");
    // The length is given because a plain C string would end at the zero byte.
    ReplaceFileAtomically(path, std::string("a\0b", 3));
    EXPECT_EQ(dir.Read("prjqvl.ini"), std::string("a\0b", 3));
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"prjqvl.ini"});
}

TEST(ReplaceFileAtomically, NewFileFollowsTheUmaskAndExistingFileKeepsItsMode)
{
    TempDir dir;
    // A fixed mask makes the result predictable: 0666 without the bits of 022 is 0644.
    const mode_t oldMask = ::umask(022);
    ReplaceFileAtomically(dir.File("new.ini"), "x");
    ::umask(oldMask);
    EXPECT_EQ(ModeOf(dir.File("new.ini")), 0644u);

    const std::string kept = dir.Write("kept.ini", "old");
    // This mode differs from the 0644 above, so a replacement that took a new file's mode would be
    // noticed.
    ASSERT_EQ(::chmod(kept.c_str(), 0640), 0);
    ReplaceFileAtomically(kept, "new");
    EXPECT_EQ(dir.Read("kept.ini"), "new");
    EXPECT_EQ(ModeOf(kept), 0640u);
}

TEST(ReplaceFileAtomically, RefusesAReadOnlyFileAndKeepsIt)
{
    TempDir dir;
    const std::string path = dir.Write("prjqvl.ini", "old contents");
    // Renaming a new file over an old one needs write permission on the folder only, so the file's
    // own read-only mode has to be respected separately.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

    EXPECT_EQ(ErrorOf(path, "new"), "Cannot create file \"" + path + "\". Permission denied");
    EXPECT_EQ(dir.Read("prjqvl.ini"), "old contents");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"prjqvl.ini"});

    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // The same call succeeds once the mode allows it, so the mode alone caused the refusal.
    ReplaceFileAtomically(path, "new");
    EXPECT_EQ(dir.Read("prjqvl.ini"), "new");
}

TEST(ReplaceFileAtomically, RefusesAReadOnlyFolder)
{
    TempDir dir;
    fs::create_directory(dir.File("locked"));
    const std::string path = dir.File("locked/prjqvl.ini");
    // The file does not exist yet, so the folder's mode decides whether it can be made.
    ASSERT_EQ(::chmod(dir.File("locked").c_str(), 0555), 0);

    EXPECT_EQ(ErrorOf(path, "new"), "Cannot create file \"" + path + "\". Permission denied");
    EXPECT_TRUE(NamesIn(dir.File("locked")).empty());
}

TEST(ReplaceFileAtomically, RefusesAMissingFolder)
{
    TempDir dir;
    const std::string path = dir.File("missing/prjqvl.ini");
    EXPECT_EQ(ErrorOf(path, "new"), "Cannot create file \"" + path + "\". No such file or directory");
    // The missing folder must not be created as a side effect.
    EXPECT_FALSE(fs::exists(dir.File("missing")));
}

TEST(ReplaceFileAtomically, MessageNamesTheFullPath)
{
    TempDir dir;
    const std::string saved = fs::current_path().string();
    fs::current_path(dir.Path());
    // The path is relative and takes a detour, but the message has to show the tidy absolute form.
    const std::string message = ErrorOf("./missing/../missing/x.ini", "new");
    fs::current_path(saved);
    EXPECT_EQ(message, "Cannot create file \"" + dir.File("missing/x.ini") + "\". No such file or directory");
}

// A file size limit makes write() fail part-way, as a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Going over the limit raises SIGXFSZ, which ends the process by default. It is ignored
        // before the limit is lowered, so that write() returns an error instead.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the
        // limit again without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        // The handler goes back last, after the limit has been lifted, so the default action
        // cannot strike in between.
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

TEST(ReplaceFileAtomically, WriteErrorKeepsTheOldFileWholeAndRemovesTheTemporary)
{
    TempDir dir;
    const std::string path = dir.Write("prjqvl.ini", "old contents\r\n");
    std::string message;
    {
        // The limit holds for the whole process, so the block ends it before the files are
        // checked. 100000 bytes cannot fit into 16, so the write is sure to fail.
        FileSizeLimit limit(16);
        message = ErrorOf(path, std::string(100000, 'n'));
    }
    // A failure while writing gives the bare system message, without the path that the errors on
    // creating a file carry.
    EXPECT_EQ(message, "File too large");
    EXPECT_EQ(dir.Read("prjqvl.ini"), "old contents\r\n");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"prjqvl.ini"});
}

TEST(AbsolutePath, AnchorsRelativePathsAtTheWorkingDirectory)
{
    TempDir dir;
    const std::string saved = fs::current_path().string();
    fs::current_path(dir.Path());
    // The folder "a" does not exist, so the ".." is resolved from the text of the path alone.
    const std::string relative = AbsolutePath("./a/../b.ini");
    fs::current_path(saved);
    EXPECT_EQ(relative, dir.File("b.ini"));
    EXPECT_EQ(AbsolutePath(dir.File("x.ini")), dir.File("x.ini"));
}

// A link stays a link: the file it points to is replaced, in that file's own folder.
TEST(ReplaceFileAtomically, WritesThroughLinksToTheirTarget)
{
    TempDir dir;
    dir.Write("shared/real.ini", "old");
    fs::create_directories(dir.File("course"));
    ASSERT_EQ(::symlink("../shared/real.ini", dir.File("course/hop.ini").c_str()), 0);
    // This makes a chain of two links: prjqvl.ini leads to hop.ini, and that leads to the real
    // file in the other folder.
    ASSERT_EQ(::symlink("hop.ini", dir.File("course/prjqvl.ini").c_str()), 0);
    ReplaceFileAtomically(dir.File("course/prjqvl.ini"), "new");
    EXPECT_TRUE(fs::is_symlink(dir.File("course/prjqvl.ini")));
    EXPECT_TRUE(fs::is_symlink(dir.File("course/hop.ini")));
    EXPECT_EQ(dir.Read("shared/real.ini"), "new");
    EXPECT_EQ(NamesIn(dir.File("course")), (std::vector<std::string>{"hop.ini", "prjqvl.ini"}));
    // The folder of the real file is checked too, since that is where the replacement happens.
    EXPECT_EQ(NamesIn(dir.File("shared")), std::vector<std::string>{"real.ini"});
}

// A folder that takes no new file (decided from its mode bits, so root sees it too):
// a writable file in it is written in place, its old bytes kept meanwhile in the cache.
TEST(ReplaceFileAtomically, AWritableFileInAClosedFolderIsWrittenInPlace)
{
    TempDir dir;
    TempDir cache;
    // The cache is moved into a temporary folder first, so the kept copy does not land in the
    // user's own cache.
    ASSERT_EQ(::setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1), 0);
    // The old text is longer than the new one, so a write in place that failed to shorten the file
    // would leave a visible tail.
    const std::string path = dir.Write("closed/prjqvl.ini", "old bytes, longer than the new");
    ASSERT_EQ(::chmod(dir.File("closed").c_str(), 0555), 0);
    EXPECT_EQ(KeptCopyFolder(), cache.Path() + "/PrjQVL/kept");

    ReplaceFileAtomically(path, "new");
    EXPECT_EQ(dir.Read("closed/prjqvl.ini"), "new");
    // A new file cannot be made there, and nothing was left there.
    EXPECT_EQ(ErrorOf(dir.File("closed/other.txt"), "x"),
              "Cannot create file \"" + dir.File("closed/other.txt") + "\". Permission denied");
    EXPECT_EQ(NamesIn(dir.File("closed")), std::vector<std::string>{"prjqvl.ini"});
    // The kept copy is gone once the write succeeded.
    EXPECT_TRUE(NamesIn(KeptCopyFolder()).empty());
    // Deleting a file needs write permission on its folder, so the mode is opened again to let the
    // temporary folder be cleared.
    ASSERT_EQ(::chmod(dir.File("closed").c_str(), 0755), 0);
}

} // namespace
} // namespace qvl
