// prjqvl-marks: the marks "Datum Setting" proposes for a recording, for scripts that
// prepare a course.
#include "FileAccess.h"
#include "FrameIndexCache.h"
#include "LessonProposal.h"
#include "LessonSentences.h"
#include "LessonTable.h"
#include "OptionsFile.h"
#include "ReadableFile.h"
#include "SpeechRuns.h"
#include "TextSentences.h"
#include "TimeValue.h"
#include "VoiceAnalysis.h"
#include "VoiceLevels.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fail's default, so bad arguments, unusable files and a failed analysis all end with it; 1 is
// kept for output that cannot be written.
constexpr int UsageExitCode = 2;
constexpr int OutputExitCode = 1;

void Note(const std::string& message) {
    std::fprintf(stderr, "prjqvl-marks: %s\n", message.c_str());
}

// std::exit throws nothing, so a Fail inside main's try block does not land in its catch.
// Destructors of local objects do not run.
[[noreturn]] void Fail(const std::string& message, int exitCode = UsageExitCode) {
    Note(message);
    std::exit(exitCode);
}

// Everything the run prints, at once: lines a script appends to prjqvl.ini must not end
// up half written, and a lost write must not pass for a run that proposed nothing.
void Emit(const std::string& bytes) {
    // Cleared so that a value found after the write comes from the write itself.
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
                         std::fflush(stdout) == 0;
    // Saved before fclose, which may set errno anew.
    const int error = errno;
    // Some write errors show up only on closing. Standard output is gone afterwards, so a run can
    // call Emit once; the summaries that follow go to stderr.
    const bool closed = std::fclose(stdout) == 0;
    if (!written || !closed) {
        Fail(std::string("cannot write the output: ") +
                 std::strerror(!written && error != 0 ? error : errno),
             OutputExitCode);
    }
}

// Turns an argument back into the bytes file names have on this system, as the path functions work
// on std::string.
std::string Local(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

// A whole number written in digits (a minus in front for a negative one), within
// [low, high].
int32_t Number(const QString& given, const char* what, int32_t low, int32_t high = INT32_MAX) {
    const std::string text = Local(given);
    int64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading blank or plus sign, and stop shows where it ended: "12a" stops
    // before the "a" and is refused as no number.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || stop != end || error == std::errc::invalid_argument) {
        Fail(std::string(what) + " must be a whole number, not \"" + text + "\"");
    }
    // Read as 64 bits, so 99999999999 is still a number and gets the message about the range; one
    // too long even for that arrives as result_out_of_range. Past this check the value fits into
    // 32 bits.
    if (error == std::errc::result_out_of_range || value < low || value > high) {
        Fail(std::string(what) + " " + text + " is out of range (" + std::to_string(low) + " to " +
             std::to_string(high) + ")");
    }
    return static_cast<int32_t>(value);
}

int32_t Number(const QCommandLineParser& parser, const QCommandLineOption& option,
               const char* what, int32_t low) {
    return Number(parser.value(option), what, low);
}

// What keeps path from being a file that can be read, in words; empty when nothing does.
std::string WhatIsWrong(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, which tells a link without a target from a name that does
    // not exist. Nothing is opened here, so a FIFO cannot block the run.
    if (::lstat(path.c_str(), &st) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? "no such file" : std::strerror(errno);
    }
    // On success st now describes the link's target, and the checks below judge that.
    if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) {
        return "a link to nowhere";
    }
    if (S_ISDIR(st.st_mode)) {
        return "it is a folder";
    }
    if (S_ISFIFO(st.st_mode)) {
        return "it is a named pipe (FIFO), not a file";
    }
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        return "it is a device, not a file";
    }
    if (!S_ISREG(st.st_mode)) {
        return "it is not a file";
    }
    return {};
}

