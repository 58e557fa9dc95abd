#pragma once
#include <QLocale>

namespace qvl {

// The program's own words in the desktop's language where there is a translation
// (Simplified Chinese), with Qt's own words (dialog buttons) to match; every other
// language reads the program's English, with its plural forms. The course's titles and texts are never
// translated.
class Translations {
  public:
    // Installs the translators for locale into the application; false when the
    // language has none and the program stays in English (its plurals are installed
    // all the same).
    static bool Install(const QLocale& locale);
    // Removes what Install put in (tests switch languages).
    static void Remove();
};

} // namespace qvl
