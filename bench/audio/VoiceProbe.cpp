// voice-probe FILE START_MS LENGTH_MS [--cache DIR] [--dump OUT.f32]
// Opens a voice file, plays the span into a sink that takes everything at once, and prints
// the file's length and the time from the start of the open to the first sample of the
// span. With --cache, the frame index is read from DIR (the program's cache folder, as
// it keeps them) and stored there when the file had to be walked. With --dump, writes the
// span's samples as raw interleaved 32-bit floats.
#include "FrameIndexCache.h"
#include "ManualClockSink.h"
#include "MediaPlayer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

namespace {

int Usage()
{
    std::cerr << "usage: voice-probe FILE START_MS LENGTH_MS [--cache DIR] [--dump OUT.f32]\n";
    return 2;
}

bool ParseMs(const char* text, int32_t& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 0 || parsed > INT32_MAX)
        return false;
    value = int32_t(parsed);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int32_t startMs = 0;
    int32_t lengthMs = 0;
    std::string dumpPath;
    std::string cacheFolder;
    if (argc < 4 || (argc - 4) % 2 != 0)
        return Usage();
    for (int i = 4; i < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--dump")
            dumpPath = argv[i + 1];
        else if (option == "--cache")
            cacheFolder = argv[i + 1];
        else
            return Usage();
    }
    if (!ParseMs(argv[2], startMs) || !ParseMs(argv[3], lengthMs))
        return Usage();
    qvl::FrameIndexCache::Instance().SetFolder(cacheFolder);

    try {
        using Clock = std::chrono::steady_clock;
        auto sink = std::make_shared<qvl::ManualClockSink>();
        sink->KeepSamples(!dumpPath.empty());
        qvl::MediaPlayer player(sink);
        player.FileName = argv[1];

        const auto start = Clock::now();
        player.Open();
        player.SetStartPos(startMs);
        player.Play();
        sink->Advance(1);
        const auto firstSample = Clock::now();
        if (lengthMs > 1)
            sink->Advance(lengthMs - 1);

        std::cout << "length_ms=" << player.Length() << "\n"
                  << "walked=" << qvl::FrameIndexCache::Instance().Walks() << "\n"
                  << "open_to_first_sample_us="
                  << std::chrono::duration_cast<std::chrono::microseconds>(firstSample - start).count() << "\n";

        if (!dumpPath.empty()) {
            const std::vector<float> samples = sink->TakeSamples();
            std::ofstream out(dumpPath, std::ios::binary);
            out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
            if (!out) {
                std::cerr << "voice-probe: cannot write " << dumpPath << "\n";
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "voice-probe: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
