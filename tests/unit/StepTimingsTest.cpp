// The scoped step timer behind the proxy-test bench's breakdown: each timed
// scope counts once, whatever way it ends, and nothing while switched off.
#include "net/StepTimings.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of the table below: a body run with timing switched on or off, and the counts it should
// leave for STEP_SETUP and STEP_DRIVE.
struct TimerCase
{
    const char* pszName;
    bool bOn;
    std::function<void()> body;
    LONGLONG nSetup;  // expected counts of the two steps used
    LONGLONG nDrive;
};

// Times one 20 ms sleep under the given step, and the timer ends with the function's scope.
void TimedSleep(TimedStep step)
{
    CStepTimer timer(step);
    ::Sleep(20);
}

class StepTimingsTest : public ::testing::Test
{
protected:
    // Timing is switched on and off globally, so each test leaves it off for the next.
    void TearDown() override { CStepTimings::SwitchOn(false); }
};

TEST_F(StepTimingsTest, EachTimedScopeCountsOnce)
{
    const TimerCase cases[] = {
        { "off: nothing is added", false, [] { TimedSleep(STEP_SETUP); }, 0, 0 },
        { "a scope", true, [] { TimedSleep(STEP_SETUP); }, 1, 0 },
        { "stopped early, then the scope ends", true,
          [] {
              CStepTimer timer(STEP_SETUP);
              ::Sleep(20);
              timer.Stop();
              // A second Stop, and the scope end after it, add nothing more, since the row expects
              // one count.
              timer.Stop();
          },
          1, 0 },
        { "nested steps, each its own", true,
          [] {
              // The outer drive timer runs across both inner setup scopes and still counts once.
              CStepTimer drive(STEP_DRIVE);
              TimedSleep(STEP_SETUP);
              TimedSleep(STEP_SETUP);
          },
          2, 1 },
        { "left by an early return", true,
          [] {
              // Rounds 0 and 1 each count a drive scope, the second as the return leaves it; round
              // 2 never runs, hence 2.
              for (int i = 0; i < 3; ++i) {
                  CStepTimer timer(STEP_DRIVE);
                  ::Sleep(20);
                  if (i == 1)
                      return;
              }
          },
          0, 2 },
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Nothing else clears the totals between rows, so these exact counts expect each row to
        // start from zero.
        CStepTimings::SwitchOn(c.bOn);
        c.body();
        const StepTimingTotals totals = CStepTimings::Totals();
        EXPECT_EQ(c.nSetup, totals.nStepCount[STEP_SETUP]);
        EXPECT_EQ(c.nDrive, totals.nStepCount[STEP_DRIVE]);
        // Every counted scope slept 20 ms; a coarse clock may shave a little.
        EXPECT_GE(totals.dStepMs[STEP_SETUP], 15.0 * c.nSetup);
        EXPECT_GE(totals.dStepMs[STEP_DRIVE], 15.0 * c.nDrive);
        EXPECT_EQ(0, totals.nStepCount[STEP_SELECT]) << "no other step is touched";
    }
}

TEST_F(StepTimingsTest, ATimerStartedWhileOffAddsNothingOnceSwitchedOn)
{
    CStepTimings::SwitchOn(false);
    {
        CStepTimer timer(STEP_SETUP);
        // A timer made while off reports 0 from Start, and switching on before its scope ends does
        // not make it count.
        EXPECT_EQ(0, timer.Start());
        CStepTimings::SwitchOn(true);
    }
    EXPECT_EQ(0, CStepTimings::Totals().nStepCount[STEP_SETUP]);
}

}  // namespace
