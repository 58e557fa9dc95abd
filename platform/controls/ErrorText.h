#pragma once
#include <QString>

namespace qvl {

// An error's text in the language the program speaks: the messages the core and the
// player raise in English ("Cannot create file "%s". %s", "No MCI device open", the
// system's reasons) are put into the installed translation; without one, or for a
// text it does not know, the text comes back as it was.
QString ErrorText(const QString& message);
// True while a translation of these messages is installed.
bool ErrorTextTranslated();

} // namespace qvl
