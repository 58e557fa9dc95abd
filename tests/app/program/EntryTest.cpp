/*
 * Runs the built program as a separate process and checks its command line from outside: exit
 * codes, standard output and standard error. RunProgram sets up the environment, waits for the end
 * and returns all three in a ProgramRun, which the tests then compare.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <filesystem>

namespace {

const QString Program = QStringLiteral(QVL_PROGRAM);

// An exitCode of -1 means that the program did not end normally.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program to its end; withDisplay false leaves it no window system at all.
ProgramRun RunProgram(const QStringList& args, bool withDisplay) {
    // Checked first, so that a program that was not built is reported as such and not as a
    // puzzling exit code.
    EXPECT_TRUE(std::filesystem::is_regular_file(Program.toStdString()))
        << "missing " << Program.toStdString();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables go in either case, so the desktop of the person running the tests plays no
    // part. The offscreen platform needs no display, while xcb without DISPLAY cannot start, so a
    // run that tries to open a window system fails.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               withDisplay ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(Program, args);
    EXPECT_TRUE(process.waitForFinished(20000))
        << "still running: " << args.join(u' ').toStdString();
    ProgramRun run;
    // QProcess gives a valid exit code for a normal exit alone; a crash becomes -1 and cannot be
    // mistaken for 0 or 2.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TEST(EntryTest, HelpAndVersionNeedNoDisplay) {
    const ProgramRun help = RunProgram({QStringLiteral("--help")}, false);
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("DIR"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("course directory"))) << help.out.toStdString();

    const ProgramRun version = RunProgram({QStringLiteral("--version")}, false);
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    // The version number itself is left open, so a new release does not break the test.
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("prjqvl "))) << version.out.toStdString();
}

TEST(EntryTest, AMissingCourseDirectoryIsAClearErrorWithExitCodeTwo) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A name inside a fresh temporary directory is sure not to exist.
    const QString missing = QDir(temp.path()).filePath(QStringLiteral("no-such-course"));

    // Run with a usable platform, so that the failure can be put down to the directory and not to
    // the display.
    const ProgramRun run = RunProgram({missing}, true);

    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(missing)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("No such file or directory")))
        << run.err.toStdString();
}

TEST(EntryTest, MoreThanOneArgumentIsAUsageError) {
    const ProgramRun run = RunProgram({QStringLiteral("a"), QStringLiteral("b")}, true);
    // A usage error shares code 2 with a missing directory.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(run.err.isEmpty());
}

} // namespace
