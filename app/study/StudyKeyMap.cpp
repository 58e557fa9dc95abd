#include "StudyKeyMap.h"

#include <QCoreApplication>
#include <QKeySequence>

namespace qvl {

namespace {

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr std::optional<Qt::KeyboardModifiers> NotInTyping;

bool IgnoresShift(int key) {
    return key == Qt::Key_Plus;
}

} // namespace

const std::vector<StudyKey>& StudyKeyMap() {
    static const std::vector<StudyKey> map{
        {Qt::Key_Space, None, Ctrl, StudyAction::PlayPause, false,
         //: A row of the key map: what the key does.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Play or pause")},
        {Qt::Key_Left, None, NotInTyping, StudyAction::Back5s, true,
         //: A row of the key map: 5 seconds back, never before the lesson's start.
         QT_TRANSLATE_NOOP("StudyKeyMap", "5 s back within the lesson")},
        {Qt::Key_Right, None, NotInTyping, StudyAction::Forward5s, true,
         //: A row of the key map: 5 seconds forward, never past the lesson's end.
         QT_TRANSLATE_NOOP("StudyKeyMap", "5 s forward within the lesson")},
        {Qt::Key_Left, Shift, NotInTyping, StudyAction::Back1s, true,
         //: A row of the key map: 1 second back.
         QT_TRANSLATE_NOOP("StudyKeyMap", "1 s back")},
        {Qt::Key_Right, Shift, NotInTyping, StudyAction::Forward1s, true,
         //: A row of the key map: 1 second forward.
         QT_TRANSLATE_NOOP("StudyKeyMap", "1 s forward")},
        {Qt::Key_Left, Ctrl, Ctrl, StudyAction::PreviousSentence, true,
         //: A row of the key map: plays the previous sentence from its start.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Previous sentence")},
        {Qt::Key_Right, Ctrl, Ctrl, StudyAction::NextSentence, true,
         //: A row of the key map: plays the next sentence from its start.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Next sentence")},
        {Qt::Key_R, None, Ctrl, StudyAction::RepeatSentence, false,
         //: A row of the key map: the current sentence again.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Repeat the sentence from its start")},
        {Qt::Key_L, None, Ctrl, StudyAction::LoopSentence, false,
         //: A row of the key map: switches the loop over the current sentence.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Loop the sentence on or off")},
        {Qt::Key_S, None, NotInTyping, StudyAction::Shadowing, false,
         //: A row of the key map: switches shadowing (hear, then repeat aloud in a pause).
         QT_TRANSLATE_NOOP("StudyKeyMap", "Shadowing on or off")},
        {Qt::Key_BracketLeft, None, Ctrl, StudyAction::SpeedDown, true,
         //: A row of the key map: the listening speed 0.05 lower.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Slower by 0.05")},
        {Qt::Key_BracketRight, None, Ctrl, StudyAction::SpeedUp, true,
         //: A row of the key map: the listening speed 0.05 higher.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Faster by 0.05")},
        {Qt::Key_Backspace, None, NotInTyping, StudyAction::SpeedReset, false,
         //: A row of the key map: the normal listening speed again.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Speed back to 1.00")},
        {Qt::Key_PageUp, None, Ctrl, StudyAction::PreviousLesson, false,
         //: A row of the key map: to the previous lesson of the list.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Previous lesson")},
        {Qt::Key_PageDown, None, Ctrl, StudyAction::NextLesson, false,
         //: A row of the key map: to the next lesson of the list.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Next lesson")},
        {Qt::Key_Plus, Ctrl, Ctrl, StudyAction::TextLarger, true,
         //: A row of the key map: both text panes' letters larger.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Larger text in the panes")},
        {Qt::Key_Equal, Ctrl, Ctrl, StudyAction::TextLarger, true, nullptr},
        {Qt::Key_Minus, Ctrl, Ctrl, StudyAction::TextSmaller, true,
         //: A row of the key map: both text panes' letters smaller.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Smaller text in the panes")},
        {Qt::Key_H, None, Ctrl, StudyAction::ChinesePane, false,
         //: A row of the key map: hides or shows the lower pane with the Chinese text.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Hide or show the Chinese pane")},
        {Qt::Key_B, None, Ctrl, StudyAction::Blind, false,
         //: A row of the key map: the text panes show a bar per sentence instead of the text.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Blind: bars in place of the text, on or off")},
        {Qt::Key_T, None, Ctrl, StudyAction::RevealSentence, false,
         //: A row of the key map: with the text hidden, the words of the sentence heard.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Blind: show the sentence being heard")},
        {Qt::Key_D, None, Ctrl, StudyAction::Dictation, false,
         //: A row of the key map: dictation; the key names in brackets stay as they are.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Dictation on or off (Enter checks, Tab gives a word)")},
        {Qt::Key_K, None, Ctrl, StudyAction::MarkHard, false,
         //: A row of the key map: the sentence heard goes under review.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Mark the sentence hard: it comes back in the review")},
        {Qt::Key_P, None, Ctrl, StudyAction::Progress, false,
         //: A row of the key map: opens the Progress window.
         QT_TRANSLATE_NOOP("StudyKeyMap", "Progress: minutes, scores, sentences due")},
        {Qt::Key_F1, None, None, StudyAction::KeyMap, false,
         //: A row of the key map: the key that shows this very table.
         QT_TRANSLATE_NOOP("StudyKeyMap", "This key map")},
    };
    return map;
}

const StudyKey* KeyFor(int key, Qt::KeyboardModifiers modifiers, bool typing) {
    modifiers &= ~Qt::KeypadModifier;
    if (IgnoresShift(key)) {
        modifiers &= ~Qt::ShiftModifier;
    }
    for (const StudyKey& entry : StudyKeyMap()) {
        if (entry.Key != key) {
            continue;
        }
        if (typing ? entry.TypingModifiers == modifiers : entry.Modifiers == modifiers) {
            return &entry;
        }
    }
    return nullptr;
}

QString KeyText(int key, Qt::KeyboardModifiers modifiers) {
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)))
        .toString(QKeySequence::NativeText);
}

QString KeyMapTable() {
    QString rows;
    const std::vector<StudyKey>& map = StudyKeyMap();
    for (const StudyKey& entry : map) {
        if (entry.Description == nullptr) {
            continue;
        }
        QStringList keys{KeyText(entry.Key, entry.Modifiers)};
        // The other keys of the same action, as Ctrl+= beside Ctrl++.
        for (const StudyKey& alias : map) {
            if (alias.Description == nullptr && alias.Action == entry.Action) {
                keys.append(KeyText(alias.Key, alias.Modifiers));
            }
        }
        //: In the key map's column "In a text pane": this same key, unchanged, works in a
        //: text pane too.
        const QString same = QCoreApplication::translate("StudyKeyMap", "the same");
        const QString typing = !entry.TypingModifiers ? QString()
                               : *entry.TypingModifiers == entry.Modifiers
                                   ? same
                                   : KeyText(entry.Key, *entry.TypingModifiers);
        //: Between two keys of one row of the key map, as "Ctrl++ or Ctrl+=". With blanks
        //: around it in English.
        const QString either = QCoreApplication::translate("StudyKeyMap", " or ");
        rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td><td>%3</td></tr>")
                    .arg(keys.join(either).toHtmlEscaped(), typing.toHtmlEscaped(),
                     QCoreApplication::translate("StudyKeyMap", entry.Description).toHtmlEscaped());
    }
    //: The key map's first column heading: the key to press.
    const QString key = QCoreApplication::translate("StudyKeyMap", "Key");
    //: The second column heading: the key to press while typing in a text pane.
    const QString typing = QCoreApplication::translate("StudyKeyMap", "In a text pane");
    //: The third column heading: what the key does.
    const QString does = QCoreApplication::translate("StudyKeyMap", "Does");
    //: Under the key map: how the keyboard moves around the window.
    const QString note = QCoreApplication::translate(
        "StudyKeyMap", "Tab leaves a text pane. Enter presses the button or box that has the focus.");
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\">"
                          "<tr><th align=\"left\">%1</th><th align=\"left\">%2</th>"
                          "<th align=\"left\">%3</th></tr>%4</table><p>%5</p>")
        .arg(key.toHtmlEscaped(), typing.toHtmlEscaped(), does.toHtmlEscaped(), rows,
             note.toHtmlEscaped());
}

} // namespace qvl
