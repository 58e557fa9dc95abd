/*
 * Feeds arbitrary bytes, written out as a voice file, to the player and then straight to the
 * decoder. Setup makes one temporary folder; each input then overwrites the same file there,
 * empties the in-memory index cache, runs both passes and deletes the file. Playback runs on a
 * hand-advanced sink, so the position checks depend on the amounts passed to Advance. Bytes
 * refused with an EMCIDeviceError are a normal outcome and end that pass early.
 */
#include "FrameIndexCache.h"
#include "FuzzCheck.h"
#include "ManualClockSink.h"
#include "MediaPlayer.h"
#include "Mp3Decoder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace qvl;

namespace {

std::string& TempDir()
{
    static std::string dir;
    return dir;
}

void RemoveTempDir() { rmdir(TempDir().c_str()); }

void WriteVoiceFile(const std::string& path, const uint8_t* data, size_t size)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    FuzzCheck(fd >= 0, "the voice file can be written");
    // write may take fewer bytes than asked, so the rest is offered again; an empty input skips
    // the loop and leaves an empty file.
    for (size_t done = 0; done < size;) {
        const ssize_t wrote = write(fd, data + done, size - done);
        FuzzCheck(wrote > 0, "the voice file can be written");
        done += size_t(wrote);
    }
    close(fd);
}

void CheckPosition(const MediaPlayer& player, int32_t length)
{
    const int32_t position = player.Position();
    FuzzCheck(position >= 0 && position <= length, "the position lies within the file");
}

// What the windows do with a voice file: open, play, seek, pause, run to the end.
void PlayThrough(const std::string& path)
{
    auto sink = std::make_shared<ManualClockSink>();
    MediaPlayer player(sink);
    player.FileName = path;
    try {
        player.Open();
    } catch (const EMCIDeviceError&) {
        FuzzCheck(!player.IsOpen(), "a failed open leaves nothing open");
        return;
    }
    const int32_t length = player.Length();
    FuzzCheck(length >= 0, "the length is not negative");

    player.Play();
    // Goes 50 past the end of a short file: a length of 1000 advances 1050, and the position must
    // still not exceed 1000.
    sink->Advance(std::min(length, 1500) + 50);
    CheckPosition(player, length);

    // With a length of 900 the starts are 450, 600, -40 and 1900, and the last two must read back
    // as 0 and 900. Dividing before multiplying keeps the two-thirds point within int32_t.
    for (const int32_t start : {length / 2, length / 3 * 2, int32_t(-40), length + 1000}) {
        player.SetStartPos(start);
        player.Play();
        FuzzCheck(player.Position() == std::clamp(start, int32_t(0), length), "playback starts where it was sent");
        sink->Advance(120);
        CheckPosition(player, length);
    }

    player.SetStartPos(length / 4);
    player.Play();
    player.PauseToggle();
    const int32_t paused = player.Position();
    sink->Advance(200);
    FuzzCheck(player.Position() == paused, "a paused player does not move on");
    player.PauseToggle();

    // A file shorter than 30 starts at 0, and advancing 500 outruns whatever is left.
    player.SetStartPos(std::max(0, length - 30));
    player.Play();
    sink->Advance(500);
    FuzzCheck(player.Mode() == PlayerMode::Stopped && player.Position() == length,
              "at the end playback stops and the position reads the length");
    player.Close();
}

void DecodeDirectly(const std::string& path)
{
    std::unique_ptr<Mp3Decoder> decoder;
    try {
        decoder = std::make_unique<Mp3Decoder>(path);
    } catch (const EMCIDeviceError&) {
        return;
    }
    const int64_t length = decoder->LengthFrames();
    const AudioFormat format = decoder->Format();
    FuzzCheck(format.Rate > 0 && format.Channels >= 1 && format.Channels <= 2, "a playable format");
    std::vector<float> buffer(4096 * size_t(format.Channels));
    // For 5000 frames, the target 4990 leaves at most 10 to read of the 4096 asked for; under 10
    // frames, length - 10 is negative and must land on 0.
    for (const int64_t target : {length / 3, int64_t(0), length - 10, length + 10}) {
        decoder->Seek(target);
        FuzzCheck(decoder->Tell() == std::clamp<int64_t>(target, 0, length), "a seek lands on its frame");
        const size_t got = decoder->Read(buffer.data(), 4096);
        FuzzCheck(got <= size_t(std::max<int64_t>(0, length - std::clamp<int64_t>(target, 0, length))),
                  "no read runs past the length");
        FuzzCheck(decoder->Tell() <= length, "the decoder stays within the file");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qvl-fuzz-voice.XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name only after this
    // call.
    FuzzCheck(mkdtemp(pattern.data()) != nullptr, "a temporary folder");
    TempDir() = pattern;
    // Registered after TempDir() has built its static string, so the handler runs before that
    // string is destroyed.
    std::atexit(RemoveTempDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = TempDir() + "/voice.mp3";
    WriteVoiceFile(path, data, size);
    // Every input is a new file: an index kept from an earlier one of the same size and
    // time stamp would describe other bytes.
    FrameIndexCache::Instance().Clear();
    PlayThrough(path);
    DecodeDirectly(path);
    // rmdir removes only an empty folder, so the file must be gone before exit.
    unlink(path.c_str());
    return 0;
}
