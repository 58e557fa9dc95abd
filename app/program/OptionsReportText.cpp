#include "OptionsReportText.h"

#include "ReadErrorText.h"
#include "TextCodec.h"

#include <QCoreApplication>

#include <algorithm>

namespace qvl {

namespace {

constexpr std::size_t ListedLines = 20;
constexpr qsizetype FieldWidth = 40; // characters of a bad field that are shown

// A field of any length, cut before it is decoded: a megabyte of it costs nothing.
QString CutField(const std::string& field) {
    const TextEncoding encoding = DetectEncoding(field);
    const std::size_t bytes = std::min<std::size_t>(field.size(), FieldWidth * 4);
    const QString shown = DecodeText(std::string_view(field).substr(0, bytes), encoding);
    if (shown.size() <= FieldWidth && bytes == field.size()) {
        return shown;
    }
    return shown.left(FieldWidth) + QChar(0x2026);
}

QString Reason(const BadOptionsLine& bad) {
    switch (bad.What) {
    case BadOptionsLine::Kind::NotAnInteger:
        //: A bad line of the lesson table: the text %1 is no whole number.
        return QCoreApplication::translate("OptionsReport", "'%1' is not a valid integer value")
            .arg(CutField(bad.Field));
    case BadOptionsLine::Kind::NoSuchLesson:
        //: A bad line of the lesson table: its book and place numbers name no lesson.
        return QCoreApplication::translate("OptionsReport", "book %1, slot %2 names no lesson")
            .arg(bad.Book)
            .arg(bad.Slot);
    case BadOptionsLine::Kind::StoppedEarly:
        //: A bad line of the lesson table: a Ctrl-Z byte (end of file, in older systems) ends
        //: the file inside it.
        return QCoreApplication::translate(
            "OptionsReport", "a Ctrl-Z byte ends the file here; the rest of it was not read");
    case BadOptionsLine::Kind::GivenAgain:
        //: A line of the lesson table that a later line (number %3) overrides: both name
        //: book %1, place %2; the later one counts, so this one is not written back.
        return QCoreApplication::translate("OptionsReport",
                                           "book %1, slot %2 is given again on line %3, which counts")
            .arg(bad.Book)
            .arg(bad.Slot)
            .arg(bad.LaterLine);
    case BadOptionsLine::Kind::NoVoiceFile:
        //: A line of the lesson table without a voice file: it is read, but such a lesson
        //: has no line when the table is written.
        return QCoreApplication::translate("OptionsReport",
                                           "no voice file, so the line is not written back");
    }
    return {};
}

} // namespace

QString OptionsReportText(const OptionsLoadReport& report, const std::string& path) {
    if (report.ReadFailure) {
        return ReadErrorText(*report.ReadFailure);
    }
    //: An error box on start: lines of the lesson table's file (%1) were skipped or will
    //: not be written again; the old file is kept under the name %2 before the next write.
    QString text = QCoreApplication::translate(
                       "OptionsReport",
                       "These lines of \"%1\" could not be read or will not be written back; the "
                       "old file is kept as \"%2\" when the lesson table is next written.")
                       .arg(DecodeAuto(path), QString::fromLatin1(OptionsBackupFileName));
    const std::size_t listed = std::min(report.BadLines.size(), ListedLines);
    for (std::size_t i = 0; i < listed; ++i) {
        const BadOptionsLine& bad = report.BadLines[i];
        //: One bad line of the lesson table: its number (%1) and what is wrong (%2).
        text += u'\n' + QCoreApplication::translate("OptionsReport", "Line %1: %2")
                            .arg(bad.LineNumber)
                            .arg(Reason(bad));
    }
    if (report.BadLines.size() > listed) {
        const int rest = static_cast<int>(report.BadLines.size() - listed);
        //: After the listed bad lines: how many more were not listed.
        const QString more = QCoreApplication::translate("OptionsReport", "and %n more", nullptr, rest);
        text += u'\n' + more;
    }
    return text;
}

} // namespace qvl
