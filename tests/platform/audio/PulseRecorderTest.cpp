#include "PulseRecorder.h"
#include "TakeRecording.h"
#include "TakeStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace qvl::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int Rate = 48000;

// What pactl prints for this command line; empty when it fails.
std::string Pactl(const std::string& arguments) {
    std::string out;
    if (FILE* pipe = ::popen(("pactl " + arguments + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        if (::pclose(pipe) != 0) {
            return {};
        }
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

// A microphone made of a pipe: what the test writes into it is what the server records,
// sample for sample. It is the default source while it lives.
class PipeMicrophone {
  public:
    PipeMicrophone() {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        path_ = std::string(runtime ? runtime : "/tmp") + "/qvl-mic-" + std::to_string(::getpid());
        module_ = Pactl("load-module module-pipe-source source_name=qvl_mic file=" + path_ +
                        " format=float32le rate=" + std::to_string(Rate) + " channels=1");
        previous_ = Pactl("get-default-source");
        if (!module_.empty()) {
            Pactl("set-default-source qvl_mic");
            fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        }
    }
    ~PipeMicrophone() {
        Unplug();
        if (!previous_.empty()) {
            Pactl("set-default-source " + previous_);
        }
    }
    bool Ready() const { return fd_ >= 0; }
    void Write(const float* samples, std::size_t count) {
        const auto* bytes = reinterpret_cast<const char*>(samples);
        std::size_t left = count * sizeof(float);
        while (left > 0) {
            const ssize_t wrote = ::write(fd_, bytes, left);
            if (wrote < 0) {
                std::this_thread::sleep_for(1ms);
                continue;
            }
            bytes += wrote;
            left -= static_cast<std::size_t>(wrote);
        }
    }
    void Unplug() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        if (!module_.empty()) {
            Pactl("unload-module " + module_);
            module_.clear();
        }
        ::unlink(path_.c_str());
    }

  private:
    std::string path_;
    std::string module_;
    std::string previous_;
    int fd_ = -1;
};

// A signal that names its own place and is never silent: sample i of it is known.
float Known(int64_t i) {
    return static_cast<float>((i % 4093) + 1) / 8192.0F;
}

// Feeds silence, then the signal, in 5 ms pieces at the pace they would be spoken; the
// moment the signal's first piece is due is kept. PipeWire's pipe source reads at its
// graph's pace and fills with silence when the pipe runs short: there the feed keeps a
// tenth of a second ahead of what is due.
bool OnPipeWire() {
    const char* kind = std::getenv("QVL_SOUND_SERVER");
    return kind && std::string(kind) == "pipewire";
}

class Speaker {
  public:
    Speaker(PipeMicrophone& microphone, int64_t frames, int64_t silence = 0)
        : thread_([this, &microphone, frames, silence] {
              const int64_t piece = Rate / 200;
              const int64_t ahead = OnPipeWire() ? Rate / 10 : 0;
              std::vector<float> samples(static_cast<std::size_t>(piece));
              const Clock::time_point begin = Clock::now();
              // Silence after the voice too: a source that reads in quanta passes on a
              // voice's last few frames only with the next quantum.
              const int64_t trail = Rate / 5;
              for (int64_t at = -silence; at < frames + trail && !stop_; at += piece) {
                  std::this_thread::sleep_until(
                      begin + std::chrono::microseconds((at + silence - ahead) * 1000000 / Rate));
                  for (int64_t i = 0; i < piece; ++i) {
                      samples[static_cast<std::size_t>(i)] =
                          at < 0 || at + i >= frames ? 0.0F : Known(at + i);
                  }
                  if (at == 0) {
                      first_ = Clock::now() + std::chrono::microseconds(ahead * 1000000 / Rate);
                  }
                  microphone.Write(samples.data(), samples.size());
              }
              done_ = true;
          }) {}
    ~Speaker() {
        stop_ = true;
        thread_.join();
    }
    bool Done() const { return done_; }
    Clock::time_point First() const { return first_; }

  private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    Clock::time_point first_;
    std::thread thread_;
};

bool Await(std::chrono::milliseconds limit, const std::function<bool()>& done) {
    const auto until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Where the known signal begins in a take; -1 when it is not there.
int64_t SignalStart(const std::vector<float>& take) {
    for (std::size_t i = 0; i < take.size(); ++i) {
        if (take[i] == Known(0)) {
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

void ExpectTestServer() {
    ASSERT_TRUE(std::getenv("PULSE_SERVER"))
        << "PULSE_SERVER is not set: run the tests from a shell that did 'source scripts/test-env'";
}

TEST(PulseRecorder, ATakeHoldsWhatTheMicrophoneHeardSampleForSampleFromTheMomentItWasSaid) {
    ExpectTestServer();
    PipeMicrophone microphone;
    ASSERT_TRUE(microphone.Ready()) << "the server refused a pipe source";
    PulseRecorder::Started started = PulseRecorder::Start();
    ASSERT_EQ(started.Failure, InputFailure::None);
    PulseRecorder& recorder = *started.Recorder;
    EXPECT_EQ(recorder.Rate(), Rate) << "the source's own rate";

    constexpr int64_t Said = 3 * Rate;
    Clock::time_point first;
    {
        Speaker speaker(microphone, Said, Rate / 2); // silence before the learner speaks
        ASSERT_TRUE(Await(10s, [&] { return speaker.Done(); }));
        first = speaker.First();
    }
    ASSERT_TRUE(Await(2s, [&] {
        const std::vector<float> take = recorder.Copy(0, recorder.Frames());
        const int64_t start = SignalStart(take);
        return start >= 0 && static_cast<int64_t>(take.size()) >= start + Said;
    }));
    const int64_t heardAt = recorder.FrameAt(first);
    recorder.Finish();
    EXPECT_FALSE(recorder.Lost());

    const std::vector<float> take = recorder.Copy(0, recorder.Frames());
    const int64_t start = SignalStart(take);
    ASSERT_GE(start, 0);
    for (int64_t i = 0; i < start; ++i) {
        ASSERT_EQ(take[static_cast<std::size_t>(i)], 0.0F) << "frame " << i << " before the voice";
    }
    for (int64_t i = 0; i < Said; ++i) {
        ASSERT_EQ(take[static_cast<std::size_t>(start + i)], Known(i))
            << "frame " << i << " of the voice";
    }
    // The moment the voice came maps to its first frame in the take.
    EXPECT_NEAR(static_cast<double>(heardAt), static_cast<double>(start), Rate * 0.020);
    std::printf("first frame of the voice at %lld, the clock says %lld (%.1f ms)\n",
                static_cast<long long>(start), static_cast<long long>(heardAt),
                static_cast<double>(heardAt - start) * 1000.0 / Rate);
}

TEST(PulseRecorder, AMicrophoneThatGoesAwayMidTakeKeepsWhatItHeard) {
    ExpectTestServer();
    PipeMicrophone microphone;
    ASSERT_TRUE(microphone.Ready()) << "the server refused a pipe source";
    PulseRecorder::Started started = PulseRecorder::Start();
    ASSERT_EQ(started.Failure, InputFailure::None);
    PulseRecorder& recorder = *started.Recorder;
    {
        Speaker speaker(microphone, Rate / 2);
        ASSERT_TRUE(Await(10s, [&] { return speaker.Done(); }));
    }
    ASSERT_TRUE(Await(2s, [&] {
        const std::vector<float> take = recorder.Copy(0, recorder.Frames());
        const int64_t start = SignalStart(take);
        return start >= 0 && static_cast<int64_t>(take.size()) >= start + Rate / 2;
    }));
    microphone.Unplug();
    EXPECT_TRUE(Await(3s, [&] { return recorder.Lost(); }));
    recorder.Finish();
    EXPECT_TRUE(recorder.Lost());
    const std::vector<float> take = recorder.Copy(0, recorder.Frames());
    const int64_t start = SignalStart(take);
    ASSERT_GE(start, 0);
    ASSERT_GE(static_cast<int64_t>(take.size()), start + Rate / 2);
    for (int64_t i = 0; i < Rate / 2; ++i) {
        ASSERT_EQ(take[static_cast<std::size_t>(start + i)], Known(i)) << "frame " << i;
    }
}

TEST(PulseRecorder, AnOutputsMonitorIsNoMicrophoneAndNoServerIsNoInput) {
    ExpectTestServer();
    // The test server's only source is its null sink's monitor.
    ASSERT_NE(Pactl("get-default-source").find(".monitor"), std::string::npos);
    EXPECT_EQ(PulseRecorder::Start().Failure, InputFailure::NoInput);

    const std::string real = std::getenv("PULSE_SERVER");
    ::setenv("PULSE_SERVER", (real + "-gone").c_str(), 1);
    const PulseRecorder::Started started = PulseRecorder::Start();
    ::setenv("PULSE_SERVER", real.c_str(), 1);
    EXPECT_EQ(started.Failure, InputFailure::NoServer);
    EXPECT_FALSE(started.Recorder);
}

TEST(PulseRecorder, ATakeOfASentenceIsCutToItsMomentsTrimmedToItsSpeechAndKept) {
    ExpectTestServer();
    const std::string folder = testing::TempDir() + "/qvl-take-rec-" + std::to_string(::getpid());
    std::filesystem::remove_all(folder);
    const TakeStore store(folder);
    const TakePlace place{"/courses/Quorvel", 2, 7, 1000, 2500};
    PipeMicrophone microphone;
    ASSERT_TRUE(microphone.Ready()) << "the server refused a pipe source";

    // A whole take: half a second of silence, a second of voice, a fifth of silence.
    {
        TakeRecording::Started started = TakeRecording::Start(place);
        ASSERT_EQ(started.Failure, InputFailure::None);
        {
            Speaker speaker(microphone, Rate, Rate / 2);
            ASSERT_TRUE(Await(10s, [&] { return speaker.Done(); }));
        }
        std::this_thread::sleep_for(100ms);
        const TakeRecording::Result result = started.Recording->Finish(store, 1000);
        EXPECT_FALSE(result.InputLost);
        EXPECT_EQ(result.WriteError, "");
        ASSERT_EQ(store.Takes(place), std::vector<std::string>{result.Path});
        const std::optional<TakeSound> kept = ReadTake(result.Path);
        ASSERT_TRUE(kept);
        const int64_t start = SignalStart(result.Take.Samples);
        // The sentences' margins: 150 ms before the voice, up to 150 ms after it.
        EXPECT_NEAR(static_cast<double>(start), Rate * 0.150, Rate * 0.010);
        EXPECT_NEAR(static_cast<double>(result.Take.Samples.size()), Rate * 1.3, Rate * 0.020);
        EXPECT_EQ(kept->Samples.size(), result.Take.Samples.size());
    }

    // Cut to a stretch that begins half-way through the voice: the take begins there.
    {
        TakeRecording::Started started = TakeRecording::Start(place);
        ASSERT_EQ(started.Failure, InputFailure::None);
        Clock::time_point due;
        {
            Speaker speaker(microphone, Rate, Rate / 2);
            ASSERT_TRUE(Await(10s, [&] { return speaker.Done(); }));
            due = speaker.First();
        }
        std::this_thread::sleep_for(100ms);
        const TakeRecording::Result result =
            started.Recording->Finish(store, 2000, due + 500ms, due + 1100ms);
        ASSERT_FALSE(result.Take.Samples.empty());
        // The signal repeats every 4093 frames: its value gives the place within a
        // repetition, and the one nearest the cut is the place.
        const int64_t residue =
            static_cast<int64_t>(std::lround(result.Take.Samples.front() * 8192.0F)) - 1;
        const int64_t cut = Rate / 2;
        const int64_t at = residue + (cut - residue + 4093 / 2) / 4093 * 4093;
        EXPECT_NEAR(static_cast<double>(at), static_cast<double>(cut), Rate * 0.020)
            << "the take begins where the cut does";
        EXPECT_EQ(store.Takes(place).size(), 2U);
    }

    // Nothing said: no take is kept. A store that cannot be written: the take stays.
    {
        TakeRecording::Started started = TakeRecording::Start(place);
        ASSERT_EQ(started.Failure, InputFailure::None);
        std::this_thread::sleep_for(300ms);
        const TakeRecording::Result result = started.Recording->Finish(store, 3000);
        EXPECT_TRUE(result.Take.Samples.empty());
        EXPECT_EQ(result.Path, "");
        EXPECT_EQ(store.Takes(place).size(), 2U);
    }
    {
        std::ofstream(folder + "/file") << "x";
        TakeRecording::Started started = TakeRecording::Start(place);
        ASSERT_EQ(started.Failure, InputFailure::None);
        {
            Speaker speaker(microphone, Rate / 2, Rate / 4);
            ASSERT_TRUE(Await(10s, [&] { return speaker.Done(); }));
        }
        std::this_thread::sleep_for(100ms);
        const TakeRecording::Result result =
            started.Recording->Finish(TakeStore(folder + "/file/x"), 4000);
        EXPECT_NE(result.WriteError.find("Cannot create file"), std::string::npos)
            << result.WriteError;
        EXPECT_EQ(result.Path, "");
        EXPECT_GE(SignalStart(result.Take.Samples), 0) << "the take is kept for the comparison";
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace qvl::test
