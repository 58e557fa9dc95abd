#pragma once
#include "OptionsFile.h"

#include <QString>

#include <string>
#include <vector>

namespace qvl {

// What the box at start-up says of an options file that was not read whole: the read
// error, or the first lines that were left out, each cut to a width a box can show,
// then how many more there are. However broken the file, the box stays small.
QString OptionsReportText(const OptionsLoadReport& report, const std::string& path);

} // namespace qvl
