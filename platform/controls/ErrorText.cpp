#include "ErrorText.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace qvl {

namespace {

constexpr const char* Context = "ErrorText";

struct Pattern {
    const char* Expression; // captures what the text's %1 and %2 stand for
    const char* Text;
};

const Pattern Patterns[] = {
    {"^Cannot create file \"(.*)\"\\. (.*)$",
     //: An error: the file %1 cannot be written; %2 is the system's reason.
     QT_TRANSLATE_NOOP("ErrorText", "Cannot create file \"%1\". %2")},
    {"^Cannot open file \"(.*)\"\\. (.*)$",
     //: An error: the file %1 cannot be read; %2 is the system's reason.
     QT_TRANSLATE_NOOP("ErrorText", "Cannot open file \"%1\". %2")},
    {"^Cannot open voice file \"(.*)\": (.*)$",
     //: An error: the voice file (recording) %1 cannot be played; %2 says why.
     QT_TRANSLATE_NOOP("ErrorText", "Cannot open voice file \"%1\": %2")},
    //: An error: an action needs the voice file and none is open (playback device, in older
    //: words).
    {"^(No MCI device open)$", QT_TRANSLATE_NOOP("ErrorText", "No MCI device open")},
};

// The reasons that follow those messages: the system's (as the C library words them)
// and the player's own.
const char* const Reasons[] = {
    //: A system's reason, after an error naming a file.
    QT_TRANSLATE_NOOP("ErrorText", "No such file or directory"),
    //: A system's reason, after an error naming a file.
    QT_TRANSLATE_NOOP("ErrorText", "Permission denied"),
    //: A system's reason, after an error naming a file.
    QT_TRANSLATE_NOOP("ErrorText", "Read-only file system"),
    //: A system's reason, after an error naming a file.
    QT_TRANSLATE_NOOP("ErrorText", "No space left on device"),
    //: A system's reason, after an error naming a file.
    QT_TRANSLATE_NOOP("ErrorText", "Disk quota exceeded"),
    //: A system's reason, after an error naming a file.
    QT_TRANSLATE_NOOP("ErrorText", "Is a directory"),
    //: A system's reason, after an error naming a file.
    QT_TRANSLATE_NOOP("ErrorText", "Not a directory"),
    //: A system's reason, after an error naming a file.
    QT_TRANSLATE_NOOP("ErrorText", "Input/output error"),
    //: A system's reason, after an error naming a file.
    QT_TRANSLATE_NOOP("ErrorText", "File name too long"),
    //: A system's reason, after an error naming a file.
    QT_TRANSLATE_NOOP("ErrorText", "Too many levels of symbolic links"),
    //: Why the lesson table's file is not written over: it could not be read at start.
    QT_TRANSLATE_NOOP("ErrorText", "It could not be read when the program started"),
    //: Why a voice file cannot be played: its name is a folder's.
    QT_TRANSLATE_NOOP("ErrorText", "it is a folder"),
    //: Why a voice file cannot be played: it holds no MP3 sound.
    QT_TRANSLATE_NOOP("ErrorText", "not an MP3 file"),
    //: Why a voice file cannot be played: it was being written (copied over) as it opened.
    QT_TRANSLATE_NOOP("ErrorText", "it changed while it was read"),
    //: Why playback stopped: the desktop's sound service went away.
    QT_TRANSLATE_NOOP("ErrorText", "the sound server is no longer there"),
};

QString Reason(const QString& reason) {
    for (const char* known : Reasons) {
        if (reason == QLatin1String(known)) {
            return QCoreApplication::translate(Context, known);
        }
    }
    return reason;
}

} // namespace

QString ErrorText(const QString& message) {
    for (const Pattern& p : Patterns) {
        const QRegularExpressionMatch m =
            QRegularExpression(QString::fromLatin1(p.Expression)).match(message);
        if (!m.hasMatch()) {
            continue;
        }
        const QString text = QCoreApplication::translate(Context, p.Text);
        if (text == QLatin1String(p.Text)) {
            return message; // no translation: exactly as raised
        }
        if (m.lastCapturedIndex() < 2) {
            return text;
        }
        return text.arg(m.captured(1), Reason(m.captured(2)));
    }
    return message;
}

bool ErrorTextTranslated() {
    return QCoreApplication::translate(Context, Patterns[0].Text) !=
           QLatin1String(Patterns[0].Text);
}

} // namespace qvl
