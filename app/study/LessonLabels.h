#pragma once
#include <QString>

namespace qvl {

struct TLessonRec;

// The lesson names the learner reads, in the desktop's language: the course's own bytes
// (titles) are shown as they are, the program's words around them are translated.
// Untranslated they read exactly as the lesson table's rules spell them.

// The lesson's entry in the study window's list.
QString LessonListLabel(const TLessonRec& rec, int book, int slot, bool titles);
// The lesson's heading, in Datum Setting and on the desktop's media panel.
QString LessonHeading(int book, int slot);

} // namespace qvl
