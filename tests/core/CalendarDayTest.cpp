/*
 * Checks the conversion between dates and day numbers in both directions, and the step from a
 * moment in UTC seconds to the local day, which depends on the process's time zone.
 */
#include "CalendarDay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace qvl {
namespace {

TEST(CalendarDayTest, DatesAndDaysBothWays) {
    struct Case {
        CivilDate Date;
        int64_t Day;
    };
    // Day 0 is 1 January 1970 and earlier days are negative. The year 2000 has a 29 February, so 1
    // March is one day later; 2100 has none.
    const std::vector<Case> cases{{{1970, 1, 1}, 0},       {{1969, 12, 31}, -1},
                                  {{2000, 2, 29}, 11016},  {{2000, 3, 1}, 11017},
                                  {{2026, 12, 25}, 20812}, {{2100, 3, 1}, 47541}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Day);
        EXPECT_EQ(DayOfDate(c.Date), c.Day);
        EXPECT_EQ(DateOfDay(c.Day), c.Date);
    }
}

// A day begins at the learner's midnight, not at Greenwich's.
TEST(CalendarDayTest, TheLocalDayFollowsTheTimeZone) {
    const char* before = std::getenv("TZ");
    // The value is copied because setenv may overwrite the text that getenv points to.
    const std::string saved = before != nullptr ? before : "";
    const int64_t lateInBeijing = DayOfDate({2026, 12, 25}) * 86400 + 17 * 3600; // 01:00 next day there
    ::setenv("TZ", "Asia/Shanghai", 1);
    ::tzset();
    // 17:00 UTC plus eight hours is 01:00 on the 26th. tzset has to follow each change of TZ for
    // the new zone to take effect.
    EXPECT_EQ(LocalDay(lateInBeijing), DayOfDate({2026, 12, 26}));
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(LocalDay(lateInBeijing), DayOfDate({2026, 12, 25}));
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    // 03:00 UTC is 22:00 on the previous evening in New York, where winter time is five hours
    // behind.
    EXPECT_EQ(LocalDay(DayOfDate({2026, 12, 25}) * 86400 + 3 * 3600), DayOfDate({2026, 12, 24}));
    // An unset TZ differs from an empty one, so it is removed again rather than set to "".
    if (before != nullptr) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

} // namespace
} // namespace qvl
