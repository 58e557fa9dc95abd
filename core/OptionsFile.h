#pragma once
#include "LessonTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace qvl {

constexpr const char* OptionsFileName = "prjqvl.ini";

// Moves rest's first comma-separated field into field.
void NextField(std::string& field, std::string& rest);

struct BadOptionsLine {
    int LineNumber; // 1-based
    std::string Message; // "'<text>' is not a valid integer value"
};

struct OptionsLoadReport {
    std::vector<BadOptionsLine> BadLines;
    bool Ok() const { return BadLines.empty(); }
    // One text for the error box listing every bad line by number; empty when Ok().
    std::string Message() const;
};

// The options file of one course directory. Reading goes on past a bad line (each
// line is stored whole or not at all); after lines were skipped, the first write
// keeps the old file as "prjqvl.ini.bak".
class OptionsFile {
public:
    explicit OptionsFile(std::string courseDir);

    // Missing or unreadable file: nothing read, nothing reported.
    OptionsLoadReport Load(LessonTable& table);
    // Replaces the file atomically; returns the error text, empty on success.
    std::string Save(const LessonTable& table);

    std::string Path() const; // the file's full path as found (case-insensitive)

    // The bytes Save writes for a table.
    static std::string Serialize(const LessonTable& table);
    // What Load does with the file's bytes.
    static OptionsLoadReport Parse(std::string_view bytes, LessonTable& table);

private:
    std::string courseDir_;
    bool backupPending_ = false;
};

} // namespace qvl
