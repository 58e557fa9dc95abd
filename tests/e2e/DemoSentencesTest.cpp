// The sentences the program finds in the demo course's recordings with the lessons'
// texts, against where the course's script put them (its sentences.csv): every sentence
// found, each boundary inside the pause around it, also where the pauses between
// sentences are as short as a natural reader makes them.
#include "LessonSentences.h"
#include "ReadableFile.h"
#include "TextSentences.h"
#include "VoiceAnalysis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace qvl {
namespace {

namespace fs = std::filesystem;

struct Sentence {
    int32_t StartMs;
    int32_t EndMs;
    std::string Text;
};
// book, slot -> the lesson's voice file and sentences in order
struct Lesson {
    std::string VoiceFile;
    std::vector<Sentence> Sentences;
};
using Truth = std::map<std::pair<int, int>, Lesson>;

Truth ReadTruth(const std::string& path) {
    Truth truth;
    std::ifstream in(path);
    EXPECT_TRUE(in.is_open()) << "no " << path;
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string book, slot, voice, index, start, end, text;
        std::getline(fields, book, ',');
        std::getline(fields, slot, ',');
        std::getline(fields, voice, ',');
        std::getline(fields, index, ',');
        std::getline(fields, start, ',');
        std::getline(fields, end, ',');
        std::getline(fields, text);
        Lesson& lesson = truth[{std::stoi(book), std::stoi(slot)}];
        lesson.VoiceFile = voice;
        lesson.Sentences.push_back({std::stoi(start), std::stoi(end), text});
    }
    return truth;
}

struct Course {
    const char* Name;
    const char* Folder;
    const char* Options;
};

class DemoSentencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qvl-demo-sentences.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Make(const Course& course) {
        const std::string folder = (fs::path(dir_) / course.Folder).string();
        const std::string command = std::string(QVL_SOURCE_DIR) + "/scripts/make-demo-course " +
                                    course.Options + " " + folder + " >/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return folder;
    }

    std::string dir_;
};

// Where the course keeps a lesson's English text: book 1 numbers its lessons 1, 3, 5 ...
std::string EnglishFile(int book, int slot) {
    char name[48];
    if (book == 0) {
        std::snprintf(name, sizeof name, "/qvl1/english/%03d.txt", slot * 2 + 1);
    } else {
        std::snprintf(name, sizeof name, "/qvl%d/english/%02d.txt", book + 1, slot + 1);
    }
    return name;
}

// Each sentence found must start after the speech before it has ended and no later
// than its own speech starts, and end after its speech, before the next one starts.
void CheckLesson(const std::vector<float>& rms, const Lesson& lesson, const std::string& text,
                 int32_t fromMs, int32_t toMs, const std::string& name) {
    const LessonSentences sentences = FindLessonSentences(rms, fromMs, toMs, text);
    EXPECT_EQ(sentences.Source, SentenceSource::Text) << name;
    const std::vector<MsSpan> found = sentences.Spans();
    const std::vector<Sentence>& truth = lesson.Sentences;
    ASSERT_EQ(found.size(), truth.size()) << name;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        SCOPED_TRACE(name + ", sentence " + std::to_string(i) + " \"" + truth[i].Text + "\"");
        const int32_t earliest = i == 0 ? fromMs : truth[i - 1].EndMs + 1;
        const int32_t latest = i + 1 == truth.size() ? toMs : truth[i + 1].StartMs - 1;
        EXPECT_GE(found[i].StartMs, earliest);
        EXPECT_LE(found[i].StartMs, truth[i].StartMs);
        EXPECT_GE(found[i].EndMs, truth[i].EndMs);
        EXPECT_LE(found[i].EndMs, latest);
    }
}

TEST_F(DemoSentencesTest, EverySentenceIsFoundWithItsBoundariesInItsPauses) {
    // Other voices, speeds, pauses and noise levels pass as well
    // (bench/marks/sentence-accuracy.sh); two courses keep the test quick.
    const Course courses[] = {
        {"the demo course", "default", ""},
        {"another voice, pauses of 250 ms to a second, under noise", "ranged",
         "--voice en-gb --speed 120 --pause 250-1000 --seed 3 --noise -45"},
    };
    for (const Course& course : courses) {
        SCOPED_TRACE(course.Name);
        const std::string folder = Make(course);
        const Truth truth = ReadTruth(folder + "/sentences.csv");
        ASSERT_FALSE(truth.empty());
        std::map<std::string, std::shared_ptr<const VoiceLevels>> levels;
        for (const char* voice : {"book1.mp3", "book2.mp3"}) {
            VoiceAnalysis::Options options;
            options.LowPriority = false; // no window waits here; a busy machine would stall it
            VoiceAnalysis analysis(folder + "/" + voice, options);
            analysis.Wait();
            ASSERT_TRUE(analysis.Levels()) << voice << ": " << analysis.Failure();
            levels[voice] = analysis.Levels();
        }
        for (const auto& [lessonKey, lesson] : truth) {
            const std::vector<float>& rms = levels.at(lesson.VoiceFile)->Rms10ms;
            const auto [book, slot] = lessonKey;
            const std::string name =
                "book " + std::to_string(book + 1) + " slot " + std::to_string(slot);
            const std::string text =
                SentenceTextOf(ReadFileBytes(folder + EnglishFile(book, slot), TextFileCap));
            // The lesson's marks, which sit where its speech starts and ends.
            CheckLesson(rms, lesson, text, lesson.Sentences.front().StartMs,
                        lesson.Sentences.back().EndMs, name);
            // Marks set by hand a little into the silence around it.
            CheckLesson(rms, lesson, text, lesson.Sentences.front().StartMs - 400,
                        lesson.Sentences.back().EndMs + 400, name + ", wider");
        }
    }
}

} // namespace
} // namespace qvl
