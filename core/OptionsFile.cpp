#include "OptionsFile.h"

#include "Error.h"
#include "FileAccess.h"
#include "IntConv.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace qvl {

namespace {

constexpr const char* BackupFileName = "prjqvl.ini.bak";
constexpr char EndOfFileByte = 26; // Ctrl-Z

struct ParsedLine {
    int Book = 0;
    int Slot = 0;
    TLessonRec Rec;
};

// Either the whole record of a line or the reason it names none.
std::optional<ParsedLine> ParseLine(std::string line, std::string& message)
{
    std::string book, slot, voice, start, end, title;
    NextField(book, line);
    NextField(slot, line);
    NextField(voice, line);
    NextField(start, line);
    NextField(end, line);
    NextField(title, line);

    int32_t numbers[4] = {};
    const std::string* fields[4] = {&book, &slot, &start, &end};
    for (int i = 0; i < 4; ++i) {
        const std::optional<int32_t> value = TryStrToInt(*fields[i]);
        if (!value) {
            message = InvalidIntegerMessage(*fields[i]);
            return std::nullopt;
        }
        numbers[i] = *value;
    }

    // Only the low 8 bits of book and slot count, as they always have.
    const int book8 = static_cast<uint8_t>(numbers[0]);
    const int slot8 = static_cast<uint8_t>(numbers[1]);
    if (book8 >= BookCount || slot8 >= SlotCount) {
        message = "book " + std::to_string(numbers[0]) + ", slot " + std::to_string(numbers[1]) +
                  " names no lesson";
        return std::nullopt;
    }

    ParsedLine parsed;
    parsed.Book = book8;
    parsed.Slot = slot8;
    parsed.Rec.VoiceFile = voice;
    parsed.Rec.StartMs = numbers[2];
    parsed.Rec.EndMs = numbers[3];
    parsed.Rec.Title = title;
    return parsed;
}

} // namespace

void NextField(std::string& field, std::string& rest)
{
    const std::size_t comma = rest.find(',');
    if (comma == std::string::npos) {
        field = std::move(rest);
        rest.clear();
        return;
    }
    field.assign(rest, 0, comma);
    rest.erase(0, comma + 1);
}

std::string OptionsLoadReport::Message() const
{
    std::string text;
    for (const BadOptionsLine& bad : BadLines) {
        if (!text.empty())
            text += '\n';
        text += "Line " + std::to_string(bad.LineNumber) + ": " + bad.Message;
    }
    return text;
}

OptionsFile::OptionsFile(std::string courseDir) : courseDir_(AbsolutePath(courseDir)) {}

std::string OptionsFile::Path() const { return ResolvePath(courseDir_, OptionsFileName); }

OptionsLoadReport OptionsFile::Load(LessonTable& table)
{
    std::string bytes;
    try {
        bytes = ReadFileBytes(Path());
    } catch (const Error&) {
        return {};
    }
    OptionsLoadReport report = Parse(bytes, table);
    if (!report.Ok())
        backupPending_ = true;
    return report;
}

OptionsLoadReport OptionsFile::Parse(std::string_view bytes, LessonTable& table)
{
    OptionsLoadReport report;
    const std::string_view content = bytes.substr(0, bytes.find(EndOfFileByte));

    std::size_t pos = 0;
    int lineNumber = 0;
    while (pos < content.size()) {
        ++lineNumber;
        const std::size_t lineFeed = content.find('\n', pos);
        const std::size_t stop = lineFeed == std::string_view::npos ? content.size() : lineFeed;
        std::string line(content.substr(pos, stop - pos));
        pos = stop + 1;
        // The CR of CR LF goes with the break; a lone one is dropped all the same.
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        std::string message;
        if (std::optional<ParsedLine> parsed = ParseLine(std::move(line), message))
            table.At(parsed->Book, parsed->Slot) = std::move(parsed->Rec);
        else
            report.BadLines.push_back(BadOptionsLine{lineNumber, std::move(message)});
    }
    return report;
}

std::string OptionsFile::Save(const LessonTable& table)
{
    try {
        const std::string path = Path();
        // The skipped lines exist only in the old file; keep it before it is replaced.
        if (backupPending_ && IsPlainFile(path))
            ReplaceFileAtomically(ResolvePath(courseDir_, BackupFileName), ReadFileBytes(path));
        ReplaceFileAtomically(path, Serialize(table));
        backupPending_ = false;
        return {};
    } catch (const Error& e) {
        return e.what();
    }
}

std::string OptionsFile::Serialize(const LessonTable& table)
{
    std::string bytes;
    for (int book = 0; book < BookCount; ++book) {
        for (int slot = 0; slot < SlotCount; ++slot) {
            const TLessonRec& rec = table.At(book, slot);
            if (rec.VoiceFile.Empty())
                continue;
            bytes += std::to_string(book) + ',' + std::to_string(slot) + ',' + rec.VoiceFile.Str() + ',' +
                     std::to_string(rec.StartMs) + ',' + std::to_string(rec.EndMs) + ',' + rec.Title.Str() +
                     "\r\n";
        }
    }
    return bytes;
}

} // namespace qvl
