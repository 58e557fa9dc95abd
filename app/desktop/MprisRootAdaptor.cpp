#include "MprisRootAdaptor.h"

#include "ErrorGuard.h"
#include "MprisService.h"

namespace qvl {

MprisRootAdaptor::MprisRootAdaptor(QObject* exported, MprisService& service)
    : QDBusAbstractAdaptor(exported), service_(service) {}

QString MprisRootAdaptor::Identity() const {
    return QStringLiteral("PrjQVL");
}
// The menu entry's name without ".desktop", so panels show its icon and name.
QString MprisRootAdaptor::DesktopEntry() const {
    return QStringLiteral("prjqvl");
}

void MprisRootAdaptor::Raise() {
    Guarded([this] { service_.Raise(); });
}
void MprisRootAdaptor::Quit() {
    Guarded([this] { service_.Quit(); });
}

} // namespace qvl
