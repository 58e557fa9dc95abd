#include "AppFixture.h"
#include "SoundServer.h"

#include "MediaPlayer.h"

#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace qvl {
namespace {

const QString Caption = QStringLiteral("Quorvel English Learning");
const QString SilentCaption = QStringLiteral("Quorvel English Learning (no sound output)");

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The program with its real default output, on a sound server of the test's own.
class SoundServerFaultTest : public AppFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AppFixture::SetUp());
        Server = std::make_unique<SoundServer>(CourseDir + "/sound");
        const std::string error = Server->Start();
        ASSERT_EQ(error, "") << "the private sound server is part of this test";
        Address.emplace("PULSE_SERVER", Server->Address());
        Cookie.emplace("PULSE_COOKIE", Server->CookiePath());
    }

    void TearDown() override
    {
        AppFixture::TearDown();
        Server.reset();
        Cookie.reset();
        Address.reset();
    }

    void StartWithDefaultOutput()
    {
        State = std::make_unique<ProgramState>(CourseDir);
        Player = MediaPlayer::CreateDefault();
        FormMain = std::make_unique<TFormMain>(*State, *Player);
        FormSet = std::make_unique<TFormSet>(*State, *Player, *FormMain);
        FormMain->SetFormSet(FormSet.get());
        FormMain->Timer1->stop();
        FormMain->show();
    }

    // Ticks of the supervisor while real time passes, until playback reaches ms.
    bool PlaysOnTo(int32_t ms)
    {
        return QTest::qWaitFor(
            [&] {
                Tick();
                return Player->IsOpen() && Player->Position() >= ms;
            },
            5000);
    }

    std::unique_ptr<SoundServer> Server;
    std::optional<ScopedEnv> Address;
    std::optional<ScopedEnv> Cookie;
};

TEST_F(SoundServerFaultTest, PlaysOnSilentlyWithoutTheServerAndUsesItAgainOnceItIsBack)
{
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-22k-mono.mp3", "voice.mp3")); // 4 s
    WriteOptions({"1,0,voice.mp3,0,0,Lesson one", "1,1,voice.mp3,0,0,Lesson two"});
    ASSERT_NO_FATAL_FAILURE(StartWithDefaultOutput());
    ASSERT_TRUE(Player->IsOpen());
    ASSERT_FALSE(Player->SilentOutput());
    EXPECT_EQ(FormMain->windowTitle(), Caption);
    ASSERT_TRUE(PlaysOnTo(100));

    Server->Kill();
    const int32_t killedAt = Player->Position();
    const int32_t length = Player->Length();
    // Playback goes on silently from where the listener was: no box, the position never
    // runs back nor leaves the file, and the caption says there is no sound.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            Tick();
            EXPECT_GE(Player->Position(), killedAt);
            EXPECT_LE(Player->Position(), length);
            return Player->SilentOutput();
        },
        5000))
        << "the lost server was not noticed";
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    EXPECT_TRUE(PlaysOnTo(killedAt + 300));
    EXPECT_EQ(FormMain->windowTitle(), SilentCaption);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();

    // The next open finds no server and plays on silently, saying so in the caption.
    UserSelectLesson(1);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    ASSERT_TRUE(Player->IsOpen());
    EXPECT_TRUE(Player->SilentOutput());
    EXPECT_EQ(FormMain->windowTitle(), SilentCaption);
    EXPECT_TRUE(PlaysOnTo(100));

    // Once the server is back, the next open uses it again.
    ASSERT_EQ(Server->Start(), "");
    UserSelectLesson(0);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    ASSERT_TRUE(Player->IsOpen());
    EXPECT_FALSE(Player->SilentOutput());
    EXPECT_EQ(FormMain->windowTitle(), Caption);
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
}

} // namespace
} // namespace qvl
