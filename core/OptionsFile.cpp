#include "OptionsFile.h"

#include "Error.h"
#include "FileAccess.h"
#include "IntConv.h"
#include "ReadableFile.h"
#include "TableMerge.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace qvl {

namespace {

constexpr char EndOfFileByte = 26; // Ctrl-Z

struct ParsedLine {
    int Book = 0;
    int Slot = 0;
    TLessonRec Rec;
};

// Either the whole record of a line or the reason it names none.
std::optional<ParsedLine> ParseLine(std::string line, BadOptionsLine& bad)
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
            bad.Message = InvalidIntegerMessage(*fields[i]);
            bad.What = BadOptionsLine::Kind::NotAnInteger;
            bad.Field = *fields[i];
            return std::nullopt;
        }
        numbers[i] = *value;
    }

    // Only the low 8 bits of book and slot count, as they always have.
    const int book8 = static_cast<uint8_t>(numbers[0]);
    const int slot8 = static_cast<uint8_t>(numbers[1]);
    if (book8 >= BookCount || slot8 >= SlotCount) {
        bad.Message = "book " + std::to_string(numbers[0]) + ", slot " + std::to_string(numbers[1]) +
                      " names no lesson";
        bad.What = BadOptionsLine::Kind::NoSuchLesson;
        bad.Book = numbers[0];
        bad.Slot = numbers[1];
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

// Only line breaks and further Ctrl-Z bytes after the first one: nothing was left out.
bool HoldsOnlyBreaks(std::string_view rest)
{
    return rest.find_first_not_of("\r\n\x1A") == std::string_view::npos;
}

// Takes into table what another program wrote meanwhile; true when the disk's file holds
// something the merged table does not (a clash, or lines that do not read).
bool MergeWithDisk(const LessonTable& base, LessonTable& table, const std::string& disk)
{
    auto onDisk = std::make_unique<LessonTable>();
    const OptionsLoadReport diskReport = OptionsFile::Parse(disk, *onDisk);
    TableMerge merge = MergeTables(base, table, *onDisk);
    table = std::move(merge.Merged);
    return !merge.Clashes.empty() || !diskReport.Ok();
}

// Keeps bytes as the backup at path. A different backup there already holds what an
// earlier write dropped: it moves aside to path.1 (or the next free number) first.
void KeepBackup(const std::string& path, const std::string& bytes)
{
    // Whatever else is there (a link, say, which a write would follow) moves aside unread.
    struct stat st;
    const bool there = ::lstat(path.c_str(), &st) == 0;
    if (there && S_ISREG(st.st_mode)) {
        try {
            if (ReadFileBytes(path, OptionsFileCap) == bytes)
                return;
        } catch (const ReadError&) {
        }
    }
    if (there) {
        const auto taken = [](const std::string& name) {
            struct stat st;
            return ::lstat(name.c_str(), &st) == 0;
        };
        int number = 1;
        while (taken(path + "." + std::to_string(number)))
            ++number;
        const std::string aside = path + "." + std::to_string(number);
        if (::rename(path.c_str(), aside.c_str()) != 0)
            throw Error("Cannot create file \"" + aside + "\". " + std::strerror(errno));
    }
    ReplaceFileAtomically(path, bytes);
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
    OptionsLoadReport report;
    std::string bytes;
    try {
        bytes = ReadFileBytes(Path(), OptionsFileCap);
    } catch (const ReadError& e) {
        if (e.Problem() != ReadProblem::Missing) {
            unreadable_ = true;
            report.ReadFailure = e;
        }
        base_ = table;
        haveBaseline_ = true;
        return report;
    }
    report = Parse(bytes, table);
    if (!report.Ok())
        backupPending_ = true;
    known_ = std::move(bytes);
    base_ = table;
    haveBaseline_ = true;
    return report;
}

OptionsLoadReport OptionsFile::Parse(std::string_view bytes, LessonTable& table)
{
    OptionsLoadReport report;
    const std::size_t endMark = bytes.find(EndOfFileByte);
    const std::string_view content = bytes.substr(0, endMark);

    std::vector<int> lastLine(std::size_t(BookCount * SlotCount), 0); // the line that set each record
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
        BadOptionsLine bad;
        bad.LineNumber = lineNumber;
        std::optional<ParsedLine> parsed = ParseLine(std::move(line), bad);
        if (!parsed) {
            report.BadLines.push_back(std::move(bad));
            continue;
        }
        // A later line for the same lesson wins, as it always has; the earlier one is not
        // written back.
        int& last = lastLine[std::size_t(parsed->Book * SlotCount + parsed->Slot)];
        if (last != 0) {
            BadOptionsLine given;
            given.LineNumber = last;
            given.What = BadOptionsLine::Kind::GivenAgain;
            given.Book = parsed->Book;
            given.Slot = parsed->Slot;
            given.LaterLine = lineNumber;
            given.Message = "book " + std::to_string(given.Book) + ", slot " + std::to_string(given.Slot) +
                            " is given again on line " + std::to_string(lineNumber) + ", which counts";
            report.BadLines.push_back(std::move(given));
        }
        last = lineNumber;
        table.At(parsed->Book, parsed->Slot) = std::move(parsed->Rec);
    }
    // Told only of the line that counts: a record without a voice file has no line.
    for (int book = 0; book < BookCount; ++book) {
        for (int slot = 0; slot < SlotCount; ++slot) {
            const int line = lastLine[std::size_t(book * SlotCount + slot)];
            if (line == 0 || !table.At(book, slot).VoiceFile.Empty())
                continue;
            BadOptionsLine none;
            none.LineNumber = line;
            none.What = BadOptionsLine::Kind::NoVoiceFile;
            none.Book = book;
            none.Slot = slot;
            none.Message = "no voice file, so the line is not written back";
            report.BadLines.push_back(std::move(none));
        }
    }
    // The mark ends reading as it always has; what stands after it is not lost unread.
    if (endMark != std::string_view::npos && !HoldsOnlyBreaks(bytes.substr(endMark))) {
        const auto breaks = std::count(content.begin(), content.end(), '\n');
        BadOptionsLine bad;
        bad.LineNumber = static_cast<int>(breaks) + 1;
        bad.Message = "a Ctrl-Z byte ends the file here; the rest of it was not read";
        bad.What = BadOptionsLine::Kind::StoppedEarly;
        report.BadLines.push_back(std::move(bad));
    }
    std::stable_sort(report.BadLines.begin(), report.BadLines.end(),
                     [](const BadOptionsLine& a, const BadOptionsLine& b) { return a.LineNumber < b.LineNumber; });
    return report;
}

std::string OptionsFile::Save(LessonTable& table)
{
    try {
        const std::string path = Path();
        if (unreadable_)
            return "Cannot create file \"" + path + "\". It could not be read when the program started";
        // What is there now: changed by another program since it was read or written?
        std::optional<std::string> disk;
        try {
            disk = ReadFileBytes(path, OptionsFileCap);
        } catch (const ReadError& e) {
            if (e.Problem() != ReadProblem::Missing && !consented_)
                throw;
        }
        bool keepDisk = backupPending_;
        if (haveBaseline_ && disk && disk != known_)
            keepDisk = MergeWithDisk(base_, table, *disk) || keepDisk;
        // Whatever of the old file the new one does not hold is kept beside it.
        if (keepDisk && disk)
            KeepBackup(ResolvePath(courseDir_, OptionsBackupFileName), *disk);
        std::string bytes = Serialize(table);
        ReplaceFileAtomically(path, bytes);
        backupPending_ = false;
        consented_ = false;
        known_ = std::move(bytes);
        base_ = table;
        haveBaseline_ = true;
        return {};
    } catch (const Error& e) {
        return e.Text();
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
