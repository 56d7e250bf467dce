/*
 * Checks that a command wrapped by Guarded turns its exception into one message box instead of
 * throwing, and that another command on the same object still runs afterwards.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "AppTestSupport.h"
#include "CommandGuard.h"

namespace {

struct TFailingCommands {
    void OutOfPaper() { throw std::runtime_error("out of paper"); }
    void Fine() { ++Runs; }
    int Runs = 0;
};

TEST(CommandGuard, AFailureIsShownInABoxAndGoesNoFurther) {
    TBoxAnswers boxes;
    TFailingCommands commands;

    EXPECT_NO_THROW(Guarded(&commands, &TFailingCommands::OutOfPaper)());
    // Fine adds no box, so the single box counted below belongs to the failure.
    Guarded(&commands, &TFailingCommands::Fine)();

    ASSERT_EQ(boxes.Shown.size(), 1U);
    EXPECT_EQ(boxes.Shown[0].Caption, "Parsetta");
    EXPECT_EQ(boxes.Shown[0].Text, "out of paper");
    EXPECT_EQ(boxes.Shown[0].Buttons, TMessageBox::TButtons::Ok);
    EXPECT_EQ(commands.Runs, 1);
}

} // namespace
