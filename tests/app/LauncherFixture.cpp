/*
 * Prepares a temporary tree with an empty folder, a one-text course and a place for a settings
 * file, then runs launchers against it. Error boxes, questions and the folder dialog are answered
 * by presenters, with questions getting a no. The settings file outlives each launcher, which lets
 * Remembered and a later NewRun see what was stored.
 */
#include "LauncherFixture.h"

#include "ErrorGuard.h"
#include "FolderDialog.h"
#include "ManualClockSink.h"
#include "MediaPlayer.h"
#include "QuestionBox.h"
#include "UserSettings.h"

#include <QCoreApplication>

#include <fstream>

namespace qvl {

namespace fs = std::filesystem;

void LauncherFixture::SetUp() {
    ASSERT_TRUE(Temp.isValid());
    Root = fs::path(Temp.path().toStdString()).lexically_normal();
    fs::create_directories(Root / "empty");
    fs::create_directories(Root / "course" / "qvl2" / "english");
    std::ofstream(Root / "course" / "qvl2" / "english" / "01.txt") << "First lesson\r\n";
    SettingsFile = (Root / "PrjQVL.conf").string();
    ErrorBox::SetPresenter([this](const QString& text) { Boxes.append(text); });
    QuestionBox::SetPresenter([](const QString&) { return false; });
    FolderDialog::SetPresenter([this](const QString& startIn) {
        DialogStartedIn = startIn;
        ++DialogCalls;
        return Chosen;
    });
    NewRun();
}

void LauncherFixture::NewRun() {
    // The old launcher is destroyed before the next is built; assignment alone would let both
    // exist for a moment.
    Launcher.reset();
    Launcher = std::make_unique<CourseLauncher>(
        [] { return std::make_unique<MediaPlayer>(std::make_shared<ManualClockSink>()); },
        [this](UserSettings& settings) { settings.OpenFile(SettingsFile); });
}

void LauncherFixture::TearDown() {
    Launcher.reset();
    ErrorBox::SetPresenter({});
    QuestionBox::SetPresenter({});
    FolderDialog::SetPresenter({});
    std::error_code ec;
    // Leaves the temporary tree in case the working directory lies in it, since some platforms
    // refuse to delete a current directory. With ec a failure does not throw.
    fs::current_path(QCoreApplication::applicationDirPath().toStdString(), ec);
}

std::string LauncherFixture::Remembered() const {
    UserSettings settings;
    settings.OpenFile(SettingsFile);
    return settings.String(CourseLauncher::FolderKey);
}

} // namespace qvl
