#pragma once
#include <cstdint>

namespace qvl {

// A day of the learner's calendar, counted from 1970-01-01: what "studied today" and
// "due today" mean where the learner lives, whatever the hour.
int64_t LocalDay(int64_t unixSeconds);

struct CivilDate {
    int Year = 1970;
    int Month = 1; // 1 to 12
    int Day = 1;   // 1 to 31
    bool operator==(const CivilDate&) const = default;
};

int64_t DayOfDate(const CivilDate& date);
CivilDate DateOfDay(int64_t day);

} // namespace qvl
