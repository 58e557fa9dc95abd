/*
 * Puts the study window on the session bus as a media player and keeps the desktop informed about
 * it. The constructor exports an object with two adaptors, claims a bus name and starts a timer.
 * Commands from the bus then act on the window's player and buttons, while the timer runs Follow,
 * which compares the window's state with the shown fields and sends what differs. Commands that
 * reach the player call Follow themselves, so their effect is announced without waiting for the
 * timer. The window is asked for afresh through window_ in each method, as it may be null.
 */
#include "MprisService.h"

#include "ErrorGuard.h"
#include "LessonLabels.h"
#include "MediaPlayer.h"
#include "MprisPlayerAdaptor.h"
#include "MprisRootAdaptor.h"
#include "ProgramState.h"
#include "TextCodec.h"
#include "TimeValue.h"
#include "UqvlMain.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace qvl {

namespace {

// Also about the longest a change made in the window itself waits before it is announced.
constexpr int FollowMs = 100;
// A position further than this from where steady playback would have brought it has
// been moved: the desktop is told with Seeked.
constexpr qlonglong JumpUs = 400'000;
constexpr const char* PlayerInterface = "org.mpris.MediaPlayer2.Player";
// The path MPRIS reserves for "no current track"; Metadata compares against it to leave out title,
// album and length.
const QString NoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

} // namespace

MprisService::MprisService(QDBusConnection bus, std::function<TFormMain*()> window)
    : bus_(std::move(bus)), window_(std::move(window)) {
    // Qt finds the adaptors as children of the exported object and deletes them with it, so
    // neither needs a pointer here.
    root_ = new QObject(this);
    new MprisRootAdaptor(root_, *this);
    new MprisPlayerAdaptor(root_, *this);
    // The object comes before the name: a client that sees the name appear can call the object at
    // once.
    if (!bus_.isConnected() || !bus_.registerObject(QString::fromLatin1(ObjectPath), root_,
                                                    QDBusConnection::ExportAdaptors)) {
        return;
    }
    // A second instance takes a name of its own, as the protocol asks.
    serviceName_ = QString::fromLatin1(ServiceName);
    if (!bus_.registerService(serviceName_)) {
        // Process 4711 would become org.mpris.MediaPlayer2.prjqvl.instance4711.
        serviceName_ += QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        if (!bus_.registerService(serviceName_)) {
            bus_.unregisterObject(QString::fromLatin1(ObjectPath));
            return;
        }
    }
    registered_ = true;
    // Built from main, before the event loop runs: what the desktop is first told is read
    // under the same guard as every later read.
    Guarded([this] {
        shownStatus_ = PlaybackStatus();
        shownMetadata_ = Metadata();
        shownPosition_ = Position();
        shownNext_ = CanGoNext();
        shownPrevious_ = CanGoPrevious();
        shownPlay_ = CanPlay();
    });
    // Started right after the position was read, so that the first Follow measures playback from
    // the same moment.
    sinceFollow_.start();
    follow_.setInterval(FollowMs);
    connect(&follow_, &QTimer::timeout, this, [this] { Guarded([this] { Follow(); }); });
    follow_.start();
}

MprisService::~MprisService() {
    // Taken off the bus while the members still exist: root_ and its adaptors are deleted later,
    // by the QObject destructor.
    if (registered_) {
        bus_.unregisterService(serviceName_);
        bus_.unregisterObject(QString::fromLatin1(ObjectPath));
    }
}

bool MprisService::SessionBusAvailable() {
    // Without an address libdbus would look for a bus at the runtime folder's "bus".
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty() ||
            !QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")))) {
            return false;
        }
    }
    // sessionBus() connects on first use, which is why the checks above come before it.
    return QDBusConnection::sessionBus().isConnected();
}

void MprisService::Raise() {
    if (TFormMain* w = window_()) {
        w->showNormal();
        w->raise();
        w->activateWindow();
    }
}

void MprisService::Quit() {
    // close() goes through the window's close event, so a window that ignores the event stays
    // open.
    if (TFormMain* w = window_()) {
        w->close();
    }
}

// Resumes when paused, starts at the lesson's beginning when stopped, and leaves a player in
// another mode as it is.
void MprisService::Play() {
    TFormMain* w = window_();
    if (w == nullptr || !w->MediaPlayer1.IsOpen()) {
        return;
    }
    switch (w->MediaPlayer1.Mode()) {
    case PlayerMode::Paused:
        Guarded([w] { w->Button7Click(); });
        break;
    case PlayerMode::Stopped:
        SeekTo(0);
        break;
    default:
        break;
    }
    Follow();
}

