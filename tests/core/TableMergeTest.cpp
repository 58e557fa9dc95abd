#include "TableMerge.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

TLessonRec Rec(const char* voice, int32_t end, const char* title = "")
{
    TLessonRec rec;
    rec.VoiceFile = voice;
    rec.EndMs = end;
    rec.Title = title;
    return rec;
}

// One record at a time: what it was when this run read or wrote the file, what it is
// here now, what the file holds now, and what the merge keeps.
TEST(MergeTables, EachRecordGoesToTheSideThatChangedItAndThisRunWinsAClash)
{
    const TLessonRec a = Rec("a.mp3", 100);
    const TLessonRec mine = Rec("a.mp3", 200);
    const TLessonRec theirs = Rec("a.mp3", 300);
    const TLessonRec none;
    const TLessonRec titleOnly = Rec("", 0, "A title");
    struct Case {
        const char* Name;
        TLessonRec Base, Ours, Disk, Merged;
        bool Clash;
    } const cases[] = {
        {"nobody changed it", a, a, a, a, false},
        {"changed here", a, mine, a, mine, false},
        {"changed there", a, a, theirs, theirs, false},
        {"both, alike", a, mine, mine, mine, false},
        {"both, differently", a, mine, theirs, mine, true},
        {"added there", none, none, theirs, theirs, false},
        {"removed there", a, a, none, none, false},
        {"added here", none, mine, none, mine, false},
        // No voice file, so no record in the file: a title alone is no change of it.
        {"a title here without a voice file", none, titleOnly, theirs, theirs, false},
        {"a title here, nothing there", none, titleOnly, none, titleOnly, false},
    };
    for (const Case& c : cases) {
        LessonTable base, ours, disk;
        base.At(2, 7) = c.Base;
        ours.At(2, 7) = c.Ours;
        disk.At(2, 7) = c.Disk;
        // A record nobody touched elsewhere stays as it is.
        for (LessonTable* t : {&base, &ours, &disk})
            t->At(0, 0) = Rec("kept.mp3", 1);
        const TableMerge merge = MergeTables(base, ours, disk);
        EXPECT_EQ(merge.Merged.At(2, 7), c.Merged) << c.Name;
        EXPECT_EQ(merge.Merged.At(0, 0), Rec("kept.mp3", 1)) << c.Name;
        const std::vector<RecordPlace> clashes =
            c.Clash ? std::vector<RecordPlace>{{2, 7}} : std::vector<RecordPlace>{};
        EXPECT_EQ(merge.Clashes, clashes) << c.Name;
    }
}

} // namespace
} // namespace qvl
