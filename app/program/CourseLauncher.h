#pragma once
#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qvl {

struct ProgramState;
class MediaPlayer;
class TFormMain;
class TFormSet;
class UserSettings;

// Opens a course folder: a fresh program state, player and both windows for it, the
// study window shown. Start-up and "Open course folder…" take the same road; the
// course open before closes as the study window's close would (and stays open when
// that close is refused).
class CourseLauncher {
  public:
    using PlayerMaker = std::function<std::unique_ptr<MediaPlayer>()>;
    using SettingsOpener = std::function<void(UserSettings&)>;

    CourseLauncher(PlayerMaker makePlayer, SettingsOpener openSettings);
    ~CourseLauncher();
    CourseLauncher(const CourseLauncher&) = delete;
    CourseLauncher& operator=(const CourseLauncher&) = delete;

    // False when the folder cannot be used or the open course would not close.
    bool Open(const std::string& folder);
    // Asks for a folder with the standard dialog, then opens it.
    void OpenChosen();

    // What the learner set in the open course's windows, written now (the program is
    // ending without closing them).
    void SaveWhatTheLearnerSet();

    // Runs after every successful open, once the new study window is shown.
    std::function<void()> OnOpened;

    // The open course; null before the first open.
    ProgramState* State() const;
    MediaPlayer* Player() const;
    TFormMain* FormMain() const;
    TFormSet* FormSet() const;

    // The settings key of the folder opened last.
    static constexpr const char* FolderKey = "Course/Folder";

  private:
    struct Session;
    void Retire(std::unique_ptr<Session> session);

    PlayerMaker makePlayer_;
    SettingsOpener openSettings_;
    std::unique_ptr<Session> session_;
    std::vector<std::unique_ptr<Session>> retired_;
    QObject context_; // ends the deferred clean-up with the launcher
};

} // namespace qvl
