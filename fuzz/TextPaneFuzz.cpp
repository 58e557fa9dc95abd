#include "FuzzCheck.h"
#include "TextPane.h"

#include <QApplication>

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace qvl;

namespace {

std::string& TempFile()
{
    static std::string path;
    return path;
}

void RemoveTempFile()
{
    unlink(TempFile().c_str());
    rmdir(std::filesystem::path(TempFile()).parent_path().c_str());
}

// What the pane should give back for a file: every break, be it CR LF, a lone CR or a
// lone LF, as CR LF, and every other byte as it was.
std::string WithCrLfBreaks(const uint8_t* data, size_t size)
{
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\r' || data[i] == '\n') {
            text += "\r\n";
            if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
                ++i;
        } else {
            text.push_back(char(data[i]));
        }
    }
    return text;
}

std::string WithoutBreaks(const std::string& text)
{
    std::string rest;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0)
            ++i;
        else
            rest.push_back(text[i]);
    }
    return rest;
}

std::string Concatenated(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    std::string dir = (std::filesystem::temp_directory_path() / "qvl-fuzz-pane.XXXXXX").string();
    FuzzCheck(mkdtemp(dir.data()) != nullptr, "a temporary folder");
    TempFile() = dir + "/01.txt";
    std::atexit(RemoveTempFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = open(TempFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    FuzzCheck(fd >= 0 && write(fd, data, size) == ssize_t(size) && close(fd) == 0, "the text file can be written");

    // A pane that was never shown does not wrap: its lines are the stored ones.
    static TextPane pane;
    pane.LoadFromFile(TempFile());
    const std::string text = pane.Text();
    if (IsMarkedEncoding(pane.Encoding())) {
        // UTF-16 or UTF-8 with a mark: what is saved loads back as the same text.
        const std::string saved = pane.FileBytes();
        FuzzCheck(DetectEncoding(saved) == pane.Encoding(), "a marked text is saved with its mark");
        FuzzCheck(EncodeText(DecodeText(saved, pane.Encoding()), pane.Encoding()) == saved,
                  "a saved marked text loads back the same");
    } else {
        FuzzCheck(text == WithCrLfBreaks(data, size), "a loaded file saves back with CR LF breaks only");
    }
    // A displayed line may end without a break (a line separator character), but no
    // byte is lost or doubled between the lines, and every break starts a new one.
    const std::vector<std::string> lines = pane.Lines();
    FuzzCheck(Concatenated(lines) == WithoutBreaks(text), "the lines hold the text's bytes in order");
    const size_t breaks = (text.size() - WithoutBreaks(text).size()) / 2;
    const bool endsWithBreak = text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
    FuzzCheck(lines.size() >= breaks + (text.empty() || endsWithBreak ? 0 : 1), "every break starts a line");
    FuzzCheck(!pane.Modified(), "loading clears the modified flag");
    return 0;
}
