/*
 * Describes the playback side of the player to D-Bus: Qt's adaptor mechanism serves the properties
 * and public slots declared here on behalf of the exported object. The constructor takes that
 * object and the MprisService, which is held by reference and so has to outlive the adaptor. Rate,
 * volume and CanControl are constants.
 */
#pragma once
#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace qvl {

class MprisService;

// org.mpris.MediaPlayer2.Player: the transport and the current lesson.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPlay)
    Q_PROPERTY(bool CanSeek READ CanPlay)
    Q_PROPERTY(bool CanControl READ CanControl)

  public:
    MprisPlayerAdaptor(QObject* exported, MprisService& service);

    QString PlaybackStatus() const;
    // Also read for MinimumRate and MaximumRate: equal limits tell the desktop that it cannot
    // change the speed.
    double Rate() const { return 1.0; }
    QVariantMap Metadata() const;
    double Volume() const { return 1.0; }
    qlonglong Position() const;
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    // Also read for CanPause and CanSeek, so the three answers cannot differ.
    bool CanPlay() const;
    bool CanControl() const { return true; }

  public Q_SLOTS:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong Offset);
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
    void OpenUri(const QString& Uri);

  Q_SIGNALS:
    // MprisService builds this message by hand, so a new name or argument here has to be repeated
    // there.
    void Seeked(qlonglong Position);

  private:
    MprisService& service_;
};

} // namespace qvl