// "-5" is a number, not the options 5: such an argument where no option wants a value
// and all after it are taken as they stand, so that a range check can name it.
QStringList NumbersAsArguments(QStringList arguments, const QList<QCommandLineOption>& options) {
    // Starts at 1 because argument 0 is the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QStringLiteral("--")) {
            break;
        }
        // An option written as "--book=2" carries its value with it, so the next argument is not
        // skipped for it.
        const bool wantsValue =
            arg.startsWith(QStringLiteral("--")) && !arg.contains(QLatin1Char('=')) &&
            std::any_of(options.begin(), options.end(), [&](const QCommandLineOption& o) {
                return !o.valueName().isEmpty() && o.names().contains(arg.mid(2));
            });
        if (wantsValue) {
            // Steps over the value, so "--first -5" reaches the parser unchanged and fails later
            // in the range check.
            ++i;
        } else if (arg.size() > 1 && arg[0] == QLatin1Char('-') && arg[1].isDigit()) {
            // In "--sentences 100 -5 voice.mp3" the 100 is skipped as a value and "--" goes in
            // before -5, which then arrives as END_MS. The loop has to end here: the insertion
            // leaves arg invalid.
            arguments.insert(i, QStringLiteral("--"));
            break;
        }
    }
    return arguments;
}

// The slot of a lesson number in a book, or -1 when the book does not list it.
int SlotOfLesson(int book, int lesson) {
    for (int slot = 0; slot < qvl::UsedSlotCount(book); ++slot) {
        if (qvl::LessonNumber(book, slot) == lesson) {
            return slot;
        }
    }
    return -1;
}

// As the shell names it, else as the course names its voice files.
std::string VoicePath(const std::string& courseDir, const std::string& given) {
    // symlink_status does not follow links, so a link without a target still counts as named by
    // the shell, and WhatIsWrong can say what is the matter with it. It may throw, so the calls
    // stand inside main's try block.
    if (std::filesystem::exists(std::filesystem::symlink_status(given))) {
        return qvl::AbsolutePath(given);
    }
    return qvl::ResolvePath(courseDir, given);
}

// The levels from the program's cache when it holds them for the file as it is now;
// else analysed, and kept there with the frame index for the program and the next run.
std::shared_ptr<const qvl::VoiceLevels> Analyse(const std::string& path) {
    // Checked first, so that a folder or a FIFO gets a plain message before any analysis starts.
    if (const std::string wrong = WhatIsWrong(path); !wrong.empty()) {
        Fail("Cannot open voice file \"" + path + "\": " + wrong);
    }
    const std::string cacheFolder = qvl::ProgramCacheFolder();
    // Set before the analysis is created, so that the frame index and the levels go to the same
    // folder.
    qvl::FrameIndexCache::Instance().SetFolder(cacheFolder);
    qvl::VoiceAnalysis::Options options;
    options.CacheFolder = cacheFolder;
    options.LowPriority = false;
    qvl::VoiceAnalysis analysis(path, options);
    // Levels() is asked for after the wait; a null result then means failure, not work still in
    // progress.
    analysis.Wait();
    std::shared_ptr<const qvl::VoiceLevels> levels = analysis.Levels();
    if (!levels) {
        Fail(analysis.Failure()); // names the file and what is wrong with it
    }
    return levels;
}

