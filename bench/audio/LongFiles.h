/*
 * Makes synthetic MP3 files by running a shell pipeline and hands back their paths. A file already
 * in the cache folder is returned as it is, so only the first request pays for the encoding.
 * CbrFile and VbrFile differ just in file name and lame options, and a pipeline that reports
 * failure ends the process.
 */
#pragma once
// Two-hour voice files for the benchmarks, made once (sox and lame) in a cache folder
// of the build.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace qvl::bench {

constexpr int TwoHoursSeconds = 7200;

inline int Run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // A single quote cannot be escaped inside single quotes, so the text is closed, an escaped
        // quote added and the text reopened: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

inline std::string CacheFolder() {
    return QVL_BENCH_CACHE_DIR;
}

// Speech-like enough for the encoder: noise under a slowly swept tone.
inline std::string LongFile(const std::string& name, const std::string& lameOptions) {
    const std::filesystem::path dir = CacheFolder();
    const std::filesystem::path path = dir / name;
    if (std::filesystem::exists(path)) {
        return path.string();
    }
    std::filesystem::create_directories(dir);
    // Encoded under another name and renamed at the end, so an interrupted run leaves no half file
    // that the exists check above would accept.
    const std::filesystem::path partial = dir / (name + ".part");
    std::cerr << "making " << path << " (once; takes a minute)\n";
    const std::string seconds = std::to_string(TwoHoursSeconds);
    const std::string command = "sox -q -n -r 44100 -c 1 -b 16 -e signed -t raw - synth " + seconds +
                                " pinknoise vol 0.05 synth " + seconds + " sine mix 200-2000 vol 0.3" +
                                " | lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m m " +
                                lameOptions + " - " + Quote(partial.string());
    if (Run(command) != 0) {
        std::cerr << "cannot make " << path << " with sox and lame\n";
        std::exit(1);
    }
    std::filesystem::rename(partial, path);
    return path.string();
}

inline const std::string& CbrFile() {
    // Looked up on the first call only; later calls return the same string.
    static const std::string path = LongFile("two-hours-cbr128.mp3", "-q 9 -b 128");
    return path;
}

inline const std::string& VbrFile() {
    static const std::string path = LongFile("two-hours-vbr.mp3", "-q 9 -V 5");
    return path;
}

} // namespace qvl::bench
