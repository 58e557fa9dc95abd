// prjqvl-marks: the marks "Datum Setting" proposes for a recording, for scripts that
// prepare a course.
#include "FileAccess.h"
#include "LessonProposal.h"
#include "LessonTable.h"
#include "OptionsFile.h"
#include "SpeechRuns.h"
#include "TimeValue.h"
#include "VoiceAnalysis.h"
#include "VoiceLevels.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int UsageExitCode = 2;

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "prjqvl-marks: %s\n", message.c_str());
    std::exit(UsageExitCode);
}

std::string Local(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

int Number(const QCommandLineParser& parser, const QCommandLineOption& option, const char* what) {
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok) {
        Fail(std::string(what) + " must be a whole number, not \"" + Local(parser.value(option)) +
             "\"");
    }
    return value;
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
    if (std::filesystem::exists(given)) {
        return qvl::AbsolutePath(given);
    }
    return qvl::ResolvePath(courseDir, given);
}

std::shared_ptr<const qvl::VoiceLevels> Analyse(const std::string& path) {
    if (!qvl::IsPlainFile(path)) {
        Fail("cannot read the voice file \"" + path + "\": no such file");
    }
    qvl::VoiceAnalysis::Options options;
    options.LowPriority = false;
    qvl::VoiceAnalysis analysis(path, options);
    analysis.Wait();
    std::shared_ptr<const qvl::VoiceLevels> levels = analysis.Levels();
    if (!levels) {
        Fail("cannot read the voice file \"" + path + "\": " + analysis.Failure());
    }
    return levels;
}

void PrintSentences(const qvl::VoiceLevels& levels, int32_t fromMs, int32_t toMs) {
    const std::vector<qvl::MsSpan> sentences = qvl::FindSentences(levels.Rms10ms, fromMs, toMs);
    for (const qvl::MsSpan& s : sentences) {
        std::printf("%d,%d\n", s.StartMs, s.EndMs);
    }
    std::fprintf(stderr, "prjqvl-marks: %zu sentences from %s to %s\n", sentences.size(),
                 qvl::FormatTime(fromMs).c_str(), qvl::FormatTime(toMs).c_str());
}

void PrintProposals(const std::string& courseDir, int book, int firstSlot, int count,
                    const std::string& voiceName, const qvl::VoiceLevels& levels) {
    qvl::LessonTable table;
    qvl::OptionsFile options(courseDir);
    options.Load(table); // titles the course already has; bad lines only lose theirs
    const std::vector<qvl::BookLesson> lessons =
        qvl::ReadBookLessons(courseDir, table, book, firstSlot, count);
    // Speech the course already gives to lessons outside the list is theirs.
    const std::vector<qvl::LessonProposal> proposals =
        qvl::ProposeLessonMarks(levels.Rms10ms, levels.LengthMs(), lessons,
                                qvl::ClaimedSpans(table, voiceName, book, lessons));

    // Only the proposed lessons, written exactly as the options file is.
    qvl::LessonTable proposed;
    int unsure = 0;
    for (const qvl::LessonProposal& p : proposals) {
        qvl::TLessonRec& rec = proposed.At(book, p.Slot);
        rec.VoiceFile = voiceName;
        rec.StartMs = p.StartMs;
        rec.EndMs = p.EndMs;
        rec.Title = p.Title;
        unsure += p.Sure < 0.5 ? 1 : 0;
    }
    const std::string lines = qvl::OptionsFile::Serialize(proposed);
    std::fwrite(lines.data(), 1, lines.size(), stdout);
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
    parser.addOptions({courseOption, bookOption, firstOption, countOption, sentencesOption});
    parser.addPositionalArgument(QStringLiteral("VOICE.mp3"), QStringLiteral("The recording."));

    if (!parser.parse(QCoreApplication::arguments())) {
        Fail(Local(parser.errorText()) + " (see --help)");
    }
    if (parser.isSet(helpOption)) {
        parser.showHelp(0);
    }
    if (parser.isSet(versionOption)) {
        parser.showVersion();
    }

    QStringList args = parser.positionalArguments();
    const std::string courseDir = qvl::AbsolutePath(
        parser.isSet(courseOption) ? Local(parser.value(courseOption)) : std::string("."));
    if (!std::filesystem::is_directory(courseDir)) {
        Fail("cannot use \"" + courseDir + "\" as the course directory: no such folder");
    }

    try {
        if (parser.isSet(sentencesOption)) {
            if (parser.isSet(bookOption)) {
                Fail("--sentences and --book do not go together");
            }
            if (args.size() != 2) {
                Fail("--sentences wants START_MS END_MS and then the voice file");
            }
            const int32_t fromMs = Number(parser, sentencesOption, "START_MS");
            bool ok = false;
            const int32_t toMs = args.takeFirst().toInt(&ok);
            if (!ok || fromMs < 0 || toMs <= fromMs) {
                Fail("--sentences wants 0 <= START_MS < END_MS");
            }
            const std::string voice = VoicePath(courseDir, Local(args.front()));
            PrintSentences(*Analyse(voice), fromMs, toMs);
            return 0;
        }

        if (!parser.isSet(bookOption)) {
            Fail("--book N (or --sentences) is needed (see --help)");
        }
        if (args.size() != 1) {
            Fail("one voice file is needed, after the options");
        }
        const int bookNumber = Number(parser, bookOption, "--book");
        if (bookNumber < 1 || bookNumber > qvl::BookCount) {
            Fail("--book is 1 to 4");
        }
        const int book = bookNumber - 1;
        int firstSlot = 0;
        if (parser.isSet(firstOption)) {
            firstSlot = SlotOfLesson(book, Number(parser, firstOption, "--first"));
            if (firstSlot < 0) {
                Fail("book " + std::to_string(bookNumber) + " has no lesson " +
                     Local(parser.value(firstOption)));
            }
        }
        int count = -1;
        if (parser.isSet(countOption)) {
            count = Number(parser, countOption, "--count");
            if (count < 1) {
                Fail("--count is at least 1");
            }
        }
        const std::string voice = VoicePath(courseDir, Local(args.front()));
        const std::string voiceName = std::filesystem::path(voice).filename().string();
        PrintProposals(courseDir, book, firstSlot, count, voiceName, *Analyse(voice));
    } catch (const std::exception& e) {
        Fail(e.what());
    }
    return 0;
}
