/*
 * Sets up a whole program in a temporary course directory and drives it step by step for window
 * tests. SetUp diverts boxes and questions into lists, CreateWindows joins state, sink, player,
 * analysis and the two windows, and Start shows the main one. From then on Advance moves the
 * player's clock and Tick calls the timer's handler, with RunFor alternating them. The file
 * helpers resolve their paths against the same course directory that the program state is given.
 */
#include "AppFixture.h"

#include "ErrorGuard.h"
#include "ManualClockSink.h"
#include "MediaPlayer.h"
#include "QuestionBox.h"
#include "VoiceAnalysisHost.h"

#include <QCoreApplication>

#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace qvl {

namespace fs = std::filesystem;

void AppFixture::SetUp() {
    ASSERT_TRUE(TempDir.isValid());
    CourseDir = fs::path(TempDir.path().toStdString()).lexically_normal().string();
    ErrorBox::SetPresenter([this](const QString& text) { Boxes.append(text); });
    QuestionBox::SetPresenter([this](const QString& question) {
        Questions.append(question);
        return QuestionAnswer;
    });
    QuestionBox::SetChoicePresenter([this](const QString& question) {
        Questions.append(question);
        return ChoiceAnswer;
    });
}

// The windows go first because they were built on references to the player and the state. The
// presenters capture this fixture, so they are cleared before it dies, but only after the windows,
// so that a box raised during destruction is still collected.
void AppFixture::TearDown() {
    FormSet.reset();
    FormMain.reset();
    Player.reset();
    Analysis.reset();
    Sink.reset();
    State.reset();
    ErrorBox::SetPresenter({});
    QuestionBox::SetPresenter({});
    QuestionBox::SetChoicePresenter({});
}

void AppFixture::CreateWindows() {
    ASSERT_FALSE(FormMain) << "the windows exist already";
    State = std::make_unique<ProgramState>(CourseDir);
    Sink = std::make_shared<ManualClockSink>();
    Player = std::make_unique<MediaPlayer>(Sink);
    Analysis = std::make_unique<VoiceAnalysisHost>(std::string());
    Analysis->SetLowPriority(false);
    // The state gets a plain pointer while the fixture keeps ownership; it is set before the
    // windows are built on that state.
    State->Analysis = Analysis.get();
    FormMain = std::make_unique<TFormMain>(*State, *Player);
    FormSet = std::make_unique<TFormSet>(*State, *Player, *FormMain);
    FormMain->SetFormSet(FormSet.get());
    FormMain->Timer1->stop();
}

void AppFixture::Start() {
    if (!FormMain) {
        // A fatal assertion only returns from the function it stands in, so without this wrapper
        // Start would go on and use a window that was never made.
        ASSERT_NO_FATAL_FAILURE(CreateWindows());
    }
    FormMain->show();
}

std::string AppFixture::CoursePath(std::string_view relative) const {
    return (fs::path(CourseDir) / relative).string();
}

void AppFixture::WriteFile(std::string_view relative, std::string_view bytes) {
    const fs::path path = CoursePath(relative);
    fs::create_directories(path.parent_path());
    // Binary mode keeps the bytes as given, so a test can tell LF from CR LF on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::string AppFixture::ReadFile(std::string_view relative) const {
    std::ifstream in(CoursePath(relative), std::ios::binary);
    // ASSERT cannot be used in a function that returns a value. An unreadable file therefore marks
    // the test as failed and yields an empty string.
    EXPECT_TRUE(in.is_open()) << "cannot read " << relative;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool AppFixture::FileExists(std::string_view relative) const {
    return fs::exists(CoursePath(relative));
}

void AppFixture::WriteOptions(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line + "\r\n";
    }
    WriteFile("prjqvl.ini", bytes);
}

void AppFixture::MakeBookFolders() {
    // Makes qvl1/english and qvl1/chinese up to qvl4/english and qvl4/chinese. Folders that exist
    // already are left as they are.
    for (int book = 1; book <= 4; ++book) {
        const std::string folder = "qvl" + std::to_string(book);
        fs::create_directories(CoursePath(folder + "/english"));
        fs::create_directories(CoursePath(folder + "/chinese"));
    }
}

std::string AppFixture::DataPath(std::string_view name) {
    return (fs::path(QVL_TEST_DATA_DIR) / name).string();
}

void AppFixture::CopyVoice(std::string_view fixture, std::string_view asName, int copies) {
    const std::string from = DataPath(fixture);
    ASSERT_TRUE(fs::is_regular_file(from)) << "missing fixture " << from;
    std::ifstream in(from, std::ios::binary);
    const std::string frames{std::istreambuf_iterator<char>(in), {}};
    // An empty fixture would otherwise be copied without complaint and show up later as a puzzling
    // failure in the player.
    ASSERT_FALSE(frames.empty()) << "empty fixture " << from;
    std::string joined;
    for (int i = 0; i < copies; ++i) {
        joined += frames;
    }
    WriteFile(asName.empty() ? fixture : asName, joined);
}

void AppFixture::Advance(int32_t ms) {
    // What a handler asked of the player reaches the output once it has returned.
    QCoreApplication::processEvents();
    Sink->Advance(ms);
}

void AppFixture::Tick(int count) {
    for (int i = 0; i < count; ++i) {
        // Events queued by earlier steps are delivered first, so the handler sees their effects.
        // It is called directly because the real timer is stopped.
        QCoreApplication::processEvents();
        Guarded([this] { FormMain->Timer1Timer(); });
    }
}

// The time is rounded up to whole steps: RunFor(120) steps at 0, 50 and 100 and so advances 150 ms
// with three ticks. Zero or less does nothing.
void AppFixture::RunFor(int32_t ms) {
    for (int32_t done = 0; done < ms; done += 50) {
        Advance(50);
        Tick();
    }
}

// Needs the analysis that CreateWindows makes; a fixture that builds its windows another way has
// none to wait for.
bool AppFixture::WaitForLevels(int timeoutMs) {
    return QTest::qWaitFor([this] { return Analysis->Levels() != nullptr; }, timeoutMs);
}

void AppFixture::UserSelectLesson(int row) {
    QListWidget* list = FormMain->ListBox1;
    ASSERT_TRUE(list->isVisible()) << "the study window must be shown to click its list";
    ASSERT_TRUE(row >= 0 && row < list->count()) << "no list entry " << row;
    // The entry's rectangle is in viewport coordinates, so a row scrolled out of sight would put
    // the click outside the visible list.
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

QStringList AppFixture::ListLabels() const {
    QStringList labels;
    for (int i = 0; i < FormMain->ListBox1->count(); ++i) {
        labels.append(FormMain->ListBox1->item(i)->text());
    }
    return labels;
}

// Gives -1 when no entry is current.
int AppFixture::SelectedRow() const {
    return FormMain->ListBox1->currentRow();
}

} // namespace qvl