// text: the lesson's English text, empty for the pauses alone.
void PrintSentences(const qvl::VoiceLevels& levels, int32_t fromMs, int32_t toMs,
                    const std::string& text) {
    const int32_t lengthMs = levels.LengthMs();
    // A start past the end leaves nothing to search and ends the run, while an end past it is
    // merely cut back: 50000 to 70000 in a recording of 60000 ms becomes 50000 to 60000. After
    // both checks fromMs is still below toMs.
    if (fromMs >= lengthMs) {
        Fail("START_MS " + std::to_string(fromMs) + " lies past the end of the recording (" +
             qvl::FormatTime(lengthMs) + " long)");
    }
    if (toMs > lengthMs) {
        Note("END_MS " + std::to_string(toMs) + " lies past the end of the recording: up to its end, " +
             qvl::FormatTime(lengthMs));
        toMs = lengthMs;
    }
    const qvl::LessonSentences found = qvl::FindLessonSentences(levels.Rms10ms, fromMs, toMs, text);
    std::string lines;
    for (const qvl::AlignedSentence& s : found.Sentences) {
        lines += std::to_string(s.Span.StartMs) + "," + std::to_string(s.Span.EndMs) + "\n";
    }
    // Written before the summary, so a failed write ends the run without reporting success. With
    // no sentence found the output is empty and the summary says 0.
    Emit(lines);
    const char* from = "";
    switch (found.Source) {
    case qvl::SentenceSource::Text:
        from = ", of the text";
        break;
    case qvl::SentenceSource::NoText:
        // Silent when no text was given, since the pauses alone were then what was asked for.
        from = text.empty() ? "" : ", from the pauses alone: the text holds no sentence";
        break;
    case qvl::SentenceSource::NoFit:
        from = ", from the pauses alone: the text does not fit the sound";
        break;
    }
    std::fprintf(stderr, "prjqvl-marks: %zu sentences from %s to %s%s\n", found.Sentences.size(),
                 qvl::FormatTime(fromMs).c_str(), qvl::FormatTime(toMs).c_str(), from);
}

// The lessons of the run, each with what its English text gives; says which lessons are
// left out for want of a readable text, and fails when none has one.
std::vector<qvl::BookLesson> ReadLessons(const std::string& courseDir, const qvl::LessonTable& table,
                                         int book, int firstSlot, int count) {
    std::vector<qvl::BookLesson> lessons =
        qvl::ReadBookLessons(courseDir, table, book, firstSlot, count);
    // Searched from the back, because the last lesson with a text decides which gaps are worth a
    // note.
    const auto lastWithText = std::find_if(lessons.rbegin(), lessons.rend(),
                                           [](const qvl::BookLesson& l) { return l.Letters > 0; });
    // Takes front() without a check, so the list has to hold at least one lesson.
    const std::string firstText =
        qvl::ResolvePath(courseDir, qvl::EnglishPathOf(book, lessons.front().Slot));
    if (lastWithText == lessons.rend()) {
        Fail("no English text to align: none of the lessons from book " + std::to_string(book + 1) +
             " lesson " + std::to_string(qvl::LessonNumber(book, lessons.front().Slot)) +
             " on has one in \"" + courseDir + "\" (the first would be \"" + firstText + "\")");
    }
    // Lessons without a text after the last with one are those the recording need not
    // hold; one before it leaves its speech to nobody.
    for (auto it = lessons.begin(); it != lastWithText.base(); ++it) {
        if (it->Letters > 0) {
            continue;
        }
        const std::string text = qvl::ResolvePath(courseDir, qvl::EnglishPathOf(book, it->Slot));
        // An empty answer means that the file is there, so the missing words must be the reason.
        std::string wrong = WhatIsWrong(text);
        if (wrong.empty()) {
            wrong = "it holds no words";
        }
        Note("book " + std::to_string(book + 1) + " lesson " +
             std::to_string(qvl::LessonNumber(book, it->Slot)) +
             " left out, its speech left to no lesson: its English text \"" + text + "\": " + wrong);
    }
    return lessons;
}

