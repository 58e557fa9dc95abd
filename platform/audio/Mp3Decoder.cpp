#include "Mp3Decoder.h"

#include "FrameIndexCache.h"
#include "EMCIDeviceError.h"
#include "ReadableFile.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qvl {
namespace {

[[noreturn]] void Fail(const std::string& fileName, const std::string& reason)
{
    throw EMCIDeviceError("Cannot open voice file \"" + fileName + "\": " + reason);
}

std::string ReasonOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "no such file";
    case EACCES:
    case EPERM:
        return "permission denied";
    default: {
        std::string text = std::strerror(error);
        if (!text.empty())
            text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
        return text;
    }
    }
}

std::string ResolvedPath(const std::string& fileName)
{
    char* resolved = realpath(fileName.c_str(), nullptr);
    if (!resolved)
        return fileName;
    std::string path = resolved;
    std::free(resolved);
    return path;
}

std::shared_ptr<const FrameIndex> WalkFile(int fd, off_t size)
{
    void* map = mmap(nullptr, std::size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED)
        return nullptr;
    madvise(map, std::size_t(size), MADV_SEQUENTIAL);
    auto index = std::make_shared<FrameIndex>(FrameIndex::Walk(static_cast<const unsigned char*>(map), std::size_t(size)));
    munmap(map, std::size_t(size));
    return index;
}

// A layer III frame may take its data from up to 511 bytes (255 in MPEG 2) before its
// header, and its output overlaps that of the frame before, whose data may again come
// from earlier frames: a seek must decode that many frames ahead of the target, or its
// first samples differ from a straight decode.
long FramesBeforeSeek(const FrameIndex& index)
{
    constexpr long most = 24;
    if (!index.Regular || index.SmallestFrame <= 4)
        return most;
    const long reservoir = index.Version == 1 ? 511 : 255;
    const long body = index.SmallestFrame - 4;
    return std::min(most, 2 + (reservoir + body - 1) / body);
}

void InitLibrary()
{
    static const int once = [] { return mpg123_init(); }();
    (void)once;
}

} // namespace

Mp3Decoder::Mp3Decoder(const std::string& fileName) : fileName_(fileName)
{
    struct stat st {};
    try {
        ReadableFile file = ReadableFile::Open(fileName, NoSizeCap);
        st = file.Stat();
        fd_ = file.ReleaseFd();
    } catch (const ReadError& e) {
        if (e.Problem() == ReadProblem::NotRegularFile)
            Fail(fileName, e.SystemError() == EISDIR ? "it is a folder" : "not an MP3 file");
        Fail(fileName, ReasonOf(e.SystemError()));
    }
    // From here on the destructor does not run: every failure closes what is open.
    try {
        if (st.st_size == 0)
            Fail(fileName, "the file is empty");

        const FrameIndexCache::Key key{ResolvedPath(fileName), st.st_size,
                                       int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
        auto& cache = FrameIndexCache::Instance();
        index_ = cache.Find(key);
        if (!index_) {
            index_ = WalkFile(fd_, st.st_size);
            if (!index_)
                Fail(fileName, ReasonOf(errno));
            cache.Store(key, index_);
        }
        if (!index_->IsMpegAudio())
            Fail(fileName, "not an MP3 file");

        InitLibrary();
        int error = MPG123_OK;
        handle_ = mpg123_new(nullptr, &error);
        if (!handle_)
            Fail(fileName, mpg123_plain_strerror(error));
        // Fuzzy seeking would guess byte offsets and report the target while landing
        // seconds away from it.
        mpg123_param(handle_, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_SKIP_ID3V2, 0.0);
        mpg123_param(handle_, MPG123_PREFRAMES, FramesBeforeSeek(*index_), 0.0);
        mpg123_format_none(handle_);
        const long* rates = nullptr;
        std::size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (std::size_t i = 0; i < rateCount; ++i)
            mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);

        if (mpg123_open_fd(handle_, fd_) != MPG123_OK)
            Fail(fileName, "not an MP3 file");
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || encoding != MPG123_ENC_FLOAT_32)
            Fail(fileName, "not an MP3 file");
        format_ = AudioFormat{int(rate), channels};

        if (index_->Regular) {
            // The decoder's index lists positions as they are in the file, tags included,
            // which is what the walk recorded; it keeps a copy.
            if (mpg123_set_index(handle_, const_cast<off_t*>(index_->Offsets.data()), 1, index_->Offsets.size())
                != MPG123_OK)
                Fail(fileName, mpg123_strerror(handle_));
        } else if (mpg123_scan(handle_) != MPG123_OK) {
            Fail(fileName, "not an MP3 file");
        }

        // A LAME/Info tag tells the exact length, unless the file was cut short; otherwise
        // decoding the last frames finds out what can be played.
        const off_t tagFrames = mpg123_framelength(handle_);
        if (index_->HasInfoFrame && index_->Regular && tagFrames > 0 && tagFrames <= off_t(index_->Offsets.size()))
            length_ = mpg123_length(handle_);
        else
            length_ = CountToEnd();
        if (length_ < 0)
            length_ = 0;
        Seek(0);
    } catch (...) {
        if (handle_)
            mpg123_delete(handle_);
        close(fd_);
        throw;
    }
}

Mp3Decoder::~Mp3Decoder()
{
    mpg123_delete(handle_);
    close(fd_);
}

int64_t Mp3Decoder::CountToEnd()
{
    const int64_t frames = int64_t(index_->Offsets.size()) * index_->SamplesPerFrame;
    const int64_t from = std::max<int64_t>(0, frames - 8 * int64_t(index_->SamplesPerFrame));
    const off_t landed = mpg123_seek(handle_, off_t(from), SEEK_SET);
    if (landed < 0)
        return 0;
    std::vector<float> scratch(4096 * std::size_t(std::max(format_.Channels, 1)));
    int64_t counted = 0;
    bool atEnd = false;
    while (!atEnd)
        counted += int64_t(ReadRaw(scratch.data(), 4096, atEnd));
    return int64_t(landed) + counted;
}

void Mp3Decoder::Seek(int64_t frame)
{
    frame = std::clamp<int64_t>(frame, 0, length_);
    position_ = frame;
    if (mpg123_seek(handle_, off_t(frame), SEEK_SET) < 0)
        position_ = length_; // nothing more can be read from here
}

std::size_t Mp3Decoder::ReadRaw(float* out, std::size_t frames, bool& atEnd)
{
    const std::size_t frameBytes = sizeof(float) * std::size_t(format_.Channels);
    std::size_t got = 0;
    atEnd = false;
    while (got < frames) {
        std::size_t done = 0;
        const int result = mpg123_read(handle_, out + got * std::size_t(format_.Channels), (frames - got) * frameBytes, &done);
        // The first read after opening or seeking may announce the format and still
        // deliver data: that data counts.
        got += done / frameBytes;
        if (result == MPG123_OK || result == MPG123_NEW_FORMAT)
            continue;
        atEnd = true; // done, or data that cannot be decoded any further
        break;
    }
    return got;
}

std::size_t Mp3Decoder::Read(float* out, std::size_t frames)
{
    const std::size_t left = std::size_t(std::max<int64_t>(0, length_ - position_));
    frames = std::min(frames, left);
    bool atEnd = false;
    const std::size_t got = ReadRaw(out, frames, atEnd);
    position_ = atEnd ? length_ : position_ + int64_t(got);
    return got;
}

} // namespace qvl
