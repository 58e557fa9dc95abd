#include "TableMerge.h"

namespace qvl {

namespace {

// What the options file keeps of a record: nothing at all without a voice file.
TLessonRec AsStored(const TLessonRec& rec) { return rec.VoiceFile.Empty() ? TLessonRec{} : rec; }

} // namespace

TableMerge MergeTables(const LessonTable& base, const LessonTable& ours, const LessonTable& disk)
{
    TableMerge result{ours, {}};
    for (int book = 0; book < BookCount; ++book) {
        for (int slot = 0; slot < SlotCount; ++slot) {
            const TLessonRec was = AsStored(base.At(book, slot));
            const TLessonRec mine = AsStored(ours.At(book, slot));
            const TLessonRec theirs = AsStored(disk.At(book, slot));
            if (theirs == was)
                continue;
            if (mine == was)
                result.Merged.At(book, slot) = disk.At(book, slot);
            else if (theirs != mine)
                result.Clashes.push_back({book, slot});
        }
    }
    return result;
}

} // namespace qvl
