#pragma once
#include "Error.h"
#include "LessonTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvl {

constexpr const char* OptionsFileName = "prjqvl.ini";
constexpr const char* OptionsBackupFileName = "prjqvl.ini.bak";

// Moves rest's first comma-separated field into field.
void NextField(std::string& field, std::string& rest);

struct BadOptionsLine {
    enum class Kind {
        NotAnInteger, // Field did not convert
        NoSuchLesson, // Book and Slot name no record
        StoppedEarly, // a Ctrl-Z byte ended the file with more after it
        GivenAgain,   // a later line (LaterLine) names the same record and counts instead
        NoVoiceFile,  // read, but a record without a voice file is never written
    };
    int LineNumber = 0; // 1-based
    std::string Message; // "'<text>' is not a valid integer value", ...
    Kind What = Kind::NotAnInteger;
    std::string Field;
    int32_t Book = 0;
    int32_t Slot = 0;
    int LaterLine = 0;
};

struct OptionsLoadReport {
    std::vector<BadOptionsLine> BadLines; // by line number
    // The file is there but could not be read; nothing was read from it.
    std::optional<ReadError> ReadFailure;
    bool Ok() const { return BadLines.empty() && !ReadFailure; }
    // The bad lines by number, one a line; empty when there are none.
    std::string Message() const;
};

// The options file of one course directory. Reading goes on past a bad line (each
// line is stored whole or not at all); when lines were skipped, or would not be written
// back (a lesson given again, a record without a voice file), the first write keeps the
// old file as "prjqvl.ini.bak", and a different one kept there before moves aside to
// "prjqvl.ini.bak.1" (or the next free number): no backup is written over. Only a missing file reads as an empty table:
// one that is there but cannot be read is reported and not written over unless the
// user agrees (ConsentToReplace). Before each write the file is compared with what
// was read or last written; when another program changed it meanwhile, the two are
// merged record by record (MergeTables), and the disk's side of a clash is kept in
// "prjqvl.ini.bak".
class OptionsFile {
public:
    explicit OptionsFile(std::string courseDir);

    OptionsLoadReport Load(LessonTable& table);
    // Replaces the file atomically; the table takes what the file now holds when
    // another program's records were merged in. Returns the error text, empty on success.
    std::string Save(LessonTable& table);

    // The file was there at start-up but could not be read, and nothing was written
    // over it since: a write needs the user's consent first.
    bool WriteNeedsConsent() const { return unreadable_; }
    void ConsentToReplace() { unreadable_ = false; consented_ = true; }

    std::string Path() const; // the file's full path as found (case-insensitive)

    // The bytes Save writes for a table.
    static std::string Serialize(const LessonTable& table);
    // What Load does with the file's bytes.
    static OptionsLoadReport Parse(std::string_view bytes, LessonTable& table);

private:
    std::string courseDir_;
    bool backupPending_ = false;
    bool unreadable_ = false;
    bool consented_ = false;
    bool haveBaseline_ = false;        // read or written in this run: known_ and base_ hold
    std::optional<std::string> known_; // the file's bytes as last read or written; none: no file
    LessonTable base_;                 // the table as it was when known_ was read or written
};

} // namespace qvl