void PrintProposals(int book, const qvl::LessonTable& table,
                    const std::vector<qvl::BookLesson>& lessons, const std::string& voiceName,
                    const qvl::VoiceLevels& levels) {
    // Speech the course already gives to lessons outside the list is theirs.
    const std::vector<qvl::LessonProposal> proposals =
        qvl::ProposeLessonMarks(levels.Rms10ms, levels.LengthMs(), lessons,
                                qvl::ClaimedSpans(table, voiceName, book, lessons));

    // Only the proposed lessons, written exactly as the options file is.
    qvl::LessonTable proposed;
    int unsure = 0;
    for (const qvl::LessonProposal& p : proposals) {
        qvl::TLessonRec& rec = proposed.At(book, p.Slot);
        // The name without its folder, as main passes it, goes into each line.
        rec.VoiceFile = voiceName;
        rec.StartMs = p.StartMs;
        rec.EndMs = p.EndMs;
        rec.Title = p.Title;
        // Counts for the closing message; an unsure proposal is printed like the others, and
        // exactly 0.5 is not counted as unsure.
        unsure += p.Sure < 0.5 ? 1 : 0;
    }
    Emit(qvl::OptionsFile::Serialize(proposed));
    // The total leaves out lessons without a text, so "3 of 4 lessons" compares like with like.
    const std::size_t withText = std::count_if(
        lessons.begin(), lessons.end(), [](const qvl::BookLesson& l) { return l.Letters > 0; });
    std::fprintf(stderr,
                 "prjqvl-marks: %zu of %zu lessons with a text proposed in %s (%s long), "
                 "%d of them less than 50 %% sure\n",
                 proposals.size(), withText, voiceName.c_str(),
                 qvl::FormatTime(levels.LengthMs()).c_str(), unsure);
}

} // namespace

