#pragma once
#include "Error.h"

#include <QString>

namespace qvl {

// "Cannot open file "<path>". <reason>" in the user's language; the system's reasons are
// the system's own text.
QString ReadErrorText(const ReadError& error);

} // namespace qvl
