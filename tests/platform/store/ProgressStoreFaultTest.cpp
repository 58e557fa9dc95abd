/*
 * Puts a ProgressStore through faults made from outside it and checks the StoreProblem it reports,
 * along with what can still be read or written. The faults come from raw SQLite connections, plain
 * file writes, permissions and mounts, each inside its own TempDir. Where stored data matters, a
 * store writes it before the fault sets in, and the later results are compared with it.
 */
#include "ProgressStore.h"

#include "TempDir.h"
#include "TmpfsMount.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace qvl {
namespace {

const LessonPlace Lesson{"/courses/quorvel", 2, 3};

// A second program's connection, holding the store's write lock while it lives.
class LockHolder {
  public:
    explicit LockHolder(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        // BEGIN EXCLUSIVE takes the lock at once, not at the first write, so Locked() is
        // meaningful as soon as the constructor returns.
        locked_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~LockHolder() { Release(); sqlite3_close(db_); }
    bool Locked() const { return locked_; }
    // Clearing locked_ makes a second call do nothing, so a test may release early and the
    // destructor can still call this.
    void Release() {
        if (locked_) {
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            locked_ = false;
        }
    }

  private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

void SetUserVersion(const std::string& path, int version) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(version)).c_str(), nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
}

TEST(ProgressStoreFaultTest, ANewerStoreIsLeftAsItIs) {
    TempDir dir;
    const std::string path = dir.File("progress.sqlite");
    { ProgressStore(path).AddListening(Lesson, 1, 1000); }
    SetUserVersion(path, ProgressStore::SchemaVersion + 1);
    // Taken after the version was raised, so the final comparison covers only what the second
    // store does to the file.
    const std::string before = dir.Read("progress.sqlite");

    ProgressStore store(path);
    EXPECT_EQ(store.Problem(), StoreProblem::Newer);
    EXPECT_FALSE(store.Readable());
    EXPECT_FALSE(store.AddListening(Lesson, 1, 1000));
    // Day 1 lies inside 0 to 9 and has 1000 stored, so an empty answer means the store refused to
    // read, not that nothing was there.
    EXPECT_EQ(store.Listening(Lesson.Course, 0, 9), std::vector<DayListening>{});
    EXPECT_EQ(dir.Read("progress.sqlite"), before);
}

TEST(ProgressStoreFaultTest, ADamagedFileIsNeitherReadNorWritten) {
    TempDir dir;
    // A valid database starts with a fixed SQLite header, which these bytes lack. The file must
    // not be empty, because SQLite takes an empty file for a new database.
    const std::string garbage(8192, '\x5A');
    const std::string path = dir.Write("progress.sqlite", garbage);
    ProgressStore store(path);
    EXPECT_EQ(store.Problem(), StoreProblem::Damaged) << store.Detail();
    EXPECT_FALSE(store.Readable());
    EXPECT_FALSE(store.AddDictation(Lesson, {}));
    // The refused write must not replace the problem found on opening.
    EXPECT_EQ(store.Problem(), StoreProblem::Damaged);
    EXPECT_EQ(dir.Read("progress.sqlite"), garbage);
}

TEST(ProgressStoreFaultTest, NoPlaceForTheFile) {
    TempDir dir;
    // With a regular file named data, no folder can be created beneath it, and that holds for root
    // too, whom permissions would not stop.
    dir.Write("data", "a file where the folder should be");
    ProgressStore store(dir.File("data/PrjQVL/progress.sqlite"));
    EXPECT_EQ(store.Problem(), StoreProblem::CannotOpen);
    EXPECT_FALSE(store.Readable());
    EXPECT_FALSE(store.SaveReview({}));
}

TEST(ProgressStoreFaultTest, ALockHeldLongerThanTheWaitFailsOnlyThatWrite) {
    TempDir dir;
    const std::string path = dir.File("progress.sqlite");
    ProgressStore store(path, 50);
    ASSERT_TRUE(store.AddListening(Lesson, 1, 1000));
    {
        LockHolder other(path);
        ASSERT_TRUE(other.Locked());
        EXPECT_FALSE(store.AddListening(Lesson, 1, 1000));
        EXPECT_EQ(store.Problem(), StoreProblem::Busy) << store.Detail();
    }
    // The holder's destructor has released the lock, so the same store object can write again. The
    // total is 1000 + 500 = 1500, which shows that the refused 1000 was not added later.
    EXPECT_TRUE(store.AddListening(Lesson, 1, 500));
    EXPECT_EQ(store.Listening(Lesson.Course, 1, 1), (std::vector<DayListening>{{1, 1500}}));
}

TEST(ProgressStoreFaultTest, AShortLockIsWaitedFor) {
    TempDir dir;
    const std::string path = dir.File("progress.sqlite");
    ProgressStore store(path, 10000);
    LockHolder other(path);
    ASSERT_TRUE(other.Locked());
    // The release needs its own thread, because this one is held up inside AddListening until the
    // lock goes.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.Release();
    });
    // EXPECT, not ASSERT: returning here would destroy a thread that is still joinable, which ends
    // the whole process.
    EXPECT_TRUE(store.AddListening(Lesson, 1, 1000)) << store.Detail();
    release.join();
}

