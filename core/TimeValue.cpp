#include "TimeValue.h"

#include <algorithm>
#include <limits>

namespace qvl {

namespace {

int32_t ClampToInt32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Adding the bias and dropping the first character pads non-negative parts; negative
// parts come out shorter, and that text is what is shown.
std::string BiasedPart(int32_t part, int32_t bias)
{
    return std::to_string(part + bias).substr(1);
}

} // namespace

std::string FormatTime(int32_t t)
{
    const int32_t seconds = t / 1000;
    return std::to_string(seconds / 60) + ":" + BiasedPart(seconds % 60, 100) + "." +
           BiasedPart(t % 1000, 1000);
}

int32_t TimeToSliderPos(int32_t t) { return t / SliderStepMs; }

int32_t SliderPosToTime(int32_t pos) { return ClampToInt32(int64_t{pos} * SliderStepMs); }

TimeFields SplitTime(int32_t t)
{
    const int32_t seconds = t / 1000;
    return TimeFields{seconds / 60, seconds % 60, t % 1000};
}

int32_t ComposeTime(int32_t minutes, int32_t seconds, int32_t millis)
{
    return ClampToInt32(int64_t{minutes} * 60000 + int64_t{seconds} * 1000 + millis);
}

int32_t RoundToSliderStep(int32_t t) { return t - t % SliderStepMs; }

int32_t AddTimes(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t SubtractTimes(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

} // namespace qvl
