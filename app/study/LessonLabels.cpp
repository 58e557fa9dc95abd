#include "LessonLabels.h"

#include "LessonTable.h"
#include "TextCodec.h"

#include <QCoreApplication>

namespace qvl {

QString LessonListLabel(const TLessonRec& rec, int book, int slot, bool titles) {
    const int number = LessonNumber(book, slot);
    //: An entry of the lesson list: the lesson's number, when it has no title to show.
    const QString plain = QCoreApplication::translate("LessonLabels", "Lesson %1").arg(number);
    return DecodeAuto(ListLabel(rec, number, titles, plain.toStdString()));
}

QString LessonHeading(int book, int slot) {
    //: The heading of the lesson being studied: the book's number (1 to 4) and the
    //: lesson's number as its text files are numbered ("07", "009").
    return QCoreApplication::translate("LessonLabels", "Quorvel English Book %1 Lesson %2")
        .arg(book + 1)
        .arg(QString::fromStdString(FileNumber(book, slot)));
}

} // namespace qvl