int main(int argc, char** argv) {
    // Before anything opens a file that would take its place.
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        Fail("standard output is closed", OutputExitCode);
    }
    QCoreApplication::setApplicationName(QStringLiteral("prjqvl-marks"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QVL_VERSION));
    QCoreApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Proposes the start and end marks of every lesson a recording holds, from its pauses "
        "and the lengths of the lessons' English texts, and prints them as lines of "
        "prjqvl.ini (book,slot,voicefile,startms,endms,title). With --sentences, prints the "
        "sentences found in a stretch of the recording instead, one startms,endms line each."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption courseOption(
        QStringLiteral("course"),
        QStringLiteral("The course directory (default: the working directory)."),
        QStringLiteral("DIR"));
    const QCommandLineOption bookOption(QStringLiteral("book"), QStringLiteral("The book, 1 to 4."),
                                        QStringLiteral("N"));
    const QCommandLineOption firstOption(
        QStringLiteral("first"),
        QStringLiteral("The lesson number the recording starts from (default: the book's first)."),
        QStringLiteral("LESSON"));
    const QCommandLineOption countOption(
        QStringLiteral("count"),
        QStringLiteral("How many lessons from there (default: to the end of the book)."),
        QStringLiteral("K"));
    const QCommandLineOption sentencesOption(
        QStringLiteral("sentences"),
        QStringLiteral("Print the sentences from START_MS to END_MS (the next argument) instead."),
        QStringLiteral("START_MS"));
    const QCommandLineOption textOption(
        QStringLiteral("text"),
        QStringLiteral("With --sentences: the stretch's English text, whose sentences are placed "
                       "on the sound (default: the pauses alone)."),
        QStringLiteral("FILE"));
    const QList<QCommandLineOption> options{courseOption, bookOption, firstOption, countOption,
                                            sentencesOption, textOption};
    parser.addOptions(options);
    parser.addPositionalArgument(QStringLiteral("VOICE.mp3"), QStringLiteral("The recording."));

    // parse() reports errors and returns, whereas process() would end the program itself; this way
    // a bad option goes through Fail with its own exit code. Help and version are therefore
    // handled by hand below.
    if (!parser.parse(NumbersAsArguments(QCoreApplication::arguments(), options))) {
        Fail(Local(parser.errorText()) + " (see --help)");
    }
    if (parser.isSet(helpOption)) {
        // showHelp and showVersion end the program, so nothing after them runs in those cases.
        parser.showHelp(0);
    }
    if (parser.isSet(versionOption)) {
        parser.showVersion();
    }

    QStringList args = parser.positionalArguments();
    // Made absolute once, so that messages name the full folder and later paths can be built on
    // it.
    const std::string courseDir = qvl::AbsolutePath(
        parser.isSet(courseOption) ? Local(parser.value(courseOption)) : std::string("."));
    if (!std::filesystem::is_directory(courseDir)) {
        Fail("cannot use \"" + courseDir + "\" as the course directory: no such folder");
    }

    try {
        // This mode needs no lesson table and returns on its own; everything after the block
        // belongs to --book.
        if (parser.isSet(sentencesOption)) {
            if (parser.isSet(bookOption)) {
                Fail("--sentences and --book do not go together");
            }
            if (args.size() != 2) {
                Fail("--sentences wants START_MS END_MS and then the voice file");
            }
            // START_MS is the option's value, while END_MS is the first free argument. Taking that
            // one off the list leaves the voice file in front.
            const int32_t fromMs = Number(parser, sentencesOption, "START_MS", 0);
            const int32_t toMs = Number(args.takeFirst(), "END_MS", 0);
            if (toMs <= fromMs) {
                Fail("--sentences wants 0 <= START_MS < END_MS");
            }
            std::string text;
            if (parser.isSet(textOption)) {
                const std::string path = qvl::AbsolutePath(Local(parser.value(textOption)));
                // Tested before reading, so that a folder or a missing file is named in plain
                // words; the text stays empty without --text.
                if (const std::string wrong = WhatIsWrong(path); !wrong.empty()) {
                    Fail("Cannot open file \"" + path + "\": " + wrong);
                }
                text = qvl::SentenceTextOf(qvl::ReadFileBytes(path, qvl::TextFileCap));
            }
            const std::string voice = VoicePath(courseDir, Local(args.front()));
            // The shared pointer Analyse returns lives until the end of this statement, so the
            // levels stay valid for the whole call.
            PrintSentences(*Analyse(voice), fromMs, toMs, text);
            return 0;
        }

        if (parser.isSet(textOption)) {
            Fail("--text goes with --sentences");
        }
        if (!parser.isSet(bookOption)) {
            Fail("--book N (or --sentences) is needed (see --help)");
        }
        if (args.size() != 1) {
            Fail("one voice file is needed, after the options");
        }
        const int bookNumber = Number(parser.value(bookOption), "--book", 1, qvl::BookCount);
        // The command line counts books from 1, the tables from 0: --book 2 is book 1 in the code.
        const int book = bookNumber - 1;
        int firstSlot = 0;
        if (parser.isSet(firstOption)) {
            // The slot, not the lesson number, is what the table and the paths go by; without
            // --first it is slot 0.
            firstSlot = SlotOfLesson(book, Number(parser, firstOption, "--first", 1));
            if (firstSlot < 0) {
                Fail("book " + std::to_string(bookNumber) + " has no lesson " +
                     Local(parser.value(firstOption)));
            }
        }
        // -1 stands for "to the end of the book"; it cannot be typed in, as --count accepts
        // nothing below 1.
        int count = -1;
        if (parser.isSet(countOption)) {
            count = Number(parser, countOption, "--count", 1);
        }
        qvl::LessonTable table;
        qvl::OptionsFile optionsFile(courseDir);
        optionsFile.Load(table); // titles the course already has; bad lines only lose theirs
        // Done before the recording is analysed, so a course without texts fails at once instead
        // of after the long part.
        const std::vector<qvl::BookLesson> lessons =
            ReadLessons(courseDir, table, book, firstSlot, count);
        const std::string voice = VoicePath(courseDir, Local(args.front()));
        const std::string voiceName = std::filesystem::path(voice).filename().string();
        PrintProposals(book, table, lessons, voiceName, *Analyse(voice));
    } catch (const std::exception& e) {
        // What the library functions throw ends like any other failure, with its message on stderr
        // and exit code 2.
        Fail(e.what());
    }
    return 0;
}
