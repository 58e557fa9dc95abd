#pragma once
#include <cstdint>
#include <string>

namespace qvl {

// Times are signed 32-bit milliseconds; division truncates toward zero.
constexpr int32_t SliderStepMs = 50;

std::string FormatTime(int32_t t);
int32_t TimeToSliderPos(int32_t t);   // t div 50
int32_t SliderPosToTime(int32_t pos); // pos * 50, clamped to the 32-bit range

struct TimeFields {
    int32_t Minutes = 0;
    int32_t Seconds = 0;
    int32_t Millis = 0;
    bool operator==(const TimeFields&) const = default;
};

TimeFields SplitTime(int32_t t);
// Computed wide and clamped to the 32-bit range, so no field values overflow.
int32_t ComposeTime(int32_t minutes, int32_t seconds, int32_t millis);
int32_t RoundToSliderStep(int32_t t); // t - (t mod 50)

// Sums and differences of time values wrap at 32 bits, as the marks' arithmetic always
// did, instead of overflowing: marks come from the options file unchecked.
int32_t AddTimes(int32_t a, int32_t b);
int32_t SubtractTimes(int32_t a, int32_t b);

} // namespace qvl
