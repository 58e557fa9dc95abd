/*
 * Converts between Unix times, civil dates and a running day number, so that days compare and
 * subtract as plain integers. LocalDay finds the date in the local time zone and passes it to
 * DayOfDate, whose inverse is DateOfDay.
 */
#include "CalendarDay.h"

#include <chrono>
#include <ctime>

namespace qvl {

int64_t LocalDay(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0: local 2 January 1970 is passed as {1970, 1, 2}
    // and gives day 1.
    return DayOfDate({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

int64_t DayOfDate(const CivilDate& date) {
    const std::chrono::year_month_day ymd{std::chrono::year(date.Year),
                                          std::chrono::month(static_cast<unsigned>(date.Month)),
                                          std::chrono::day(static_cast<unsigned>(date.Day))};
    return std::chrono::sys_days(ymd).time_since_epoch().count();
}

CivilDate DateOfDay(int64_t day) {
    const std::chrono::year_month_day ymd{
        std::chrono::sys_days(std::chrono::days(day))};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

} // namespace qvl
