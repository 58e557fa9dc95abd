#include "MprisPlayerAdaptor.h"

#include "ErrorGuard.h"
#include "MprisService.h"

namespace qvl {

namespace {

// A property read from the desktop runs in the event loop like any handler: an error
// becomes the error box, and the desktop is told the fallback.
template <class T, class F> T Read(T fallback, F&& read) noexcept {
    T value = fallback;
    Guarded([&] { value = read(); });
    return value;
}

} // namespace

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* exported, MprisService& service)
    : QDBusAbstractAdaptor(exported), service_(service) {}

QString MprisPlayerAdaptor::PlaybackStatus() const {
    return Read(QString{}, [this] { return service_.PlaybackStatus(); });
}
QVariantMap MprisPlayerAdaptor::Metadata() const {
    return Read(QVariantMap{}, [this] { return service_.Metadata(); });
}
qlonglong MprisPlayerAdaptor::Position() const {
    return Read(qlonglong{}, [this] { return service_.Position(); });
}
bool MprisPlayerAdaptor::CanGoNext() const {
    return Read(bool{}, [this] { return service_.CanGoNext(); });
}
bool MprisPlayerAdaptor::CanGoPrevious() const {
    return Read(bool{}, [this] { return service_.CanGoPrevious(); });
}
bool MprisPlayerAdaptor::CanPlay() const {
    return Read(bool{}, [this] { return service_.CanPlay(); });
}

void MprisPlayerAdaptor::Next() {
    Guarded([this] { service_.Next(); });
}
void MprisPlayerAdaptor::Previous() {
    Guarded([this] { service_.Previous(); });
}
void MprisPlayerAdaptor::Pause() {
    Guarded([this] { service_.Pause(); });
}
void MprisPlayerAdaptor::PlayPause() {
    Guarded([this] { service_.PlayPause(); });
}
void MprisPlayerAdaptor::Stop() {
    Guarded([this] { service_.Stop(); });
}
void MprisPlayerAdaptor::Play() {
    Guarded([this] { service_.Play(); });
}
void MprisPlayerAdaptor::Seek(qlonglong Offset) {
    Guarded([&] { service_.Seek(Offset); });
}
void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
    Guarded([&] { service_.SetPosition(TrackId.path(), Position); });
}
// The player plays lessons of its course only.
void MprisPlayerAdaptor::OpenUri(const QString&) {}

} // namespace qvl