// Read-only for whoever runs the test: a read-only mount for root, permissions otherwise.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const std::string& folder) : folder_(folder) {
        // Root is not held back by permission bits, so it needs a mount. It is made here, before
        // any files exist, because mounting later would hide them.
        if (::geteuid() == 0) {
            mount_.emplace(folder, "1m");
        }
    }
    bool Ready() const { return !mount_ || mount_->Mounted(); }
    // Call this once the folder holds all it needs, since nothing can be added afterwards.
    void Protect() {
        if (mount_) {
            ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr);
        } else {
            // Both levels matter: the files' modes stop changes to the database, the folder's mode
            // stops new files such as a journal.
            for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
                ::chmod(entry.path().c_str(), 0444);
            }
            ::chmod(folder_.c_str(), 0555);
        }
    }

  private:
    std::string folder_;
    std::optional<TmpfsMount> mount_;
};

TEST(ProgressStoreFaultTest, AReadOnlyStoreIsReadAndNotWritten) {
    TempDir dir;
    const std::string folder = dir.File("ro");
    std::filesystem::create_directory(folder);
    ReadOnlyFolder readOnly(folder);
    ASSERT_TRUE(readOnly.Ready());
    const std::string path = folder + "/progress.sqlite";
    { ASSERT_TRUE(ProgressStore(path).AddListening(Lesson, 4, 2000)); }
    readOnly.Protect();

    ProgressStore store(path);
    EXPECT_EQ(store.Problem(), StoreProblem::ReadOnly) << store.Detail();
    EXPECT_TRUE(store.Readable());
    EXPECT_EQ(store.Listening(Lesson.Course, 4, 4), (std::vector<DayListening>{{4, 2000}}));
    EXPECT_FALSE(store.AddListening(Lesson, 4, 1000));
    EXPECT_EQ(store.Problem(), StoreProblem::ReadOnly) << store.Detail();

    // A store that cannot be made there at all.
    ProgressStore missing(folder + "/none.sqlite");
    // There is no file to fall back on reading, so the answer is CannotOpen where the existing
    // store gave ReadOnly.
    EXPECT_EQ(missing.Problem(), StoreProblem::CannotOpen);
}

TEST(ProgressStoreFaultTest, AFullDiskKeepsWhatWasWritten) {
    TempDir dir;
    const std::string folder = dir.File("small");
    std::filesystem::create_directory(folder);
    TmpfsMount disk(folder, "256k");
    // Mounting needs privileges that an ordinary user lacks, so the test is skipped there instead
    // of failing.
    if (!disk.Mounted()) {
        GTEST_SKIP() << disk.Error();
    }
    const std::string path = folder + "/progress.sqlite";
    ProgressStore store(path);
    ASSERT_TRUE(store.AddListening(Lesson, 1, 1000));
    disk.Fill("filler");

    const std::string typed(3000, 'w');
    int written = 0;
    // 200 rows of 3000 characters come to 600000 bytes, more than the 262144 of the mount, so a
    // write has to fail before the loop runs out. The condition stops at the first failure,
    // leaving written as the count of accepted rows.
    for (int k = 0; k < 200 && store.AddDictation(Lesson, {k, 0, 900, k, typed, 50, 0}); ++k) {
        ++written;
    }
    EXPECT_LT(written, 200);
    EXPECT_EQ(store.Problem(), StoreProblem::Full) << store.Detail();
    std::filesystem::remove(folder + "/filler");

    ProgressStore later(path);
    EXPECT_EQ(later.Problem(), StoreProblem::None) << later.Detail();
    // Each row reported as written must be there, and the one that failed must have left no trace.
    EXPECT_EQ(later.Dictations(Lesson).size(), static_cast<std::size_t>(written));
    EXPECT_EQ(later.Listening(Lesson.Course, 1, 1), (std::vector<DayListening>{{1, 1000}}));
    EXPECT_TRUE(later.AddDictation(Lesson, {0, 0, 900, 0, typed, 50, 0}));
}

} // namespace
} // namespace qvl
