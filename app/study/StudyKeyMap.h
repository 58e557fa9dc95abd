#pragma once
#include <QString>
#include <Qt>

#include <optional>
#include <vector>

namespace qvl {

// What a key of the study window does.
enum class StudyAction {
    PlayPause,
    Back5s,
    Forward5s,
    Back1s,
    Forward1s,
    PreviousSentence,
    NextSentence,
    RepeatSentence,
    LoopSentence,
    Shadowing,
    SpeedDown,
    SpeedUp,
    SpeedReset,
    PreviousLesson,
    NextLesson,
    TextLarger,
    TextSmaller,
    ChinesePane,
    KeyMap,
    Blind,
    RevealSentence,
    Dictation,
    MarkHard,
    Progress,
};

// One key of the map. Where the focus is in a field that takes typing (the text panes,
// the book chooser) plain keys type, so a key acts there only in its TypingModifiers
// form, which always carries Ctrl (F1 excepted: it types nothing).
struct StudyKey {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    std::optional<Qt::KeyboardModifiers> TypingModifiers; // none: does not act in typing
    StudyAction Action;
    bool Repeats;            // held down, it acts again and again
    const char* Description; // context "StudyKeyMap"; null for a second key of an action
};

const std::vector<StudyKey>& StudyKeyMap();

// The entry a key press matches, if any. Shift is ignored for keys whose character needs
// it on common layouts (plus), and so is the keypad.
const StudyKey* KeyFor(int key, Qt::KeyboardModifiers modifiers, bool typing);

// The key as the desktop spells it ("Ctrl+Left").
QString KeyText(int key, Qt::KeyboardModifiers modifiers);

// The whole map as a rich-text table, one row an action, for the key map window.
QString KeyMapTable();

} // namespace qvl