void MprisService::Pause() {
    TFormMain* w = window_();
    // Play resumes with the same button handler, so without this check a second Pause would start
    // the sound again.
    if (w != nullptr && w->MediaPlayer1.Mode() == PlayerMode::Playing) {
        Guarded([w] { w->Button7Click(); });
    }
    Follow();
}

void MprisService::PlayPause() {
    TFormMain* w = window_();
    if (w != nullptr && w->MediaPlayer1.Mode() == PlayerMode::Playing) {
        Pause();
    } else {
        Play();
    }
}

void MprisService::Stop() {
    if (TFormMain* w = window_(); w != nullptr && w->MediaPlayer1.IsOpen()) {
        Guarded([w] {
            w->MediaPlayer1.Stop();
            w->ShowPlayState();
        });
    }
    Follow();
}

void MprisService::Next() {
    if (TFormMain* w = window_()) {
        Guarded([w] { w->Button8Click(); });
    }
    Follow();
}

void MprisService::Previous() {
    if (TFormMain* w = window_()) {
        Guarded([w] { w->Button6Click(); });
    }
    Follow();
}

void MprisService::Seek(qlonglong offsetUs) {
    if (!CanPlay()) {
        return;
    }
    // Any 64-bit offset may come over the bus; no lesson is anywhere near this long.
    constexpr qlonglong Farthest = qlonglong(INT32_MAX) * 1000;
    // The largest 64-bit offset is cut to 2,147,483,647,000 us, so the sum cannot overflow.
    const qlonglong target = Position() + std::clamp(offsetUs, -Farthest, Farthest);
    const qlonglong length = LengthUs();
    // In a lesson of 60 s at 50 s, an offset of +15 s gives 65 s and goes to the next lesson; -70
    // s gives -20 s and starts at 0. A length of 0 means unknown and sets no upper limit.
    if (length > 0 && target > length) {
        Next(); // past the lesson's end, as the protocol asks
        return;
    }
    SeekTo(std::max<qlonglong>(target, 0));
}

void MprisService::SetPosition(const QString& trackId, qlonglong positionUs) {
    // A request for a lesson no longer current, or outside it, is ignored.
    const qlonglong length = LengthUs();
    if (!CanPlay() || trackId != TrackId() || positionUs < 0 ||
        (length > 0 && positionUs > length)) {
        return;
    }
    SeekTo(positionUs);
}

// Callers have checked that the window is there and its voice file open; w is used without another
// check.
void MprisService::SeekTo(qlonglong positionUs) {
    TFormMain* w = window_();
    Guarded([w, positionUs] {
        const int32_t ms = static_cast<int32_t>(std::min<qlonglong>(positionUs / 1000, INT32_MAX));
        // Bus positions count from the lesson's start, the player's from the start of the file:
        // with MarkStart at 30000 ms, 5,000,000 us plays from 30000 plus 5000 ms.
        w->PlayFrom(AddTimes(w->State.MarkStart, ms));
    });
    Follow();
}

QString MprisService::PlaybackStatus() const {
    const TFormMain* w = window_();
    switch (w != nullptr ? w->MediaPlayer1.Mode() : PlayerMode::NotOpen) {
    case PlayerMode::Playing:
        return QStringLiteral("Playing");
    case PlayerMode::Paused:
        return QStringLiteral("Paused");
    default:
        return QStringLiteral("Stopped");
    }
}

QString MprisService::TrackId() const {
    const TFormMain* w = window_();
    if (w == nullptr || w->ListBox1->currentRow() < 0 || w->State.LessonCaption.Empty()) {
        return NoTrack;
    }
    // Numbers count from one: CurBook 0 and row 4 give Book1/Lesson5.
    return QStringLiteral("/org/prjqvl/PrjQVL/Book%1/Lesson%2")
        .arg(w->State.CurBook + 1)
        .arg(w->ListBox1->currentRow() + 1);
}

qlonglong MprisService::LengthUs() const {
    const TFormMain* w = window_();
    if (w == nullptr) {
        return 0;
    }
    // Without an end mark the lesson runs to the end of its voice file, when one is open.
    int32_t end = w->State.MarkEnd;
    // With MarkStart 30000, MarkEnd 0 and a voice file of 90000 ms the lesson lasts 60000 ms,
    // returned as 60,000,000 us. With no file open the result is 0, which callers take as unknown.
    if (end <= w->State.MarkStart) {
        end = w->MediaPlayer1.IsOpen() ? w->MediaPlayer1.Length() : 0;
    }
    return std::max<qlonglong>(0, qlonglong(end) - w->State.MarkStart) * 1000;
}

