/*
 * Runs a table of listening rules through ChooseListeningSpan and compares the action, the end
 * time and the wrap target it returns. The cases settle which of three things governs playback:
 * the lesson's end mark, Repeat, or a loop between A and B. They also fix the order among them,
 * for instance that an end mark before B takes effect ahead of the loop, and that editing stops at
 * the mark whatever Repeat and the loop say.
 */
#include "ListeningSpan.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

using Kind = ListeningSpan::Kind;

TEST(ListeningSpan, FollowsTheRulesTheTickApplies)
{
    const struct {
        const char* Case;
        // A and B, the last two values, count from the start mark: with the start at 1000, A 200
        // and B 800 give a wrap at 1800 back to 1200.
        ListeningRules Rules;
        ListeningSpan Span;
    } cases[] = {
        {"editing stops at the end mark", {true, 1000, 3000, true, false, true, 200, 800}, {Kind::Stop, 3000, 0}},
        {"editing without an end mark", {true, 1000, 0, false, false, false, 0, 0}, {}},
        {"listening with Repeat wraps to the start mark", {false, 1000, 3000, true, false, false, 0, 2000}, {Kind::Wrap, 3000, 1000}},
        {"listening without Repeat stops at the end mark", {false, 1000, 3000, false, false, false, 0, 2000}, {Kind::Stop, 3000, 0}},
        {"an active loop wraps from B to A", {false, 1000, 3000, false, false, true, 200, 800}, {Kind::Wrap, 1800, 1200}},
        {"a loop over the whole lesson loops", {false, 1000, 3000, false, false, true, 0, 2000}, {Kind::Wrap, 3000, 1000}},
        {"B past the end mark: the end comes first", {false, 1000, 3000, true, false, true, 200, 2500}, {Kind::Wrap, 3000, 1000}},
        {"B past the end mark without Repeat", {false, 1000, 3000, false, false, true, 200, 2500}, {Kind::Stop, 3000, 0}},
        {"a shown pair with B before A is no loop", {false, 1000, 3000, false, false, true, 800, 200}, {Kind::Stop, 3000, 0}},
        {"no end mark: only the loop", {false, 0, 0, false, false, true, 500, 900}, {Kind::Wrap, 900, 500}},
        {"no end mark and no loop", {false, 0, 0, true, false, false, 0, 0}, {}},
        {"the last lesson without Repeat plays on", {false, 1000, 3000, false, true, false, 0, 2000}, {}},
        {"the last lesson with Repeat still repeats", {false, 1000, 3000, true, true, false, 0, 2000}, {Kind::Wrap, 3000, 1000}},
        {"the last lesson's loop still loops", {false, 1000, 3000, false, true, true, 200, 800}, {Kind::Wrap, 1800, 1200}},
        {"editing the last lesson stops at the end mark", {true, 1000, 3000, false, true, false, 0, 2000}, {Kind::Stop, 3000, 0}},
        {"Repeat with the start at the end", {false, 3000, 3000, true, false, false, 0, 0}, {Kind::Stop, 3000, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const ListeningSpan got = ChooseListeningSpan(c.Rules);
        // Compared as int so that a failure prints plain numbers.
        EXPECT_EQ(int(got.Action), int(c.Span.Action));
        EXPECT_EQ(got.EndMs, c.Span.EndMs);
        EXPECT_EQ(got.WrapToMs, c.Span.WrapToMs);
    }
}

} // namespace
} // namespace qvl
