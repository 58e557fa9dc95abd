/*
 * Hands each D-Bus property read and player call to one MprisService and keeps no playback state
 * itself, so what a client sees is whatever the service answers at that moment.
 */
#include "MprisPlayerAdaptor.h"

#include "MprisService.h"

namespace qvl {

// The exported object becomes the QObject parent and deletes the adaptor. The service is held by
// reference only, so it must outlive every call.
MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* exported, MprisService& service)
    : QDBusAbstractAdaptor(exported), service_(service) {}

QString MprisPlayerAdaptor::PlaybackStatus() const {
    return service_.PlaybackStatus();
}
QVariantMap MprisPlayerAdaptor::Metadata() const {
    return service_.Metadata();
}
qlonglong MprisPlayerAdaptor::Position() const {
    return service_.Position();
}
bool MprisPlayerAdaptor::CanGoNext() const {
    return service_.CanGoNext();
}
bool MprisPlayerAdaptor::CanGoPrevious() const {
    return service_.CanGoPrevious();
}
bool MprisPlayerAdaptor::CanPlay() const {
    return service_.CanPlay();
}

void MprisPlayerAdaptor::Next() {
    service_.Next();
}
void MprisPlayerAdaptor::Previous() {
    service_.Previous();
}
void MprisPlayerAdaptor::Pause() {
    service_.Pause();
}
void MprisPlayerAdaptor::PlayPause() {
    service_.PlayPause();
}
void MprisPlayerAdaptor::Stop() {
    service_.Stop();
}
void MprisPlayerAdaptor::Play() {
    service_.Play();
}
void MprisPlayerAdaptor::Seek(qlonglong Offset) {
    service_.Seek(Offset);
}
// The object path is unwrapped to its plain string here, so the service compares no D-Bus type.
void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
    service_.SetPosition(TrackId.path(), Position);
}
// The player plays lessons of its course only.
void MprisPlayerAdaptor::OpenUri(const QString&) {}

} // namespace qvl
