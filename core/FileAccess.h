#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qvl {

// Maps a lesson-data path (backslashes, relative to root) to a file: every component
// is found by its exact name, else by the one name in that folder that matches without
// regard to ASCII case (the first in byte order if several do), else kept as written.
// The result is absolute when root is.
std::string ResolvePath(const std::string& root, std::string_view dataPath);

// True for a regular file or a link to one (the "attribute mask 39" search).
bool IsPlainFile(const std::string& path);

// Regular files (or links to them) of dir whose name ends in ".mp3" in any case,
// dot files included, in byte order.
std::vector<std::string> ListVoiceFiles(const std::string& dir);

// Writes a temporary file beside path, flushes it to disk and renames it over path.
// A target that exists and is read-only, or a missing folder, fails with
// qvl::Error("Cannot create file \"<path>\". <reason>"); a failed write leaves the
// previous file whole. An existing file keeps its permissions. A symbolic link stays a
// link: the file it points to is replaced, in that file's folder. A writable file in a
// folder that takes no new file is written in place, after its old bytes are kept in
// KeptCopyFolder(): removed again when the write succeeds, named in the error when not.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// The program's folder in the desktop's cache folder ($XDG_CACHE_HOME/PrjQVL, else
// ~/.cache/PrjQVL; "" when there is neither): the levels and frame indexes of voice
// files, for the program and the tool alike.
std::string ProgramCacheFolder();

// Where a file written in place is kept meanwhile: the "kept" folder in the program's
// cache folder ("" when there is none).
std::string KeptCopyFolder();

// Where a write to path lands, links followed (on the way and at its end), when that is
// outside the folder root; empty when it stays inside.
std::string WriteTargetOutside(const std::string& root, const std::string& path);

// The absolute form of path (not resolving links).
std::string AbsolutePath(const std::string& path);

} // namespace qvl
