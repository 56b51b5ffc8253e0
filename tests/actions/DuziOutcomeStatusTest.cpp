/*
 * Checks how the end of a process becomes a status number and one short line for the user: an exit
 * keeps its own code and takes its detail from the error text, while the other ends have fixed
 * codes and wording.
 */
#include "actions/DuziOutcomeStatus.h"

#include <gtest/gtest.h>

using namespace vorn;
using Outcome = DuziProcessJob::Outcome;

TEST(DuziOutcomeStatus, GivesEachOutcomeAStatusAndADetail)
{
    const std::string long130 = std::string(130, 'a');
    struct Case {
        Outcome outcome;
        std::string errorText;
        DuziOutcomeStatus expected;
    };
    // The detail is the last line with content, trimmed; a carriage return and U+2028 also end a
    // line. Beyond 120 characters it is cut and given an ellipsis. An e with a combining accent
    // counts as one, so 119 letters plus it fill the limit.
    const Case cases[] = {
        {Outcome::exited(0), "", {0, ""}},
        {Outcome::exited(3), "first\n  last line \t\n\n", {3, "last line"}},
        {Outcome::exited(1), "one\rtwo\xE2\x80\xA8three", {1, "three"}},
        {Outcome::exited(2), long130, {2, std::string(120, 'a') + "\u2026"}},
        {Outcome::exited(2), std::string(120, 'b'), {2, std::string(120, 'b')}},
        {Outcome::exited(1), std::string(119, 'c') + "e\xCC\x81" "dd", {1, std::string(119, 'c') + "e\xCC\x81\u2026"}},
        {Outcome::timedOut(), "ignored", {124, "It took too long and was stopped"}},
        {Outcome::cancelled(), "", {130, "It was stopped"}},
        {Outcome::failedToStart(), "", {127, "Could not start zsh"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DuziOutcomeStatus::of(c.outcome, c.errorText, "/usr/bin/zsh"), c.expected) << c.errorText;
    }
    // A bare name is used as it is; from a path, as above, only the last part is shown.
    EXPECT_EQ(DuziOutcomeStatus::of(Outcome::failedToStart(), "", "xterm").detail, "Could not start xterm");
}
