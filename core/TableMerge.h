#pragma once
#include "LessonTable.h"

#include <vector>

namespace qvl {

struct RecordPlace {
    int Book;
    int Slot;
    bool operator==(const RecordPlace&) const = default;
};

struct TableMerge {
    LessonTable Merged;
    std::vector<RecordPlace> Clashes; // changed here and on disk, to different records
};

// Two programs on one options file: base is the table as this run last read or wrote it,
// ours the table now, disk what the file holds now. A record is compared as the file
// holds it (one without a voice file is no record). Records changed in this run are
// ours; records changed only on disk are the disk's; the rest stay as they are here.
TableMerge MergeTables(const LessonTable& base, const LessonTable& ours, const LessonTable& disk);

} // namespace qvl
