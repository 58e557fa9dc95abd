/*
 * Turns a take into FLAC bytes and reads take files back. For writing, libsndfile works on a
 * growing byte string through callbacks, and only the finished bytes are handed on to be put at
 * the path, so an encoding error is thrown before the path is touched. Reading opens the path
 * directly and accepts mono sound alone.
 */
#include "TakeFile.h"

#include "Error.h"
#include "FileAccess.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace qvl {

namespace {

// Bytes in memory as libsndfile's file: the encoder seeks back to finish the header, so
// a file is made whole in memory and written in one go.
struct MemoryFile {
    std::string Bytes;
    sf_count_t At = 0;
};

// Each callback gets the MemoryFile back as its data pointer, so the lambdas capture nothing and
// can serve as plain C function pointers.
SF_VIRTUAL_IO MemoryIo() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* data) -> sf_count_t {
        return static_cast<sf_count_t>(static_cast<MemoryFile*>(data)->Bytes.size());
    };
    io.seek = [](sf_count_t offset, int whence, void* data) -> sf_count_t {
        auto* file = static_cast<MemoryFile*>(data);
        const sf_count_t base = whence == SEEK_SET   ? 0
                                : whence == SEEK_CUR ? file->At
                                                     : static_cast<sf_count_t>(file->Bytes.size());
        // A place before the start becomes 0, but one past the end is kept: a read there gives 0
        // bytes, and a write fills the gap with zero bytes.
        file->At = std::max<sf_count_t>(0, base + offset);
        return file->At;
    };
    io.read = [](void* ptr, sf_count_t count, void* data) -> sf_count_t {
        auto* file = static_cast<MemoryFile*>(data);
        const auto size = static_cast<sf_count_t>(file->Bytes.size());
        const sf_count_t n = std::clamp<sf_count_t>(size - file->At, 0, count);
        std::memcpy(ptr, file->Bytes.data() + file->At, static_cast<std::size_t>(n));
        file->At += n;
        return n;
    };
    io.write = [](const void* ptr, sf_count_t count, void* data) -> sf_count_t {
        auto* file = static_cast<MemoryFile*>(data);
        const auto end = static_cast<std::size_t>(file->At + count);
        // Grows only when the write passes the end, so a header rewritten at the start leaves the
        // sound behind it alone. With 100 bytes held, 42 written at 0 keep the size at 100, while
        // 20 written at 90 make it 110.
        if (file->Bytes.size() < end) {
            file->Bytes.resize(end);
        }
        std::memcpy(file->Bytes.data() + file->At, ptr, static_cast<std::size_t>(count));
        file->At += count;
        return count;
    };
    io.tell = [](void* data) -> sf_count_t { return static_cast<MemoryFile*>(data)->At; };
    return io;
}

} // namespace

std::string EncodeTake(const TakeSound& take) {
    MemoryFile file;
    SF_VIRTUAL_IO io = MemoryIo();
    SF_INFO info{};
    info.samplerate = take.Rate;
    info.channels = 1;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sound) {
        // Without a handle, libsndfile keeps the reason for a failed open in its global error,
        // which a null argument asks for.
        throw Error(std::string("the take cannot be encoded: ") + sf_strerror(nullptr));
    }
    // Without clipping, a sample beyond full scale could wrap round to the opposite sign on its
    // way to 16 bits.
    sf_command(sound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const auto count = static_cast<sf_count_t>(take.Samples.size());
    const sf_count_t wrote = sf_writef_float(sound, take.Samples.data(), count);
    // Copied before the close, which ends the handle. The bytes are complete only after sf_close,
    // since the encoder still writes through the callbacks there.
    const std::string reason = sf_strerror(sound);
    sf_close(sound);
    if (wrote != count) {
        throw Error("the take cannot be encoded: " + reason);
    }
    // A member of a local is not moved on return by itself; the move spares a copy of the whole
    // file.
    return std::move(file.Bytes);
}

void WriteTake(const std::string& path, const TakeSound& take) {
    ReplaceFileAtomically(path, EncodeTake(take));
}

std::optional<TakeSound> ReadTake(const std::string& path) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(path.c_str(), SFM_READ, &info);
    if (!sound) {
        return std::nullopt;
    }
    std::optional<TakeSound> take;
    if (info.channels == 1 && info.samplerate > 0 && info.frames >= 0) {
        take.emplace();
        take->Rate = info.samplerate;
        take->Samples.resize(static_cast<std::size_t>(info.frames));
        const sf_count_t got = sf_readf_float(sound, take->Samples.data(), info.frames);
        // A file cut short yields fewer frames than its header promises: the samples shrink to
        // those read, and a negative count leaves none.
        take->Samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(got, 0)));
    }
    sf_close(sound);
    return take;
}

} // namespace qvl
