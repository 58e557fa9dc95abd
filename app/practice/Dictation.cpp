/*
 * Runs a dictation over a DictationRun, which holds the current sentence, its tries and its hints.
 * Start pairs each heard sentence with its text, PlayCurrent empties the row and plays from the
 * sentence's start, and HeldSpan says where playing has to stop. Enter has two meanings, kept
 * apart by passed_: it checks the line until a check passes, then moves on. A check is drawn first
 * and stored after that, and a sentence's first check also grades its review card. Any step that
 * changes HeldSpan's answer is followed by host_.SpanChanged().
 */
#include "Dictation.h"

#include "CalendarDay.h"
#include "ErrorGuard.h"
#include "LessonSentenceTexts.h"
#include "Placement.h"
#include "PracticeController.h"
#include "PracticeHost.h"
#include "ReviewSchedule.h"
#include "StoreProblemText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <ctime>

namespace qvl {
namespace {

constexpr int RowHeight = 24;

// Begin and End are byte offsets into UTF-8, so the piece is cut from the bytes before it is
// decoded. Escaping keeps a typed "<" from being read as markup by the rich text label.
QString Slice(const std::string& text, const DictationWord& word) {
    return QString::fromUtf8(text.data() + word.Begin, static_cast<qsizetype>(word.End - word.Begin))
        .toHtmlEscaped();
}

} // namespace

Dictation::Dictation(PracticeHost& host, PracticeController& controller, QWidget* parent)
    : QWidget(parent), host_(host), controller_(controller) {
    setObjectName(QStringLiteral("Dictation"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    Line = Named(new QLineEdit, "DictationLine");
    Line->setFixedHeight(RowHeight);
    //: Shown greyed in the empty dictation line under the text panes.
    Line->setPlaceholderText(tr("Type the sentence you heard, then Enter"));
    Line->installEventFilter(this);
    Score = Named(new QLabel, "DictationScore");
    Score->setFixedSize(90, RowHeight);
    Score->setAlignment(Qt::AlignCenter);
    row->addWidget(Line, 1);
    row->addWidget(Score);
    Marks = Named(new QLabel, "DictationMarks");
    Marks->setTextFormat(Qt::RichText);
    Marks->setWordWrap(true);
    column->addLayout(row);
    column->addWidget(Marks);
    connect(Line, &QLineEdit::returnPressed, this, [this] { Guarded([this] { Enter(); }); });
    hide();
}

void Dictation::Note(const QString& text) {
    if (OnNote) {
        OnNote(text);
    }
}

void Dictation::Toggle() {
    if (active_) {
        Stop();
    } else {
        Start();
    }
}

// The text is split anew on each call. When its sentence count differs from the one heard the list
// is empty, every index falls outside it, and the answer is an empty string.
QString Dictation::SentenceWords(int sentence) const {
    const std::vector<MsSpan>& heard = controller_.Sentences();
    const std::vector<std::string> texts =
        EnglishText ? LessonSentenceTexts(EnglishText(), heard.size()) : std::vector<std::string>{};
    if (sentence < 0 || static_cast<std::size_t>(sentence) >= texts.size()) {
        return {};
    }
    return QString::fromStdString(texts[static_cast<std::size_t>(sentence)]);
}

void Dictation::Start() {
    const std::vector<MsSpan>& heard = controller_.Sentences();
    if (!host_.VoiceOpen() || heard.empty()) {
        //: A note over the text area: dictation was asked for with no sentences known.
        Note(tr("Dictation needs the lesson's sentences."));
        return;
    }
    const std::vector<std::string> texts =
        EnglishText ? LessonSentenceTexts(EnglishText(), heard.size()) : std::vector<std::string>{};
    if (texts.empty()) {
        //: A note: the English text's sentences do not match the sentences heard.
        Note(tr("The lesson's text does not say what each sentence heard is: no dictation."));
        return;
    }
    std::vector<DictationSentence> sentences;
    // A list that is not empty has exactly heard.size() entries, so texts[k] is in range.
    for (std::size_t k = 0; k < heard.size(); ++k) {
        sentences.push_back({heard[k], texts[k]});
    }
    // A negative index, meaning no sentence at this position, becomes 0 and dictation begins with
    // the first one.
    const int first = std::max(SentenceAt(heard, host_.Position()), 0);
    run_ = DictationRun(std::move(sentences), first);
    // Fixed for the whole run: the checks are stored under this place, and Tick compares the
    // current lesson with it.
    lesson_ = Lesson ? Lesson() : LessonPlace{};
    // Has to be set before PlayCurrent, because HeldSpan answers false while it is false and the
    // sentence would get no stop at its end.
    active_ = true;
    show();
    PlayCurrent();
    if (OnChanged) {
        OnChanged();
    }
}

void Dictation::Stop() {
    active_ = false;
    hide();
    host_.SpanChanged();
    if (OnChanged) {
        OnChanged();
    }
}

void Dictation::PlayCurrent() {
    // Enter looks at passed_ before it checks anything, so a value left over from the last
    // sentence would make it skip this one unchecked.
    passed_ = false;
    Line->clear();
    Marks->clear();
    Score->clear();
    Line->setFocus(Qt::OtherFocusReason);
    host_.SpanChanged();
    host_.PlayFrom(run_.Sentence().Span.StartMs);
}

// Unlike PlayCurrent this leaves the line, the marks and passed_ alone, so a half-typed sentence
// survives hearing it again.
void Dictation::Replay() {
    if (active_ && !run_.Finished()) {
        host_.SpanChanged();
        host_.PlayFrom(run_.Sentence().Span.StartMs);
        Line->setFocus(Qt::OtherFocusReason);
    }
}

// On false the caller's span is left as it was. On true it is reset first, so only the end and the
// action differ from a default span.
bool Dictation::HeldSpan(PlaySpan& span) const {
    if (!active_ || run_.Finished()) {
        return false;
    }
    span = PlaySpan{};
    span.EndMs = run_.Sentence().Span.EndMs;
    span.Action = SpanAction::Stop;
    return true;
}

void Dictation::Tick(int32_t) {
    // Another lesson chosen ends the dictation of this one.
    if (active_ && Lesson && !(Lesson() == lesson_)) {
        Stop();
    }
}

void Dictation::Enter() {
    if (!active_ || run_.Finished()) {
        return;
    }
    if (passed_) {
        if (run_.Advance()) {
            PlayCurrent();
        } else {
            const int percent = run_.LessonScore().Percent();
            //: Beside the dictation line at the lesson's end: its score in percent (90 px).
            Score->setText(tr("Lesson: %1 %").arg(percent));
            //: Under the dictation line when the lesson's last sentence is done.
            Marks->setText(tr("The lesson's dictation is done."));
            // The row stays open with the lesson's score, but a finished run holds no span any
            // more, so the player has to be told.
            host_.SpanChanged();
        }
        return;
    }
    const std::string typed = Line->text().toStdString();
    // Taken before Check runs, so it marks the sentence's first check. Only that one is graded: a
    // sentence missed twice and passed on the third try keeps the grade of its first, while all
    // three checks go to Keep.
    const bool first = run_.Tries() == 0;
    const DictationCheck check = run_.Check(typed);
    ShowCheck(check, typed);
    Keep(check);
    if (first) {
        Schedule(run_.Current(), run_.Sentence().Span, run_.Sentence().Text, run_.Grade());
    }
    passed_ = check.Passed();
}

void Dictation::ShowCheck(const DictationCheck& check, const std::string& typed) {
    const std::string& sentence = run_.Sentence().Text;
    QStringList words;
    for (const WordMark& mark : check.Marks) {
        // The words are looked up only when a verdict asks for them: a missing word has no typed
        // counterpart and an extra one has none in the sentence, so the other index must not be
        // used.
        const auto sentenceWord = [&] {
            return Slice(sentence, check.SentenceWords[static_cast<std::size_t>(mark.SentenceWord)]);
        };
        const auto typedWord = [&] {
            return Slice(typed, check.TypedWords[static_cast<std::size_t>(mark.TypedWord)]);
        };
        switch (mark.Verdict) {
        case WordVerdict::Right:
            words << QStringLiteral("<span style=\"color:#1a7f37\">%1</span>").arg(typedWord());
            break;
        case WordVerdict::Wrong:
            // Both words go in with a single arg call. With chained calls a "%2" inside the typed
            // word would be filled in by the second one.
            words << QStringLiteral("<span style=\"color:#cf222e\"><s>%1</s> %2</span>")
                         .arg(typedWord(), sentenceWord());
            break;
        case WordVerdict::Missing:
            words << QStringLiteral("<span style=\"color:#9a6700\"><u>[%1]</u></span>").arg(sentenceWord());
            break;
        case WordVerdict::Extra:
            words << QStringLiteral("<span style=\"color:#8c959f\"><s>%1</s></span>").arg(typedWord());
            break;
        }
    }
    Marks->setText(words.join(QLatin1Char(' ')));
    //: Beside the dictation line: the share of the sentence's words typed right.
    Score->setText(tr("%1 %").arg(check.Score.Percent()));
    if (check.Passed()) {
        //: A note after a check that passed; the key name stays as it is.
        Note(tr("Enter: the next sentence."));
    } else {
        //: A note after a check below the pass; the key names stay as they are.
        Note(tr("Ctrl+R: hear it again; Tab: the next word."));
    }
}

// Takes the sentence, its times and the hints from run_, so it has to be called before Advance. A
// failed save gives a note and the dictation goes on.
void Dictation::Keep(const DictationCheck& check) {
    if (Store == nullptr) {
        return;
    }
    DictationRecord record;
    record.Sentence = run_.Current();
    record.StartMs = run_.Sentence().Span.StartMs;
    record.EndMs = run_.Sentence().Span.EndMs;
    record.AtSeconds = std::time(nullptr);
    record.Typed = Line->text().toStdString();
    record.Percent = check.Score.Percent();
    record.Hints = run_.Hints();
    if (!Store->AddDictation(lesson_, record)) {
        Note(StoreProblemText(Store->Problem(), Store->Detail()));
    }
}

void Dictation::Schedule(int sentence, const MsSpan& span, const std::string& text,
                         RecallGrade grade) {
    if (Store == nullptr) {
        return;
    }
    const int64_t today = LocalDay(std::time(nullptr));
    // The stored item is changed rather than replaced, because the next card is worked out from
    // the last one. A sentence not yet under review starts from a default item; times and text are
    // renewed either way.
    ReviewItem item = Store->Review(lesson_, sentence).value_or(ReviewItem{});
    item.Lesson = lesson_;
    item.Sentence = sentence;
    item.StartMs = span.StartMs;
    item.EndMs = span.EndMs;
    item.Text = text;
    item.Card = ReviewSchedule().Review(item.Card, grade, today);
    if (!Store->SaveReview(item)) {
        Note(StoreProblemText(Store->Problem(), Store->Detail()));
    }
}

// Works without a dictation running, which is why the lesson is looked up here in that case. While
// one runs, lesson_ already names its lesson and is left alone.
void Dictation::MarkHard(int sentence) {
    const std::vector<MsSpan>& heard = controller_.Sentences();
    if (sentence < 0 || static_cast<std::size_t>(sentence) >= heard.size()) {
        //: A note: K was pressed where no sentence is being heard.
        Note(tr("No sentence is being heard."));
        return;
    }
    if (!active_) {
        lesson_ = Lesson ? Lesson() : LessonPlace{};
    }
    Schedule(sentence, heard[static_cast<std::size_t>(sentence)],
             SentenceWords(sentence).toStdString(), RecallGrade::Again);
    // Schedule returns nothing, so the store's own state decides whether the sentence is announced
    // as being under review.
    if (Store != nullptr && Store->Problem() == StoreProblem::None) {
        //: A note after K: the sentence (its number in the lesson) is under review.
        Note(tr("Sentence %1 comes back in the review.").arg(sentence + 1));
    }
}

// The run builds the new line from what has been typed so far. After a pass there is nothing left
// to hint, and the line stays as checked.
void Dictation::Hint() {
    if (!active_ || run_.Finished() || passed_) {
        return;
    }
    const std::string hinted = run_.Hint(Line->text().toStdString());
    Line->setText(QString::fromStdString(hinted));
    // Moves the cursor to the end without selecting, so typing goes on after the hinted word
    // instead of replacing the line.
    Line->end(false);
}

bool Dictation::eventFilter(QObject* watched, QEvent* event) {
    // Tab would otherwise move the focus out of the line. It is swallowed even when Hint has
    // nothing to do, so the learner stays in the line; other keys pass through.
    if (watched == Line && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        Guarded([this] { Hint(); });
        return true;
    }
    return false;
}

} // namespace qvl