QVariantMap MprisService::Metadata() const {
    const TFormMain* w = window_();
    const QString track = TrackId();
    QVariantMap metadata{
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(track))}};
    if (w == nullptr || track == NoTrack) {
        return metadata;
    }
    metadata.insert(QStringLiteral("xesam:title"),
                    LessonHeading(w->State.CurBook, w->ListBox1->currentRow()));
    metadata.insert(QStringLiteral("xesam:album"), w->ComboBox1->itemText(w->State.CurBook));
    if (const qlonglong length = LengthUs(); length > 0) {
        metadata.insert(QStringLiteral("mpris:length"), length);
    }
    return metadata;
}

qlonglong MprisService::Position() const {
    const TFormMain* w = window_();
    if (w == nullptr || !w->MediaPlayer1.IsOpen()) {
        return 0;
    }
    // Kept within the lesson: a player standing before the start mark reports 0, one past a known
    // end reports the length.
    const qlonglong within = qlonglong(w->MediaPlayer1.Position()) - w->State.MarkStart;
    const qlonglong length = LengthUs();
    const qlonglong us = std::max<qlonglong>(within, 0) * 1000;
    return length > 0 ? std::min(us, length) : us;
}

bool MprisService::CanGoNext() const {
    const TFormMain* w = window_();
    // Holds for an empty list too: row -1 is not below 0 - 1. With lessons listed and none
    // selected, going on is possible.
    return w != nullptr && w->ListBox1->currentRow() < w->ListBox1->count() - 1;
}

bool MprisService::CanGoPrevious() const {
    const TFormMain* w = window_();
    return w != nullptr && w->ListBox1->currentRow() > 0;
}

bool MprisService::CanPlay() const {
    const TFormMain* w = window_();
    return w != nullptr && w->MediaPlayer1.IsOpen();
}

void MprisService::Follow() {
    if (!registered_) {
        return;
    }
    // restart() also resets the clock, so shownPosition_ has to be renewed in the same call or the
    // next estimate would be wrong.
    const qint64 elapsedUs = sinceFollow_.restart() * 1000;
    const QString status = PlaybackStatus();
    const QVariantMap metadata = Metadata();
    const qlonglong position = Position();

    QVariantMap changed;
    if (status != shownStatus_) {
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    // The length is part of the metadata, so a moved end mark counts as a new track too.
    const bool newTrack = metadata != shownMetadata_;
    if (newTrack) {
        changed.insert(QStringLiteral("Metadata"), metadata);
    }
    const std::pair<const char*, std::pair<bool, bool*>> flags[] = {
        {"CanGoNext", {CanGoNext(), &shownNext_}},
        {"CanGoPrevious", {CanGoPrevious(), &shownPrevious_}},
        {"CanPlay", {CanPlay(), &shownPlay_}},
    };
    for (const auto& [name, value] : flags) {
        if (value.first != *value.second) {
            *value.second = value.first;
            changed.insert(QString::fromLatin1(name), value.first);
            // Both properties are read through CanPlay, so they change with it and have to be
            // announced with it.
            if (std::string_view(name) == "CanPlay") {
                changed.insert(QStringLiteral("CanPause"), value.first);
                changed.insert(QStringLiteral("CanSeek"), value.first);
            }
        }
    }
    // From 2,000,000 us while playing, 100 ms later 2,100,000 is expected: 2,130,000 passes as
    // steady playback, 5,000,000 is a jump. The old status counts, as it held during the interval.
    const qlonglong expected =
        shownPosition_ + (shownStatus_ == QLatin1String("Playing") ? elapsedUs : 0);
    // Clients take a new track to begin at 0, so only another position needs a Seeked.
    const bool jumped = !newTrack ? std::abs(position - expected) > JumpUs : position != 0;
    shownStatus_ = status;
    shownMetadata_ = metadata;
    shownPosition_ = position;

    if (!changed.isEmpty()) {
        Announce(QString::fromLatin1(PlayerInterface), changed);
    }
    // Sent after PropertiesChanged, so that the position is understood to belong to the track just
    // announced.
    if (jumped) {
        QDBusMessage seeked = QDBusMessage::createSignal(QString::fromLatin1(ObjectPath),
                                                         QString::fromLatin1(PlayerInterface),
                                                         QStringLiteral("Seeked"));
        seeked << position;
        bus_.send(seeked);
    }
}

void MprisService::Announce(const QString& interface, const QVariantMap& changed) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(ObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // The last argument names properties a client must read again for itself; it stays empty, as
    // the new values are sent along.
    signal << interface << changed << QStringList();
    bus_.send(signal);
}

} // namespace qvl
