/*
 * Switches the program from one course folder to another by building a whole new set of state,
 * player and windows and swapping it in for the old one. Open checks the folder first, then asks
 * the running study window to close, and only after that changes the working directory and builds
 * the new session, so a folder that fails the check or a refused close leaves the open course as
 * it was. The replaced session outlives the call in a retired list, which is emptied from the
 * event loop.
 */
#include "CourseLauncher.h"

#include "CourseFolder.h"
#include "ErrorGuard.h"
#include "FileAccess.h"
#include "FolderDialog.h"
#include "MediaPlayer.h"
#include "ProgramState.h"
#include "StudyMemory.h"
#include "UqvlMain.h"
#include "UqvlSet.h"
#include "VoiceAnalysisHost.h"
#include "ProgressStore.h"
#include "StoreProblemText.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <unistd.h>

namespace qvl {

// Everything one open course owns. Later members are handed references to earlier ones, so Open
// fills them from the state upwards.
struct CourseLauncher::Session {
    // Destroyed in reverse: the windows before the player and the state they use.
    std::unique_ptr<ProgramState> State;
    std::unique_ptr<VoiceAnalysisHost> Analysis;
    std::unique_ptr<ProgressStore> Progress;
    std::unique_ptr<MediaPlayer> Player;
    std::unique_ptr<TFormMain> FormMain;
    std::unique_ptr<TFormSet> FormSet;
    std::unique_ptr<StudyMemory> Memory;

    // StudyMemory was given both windows and the settings window was given the study window, so
    // they go in that order while player and state still exist.
    ~Session() {
        Memory.reset();
        FormSet.reset();
        FormMain.reset();
    }
};

CourseLauncher::CourseLauncher(PlayerMaker makePlayer, SettingsOpener openSettings)
    : makePlayer_(std::move(makePlayer)), openSettings_(std::move(openSettings)) {}

CourseLauncher::~CourseLauncher() {
    retired_.clear();
    session_.reset();
}

bool CourseLauncher::Open(const std::string& folder) {
    // For example, "/a/b/../c/" is normalised to "/a/c/" and then cut to "/a/c"; the root "/"
    // keeps its slash, being the whole path.
    const std::string dir = std::filesystem::path(AbsolutePath(folder)).lexically_normal().string();
    const std::string path =
        dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
    errno = 0;
    std::error_code ec;
    if (::access(path.c_str(), X_OK) != 0 || !std::filesystem::is_directory(path, ec)) {
        // A plain file with execute permission passes access() and leaves errno at 0, so ENOTDIR
        // supplies the reason shown.
        const int error = errno != 0 ? errno : ENOTDIR;
        //: An error box: the folder (%1) cannot be used; %2 is the system's reason.
        ErrorBox::Show(QCoreApplication::translate("CourseLauncher",
                                                   "Cannot open the course folder \"%1\". %2")
                           .arg(QFile::decodeName(QByteArray::fromStdString(path)),
                                QString::fromLocal8Bit(std::strerror(error))));
        return false;
    }
    if (session_) {
        if (!session_->FormMain->FormClose()) {
            return false;
        }
        session_->Player->Close();
        session_->Analysis->FileClosed();
        // Hidden now, so what the learner set there is kept before the next course reads it.
        session_->FormSet->hide();
        session_->FormMain->hide();
    }
    // Relative names the program hands on (the voice file's, for one) follow the course.
    if (::chdir(path.c_str()) != 0) {
        return false;
    }

    auto next = std::make_unique<Session>();
    next->State = std::make_unique<ProgramState>(path);
    // Runs before the windows and StudyMemory are built, so the state they are handed already has
    // its settings opened.
    if (openSettings_) {
        openSettings_(next->State->Settings);
    }
    next->Analysis = std::make_unique<VoiceAnalysisHost>(ProgramCacheFolder());
    // The state gets plain pointers here and for Progress; the session keeps the ownership.
    next->State->Analysis = next->Analysis.get();
    next->Progress = std::make_unique<ProgressStore>(DefaultProgressStorePath());
    next->State->Progress = next->Progress.get();
    next->Player = makePlayer_();
    next->FormMain = std::make_unique<TFormMain>(*next->State, *next->Player);
    next->FormSet = std::make_unique<TFormSet>(*next->State, *next->Player, *next->FormMain);
    next->FormMain->SetFormSet(next->FormSet.get());
    next->FormMain->OpenCourseFolder = [this] { OpenChosen(); };
    next->Memory =
        std::make_unique<StudyMemory>(*next->FormMain, *next->FormSet, next->State->Settings);
    // A folder without a course still opens, but is not stored as the folder opened last.
    if (HoldsCourse(path)) {
        next->State->Settings.SetString(FolderKey, path);
    }

    // Swapped before show() and OnOpened, so code they run that asks the launcher gets the new
    // course.
    std::unique_ptr<Session> previous = std::exchange(session_, std::move(next));
    session_->FormMain->show();
    if (previous) {
        Retire(std::move(previous));
    }
    if (OnOpened) {
        OnOpened();
    }
    return true;
}

void CourseLauncher::Retire(std::unique_ptr<Session> session) {
    // Its windows may be running the very handler that opened the next course.
    retired_.push_back(std::move(session));
    // A zero timer fires from the event loop, not inside this call. With context_ as its receiver,
    // the callback cannot run on a launcher that is already gone.
    QTimer::singleShot(0, &context_, [this] { retired_.clear(); });
}

void CourseLauncher::SaveWhatTheLearnerSet() {
    if (session_) {
        session_->Memory->Save();
    }
}

void CourseLauncher::OpenChosen() {
    const QString start =
        session_ ? QFile::decodeName(QByteArray::fromStdString(session_->State->CourseDir))
                 : QString();
    const QString chosen =
        FolderDialog::Choose(session_ ? session_->FormMain.get() : nullptr, start);
    if (!chosen.isEmpty()) {
        Open(QFile::encodeName(chosen).toStdString());
    }
}

ProgramState* CourseLauncher::State() const {
    return session_ ? session_->State.get() : nullptr;
}
MediaPlayer* CourseLauncher::Player() const {
    return session_ ? session_->Player.get() : nullptr;
}
TFormMain* CourseLauncher::FormMain() const {
    return session_ ? session_->FormMain.get() : nullptr;
}
TFormSet* CourseLauncher::FormSet() const {
    return session_ ? session_->FormSet.get() : nullptr;
}

} // namespace qvl
