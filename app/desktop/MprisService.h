#pragma once
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>

namespace qvl {

class TFormMain;

// The study window on the session bus as an MPRIS 2 media player, so media keys and the
// desktop's media panel reach it: the current lesson is the track, its start and end
// marks its bounds. Commands go to the study window's own handlers; the properties are
// read off its state, and PropertiesChanged and Seeked are sent whenever they change.
class MprisService : public QObject {
  public:
    static constexpr const char* ServiceName = "org.mpris.MediaPlayer2.prjqvl";
    static constexpr const char* ObjectPath = "/org/mpris/MediaPlayer2";

    // window gives the study window of the course open now (null while there is none).
    MprisService(QDBusConnection bus, std::function<TFormMain*()> window);
    ~MprisService() override;

    // The session bus when the desktop has one; no bus is no error, only no service.
    static bool SessionBusAvailable();
    bool Registered() const { return registered_; }

    // org.mpris.MediaPlayer2
    void Raise();
    void Quit();
    // org.mpris.MediaPlayer2.Player: times in microseconds within the lesson.
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    void Seek(qlonglong offsetUs);
    void SetPosition(const QString& trackId, qlonglong positionUs);

    QString PlaybackStatus() const;
    QVariantMap Metadata() const;
    qlonglong Position() const;
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    bool CanPlay() const;

  private:
    struct Shown; // what the desktop was last told
    QString TrackId() const;
    qlonglong LengthUs() const;
    void SeekTo(qlonglong positionUs);
    // Compares with what was last sent and sends what changed.
    void Follow();
    void Announce(const QString& interface, const QVariantMap& changed);

    QDBusConnection bus_;
    std::function<TFormMain*()> window_;
    QObject* root_ = nullptr; // the exported object, carrying both adaptors
    QTimer follow_;
    QElapsedTimer sinceFollow_;
    bool registered_ = false;
    QString serviceName_;

    QString shownStatus_;
    QVariantMap shownMetadata_;
    qlonglong shownPosition_ = 0;
    bool shownNext_ = false;
    bool shownPrevious_ = false;
    bool shownPlay_ = false;
};

} // namespace qvl
