#include "ListeningSpan.h"

#include "TimeValue.h"

namespace qvl {

ListeningSpan ChooseListeningSpan(const ListeningRules& r)
{
    using Kind = ListeningSpan::Kind;
    const bool hasEnd = r.MarkEnd > 0;
    if (r.Editing)
        return hasEnd ? ListeningSpan{Kind::Stop, r.MarkEnd, 0} : ListeningSpan{};
    const int32_t a = AddTimes(r.MarkStart, r.LoopFrom);
    const int32_t b = AddTimes(r.MarkStart, r.LoopTo);
    // A loop that reaches past the end mark meets the end first; one that ends on it loops.
    if (r.LoopActive && a < b && (!hasEnd || b <= r.MarkEnd))
        return {Kind::Wrap, b, a};
    if (!hasEnd)
        return {};
    // A start at or past the end would wrap onto its own end: the tick's replay does it.
    if (r.Repeat && r.MarkStart < r.MarkEnd)
        return {Kind::Wrap, r.MarkEnd, r.MarkStart};
    if (!r.Repeat && r.LastLesson)
        return {};
    return {Kind::Stop, r.MarkEnd, 0};
}

} // namespace qvl
