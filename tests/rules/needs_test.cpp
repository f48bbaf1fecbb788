#include "rules_fixture.h"

namespace {

using Needs = RulesTest;

std::string panel_head() {
  return panel_lines.empty() ? "" : panel_lines[0];
}

TEST_F(Needs, StartingNeedsDrawnInOrder) {
  for (int r : {1, 2, 3, 4}) expect({0, 8, r});
  draw_starting_needs();
  EXPECT_EQ(self_esteem, 65);
  EXPECT_EQ(fatigue, 10);
  EXPECT_EQ(caffeine, 55);
  EXPECT_EQ(starvation, 40);
}

TEST_F(Needs, PanelTextsVerbatim) {
  set_panel_text(0);
  EXPECT_EQ(panel_lines,
            (std::vector<std::string>{"MY APARTMENT", "This is my home. I'm the",
                                      "blue haired guy. I must make ", "a game in 48 hours.",
                                      "Failure is not an option.", "", "(Use the mouse)"}));
  set_panel_text(3);
  EXPECT_EQ(panel_lines, (std::vector<std::string>{"HUNGRY", "Could go for somethind edible",
                                                   "My stomach is distracting"}));
  set_panel_text(7);  // no such row: the panel stays
  EXPECT_EQ(panel_head(), "HUNGRY");
}

// One uneventful hour: the wear and its clamps.
TEST_F(Needs, HourlyWearAndClamps) {
  struct Case {
    int self_esteem, caffeine, starvation;
    int want_self_esteem, want_caffeine, want_starvation;
  };
  const Case cases[] = {
      {80, 50, 20, 70, 45, 23},
      {5, 3, 99, 0, 0, 100},
      {-15, 0, 100, 0, 0, 100},  // a narrator click may leave it below 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.self_esteem);
    fresh_game();
    self_esteem = c.self_esteem;
    caffeine = c.caffeine;
    starvation = c.starvation;
    fatigue = 10;
    quiet_hours(1);
    EXPECT_EQ(pass_hours(1), 1);
    EXPECT_EQ(hours_left, 47);
    EXPECT_EQ(fatigue, 15);
    EXPECT_EQ(self_esteem, c.want_self_esteem);
    EXPECT_EQ(caffeine, c.want_caffeine);
    EXPECT_EQ(starvation, c.want_starvation);
  }
}

TEST_F(Needs, FallsAsleepOnlyPastNinety) {
  fatigue = 85;
  quiet_hours(1);
  EXPECT_EQ(pass_hours(1), 1);
  EXPECT_EQ(fatigue, 90);
  EXPECT_EQ(asleep, 0);

  // The hour in which he falls asleep does not pass and draws nothing, but
  // its +5 stays.
  fatigue = 86;
  EXPECT_EQ(pass_hours(3), 0);
  EXPECT_EQ(fatigue, 91);
  EXPECT_EQ(hours_left, 47);
  EXPECT_EQ(asleep, 1);
  EXPECT_EQ(alert_text, "Yeah. Fell asleep doing that.");
  EXPECT_EQ(panel_head(), "I FELL ASLEEP...");
}

TEST_F(Needs, FallingAsleepInBedRaisesNoAlert) {
  fatigue = 50;
  click_bed();
  EXPECT_EQ(asleep, 1);
  EXPECT_EQ(alert_shown, 0);
  EXPECT_EQ(panel_head(), "I FELL ASLEEP...");
}

// Work with the values after the three hours: fatigue 50, starvation 40,
// self esteem 50, and caffeine as given.
TEST_F(Needs, WorkTurnsHoursIntoProgressAndScore) {
  struct Case {
    int caffeine_after, gain;
  };
  const Case cases[] = {{60, 18}, {69, 18}, {70, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caffeine_after);
    fresh_game();
    fatigue = 35;
    starvation = 31;
    self_esteem = 80;
    caffeine = c.caffeine_after + 15;
    progress = 10;
    quiet_hours(3);
    work_hours(3);
    EXPECT_EQ(last_message(), "Worked for 3 hours.");
    EXPECT_EQ(progress, 10 + c.gain);
    // The whole progress so far times self esteem, not the gain.
    EXPECT_EQ(score, (10 + c.gain) * 50);
  }
}

TEST_F(Needs, WorkCutShortByTheBellPassesNoHour) {
  fatigue = 70;  // 75 after the hour's rise
  progress = 40;
  score = 123;
  set_panel_text(0);
  expect(bell());
  expect(visitor_draw(2));
  work_hours(3);
  EXPECT_EQ(hours_left, 48);
  EXPECT_EQ(fatigue, 75);
  EXPECT_EQ(progress, 40);
  EXPECT_EQ(score, 123);
  EXPECT_EQ(feed(), std::vector<std::string>{"Worked for 0 hours."});
  EXPECT_EQ(alert_text, "Door bell is ringing");
}

TEST_F(Needs, PanelRowAfterWork) {
  struct Case {
    int fatigue_after, starvation_after;
    const char* head;
  };
  const Case cases[] = {
      {79, 79, "MY APARTMENT"},
      {80, 79, "FATIGUE"},
      {79, 80, "HUNGRY"},
      {80, 80, "HUNGRY"},  // both hold: hunger wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fatigue_after << " " << c.starvation_after);
    fresh_game();
    self_esteem = 80;
    caffeine = 50;
    fatigue = c.fatigue_after - 15;
    starvation = c.starvation_after - 9;
    quiet_hours(3);
    work_hours(3);
    EXPECT_EQ(panel_head(), c.head);
  }
}

struct SleepStep {
  int hours_slept, fatigue;
};

// From fatigue 95 with no interruptions, in bed (8 off per hour slept so
// far) and on the chair (6).
TEST_F(Needs, SleepSequences) {
  struct Case {
    bool in_bed;
    std::vector<SleepStep> steps;  // after each step that does not wake him
    int last_step_hours;
    const char* woke;
  };
  const Case cases[] = {
      {true, {{8, 31}, {10, 0}}, 1, "I have slept For 11 hours. WOah"},
      {false, {{8, 47}, {11, 0}}, 1, "I have slept For 12 hours. WOah"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in_bed);
    fresh_game();
    fatigue = 95;
    if (c.in_bed) {
      click_bed();
    } else {
      click_chair();
      fall_asleep();
    }
    ASSERT_EQ(asleep, 1);
    int hours = 0;
    for (const SleepStep& s : c.steps) {
      int k = s.hours_slept - hours;
      quiet_hours(k);
      sleep_step();
      hours = s.hours_slept;
      EXPECT_EQ(hours_slept, s.hours_slept);
      EXPECT_EQ(fatigue, s.fatigue);
      EXPECT_EQ(asleep, 1);
    }
    quiet_hours(c.last_step_hours);
    sleep_step();
    EXPECT_EQ(asleep, 0);
    EXPECT_EQ(hours_slept, 0);
    EXPECT_EQ(last_message(), c.woke);
    EXPECT_EQ(hours_left, 48 - hours - c.last_step_hours);
    EXPECT_EQ(panel_head(), "MY APARTMENT");
  }
}

TEST_F(Needs, SleepStepAtLowFatigueWakes) {
  struct Case {
    int fatigue, hours;
  };
  for (Case c : {Case{20, 2}, Case{1, 2}, Case{0, 1}}) {
    SCOPED_TRACE(c.fatigue);
    fresh_game();
    fatigue = c.fatigue;
    fall_asleep();
    quiet_hours(c.hours);
    sleep_step();
    EXPECT_EQ(hours_left, 48 - c.hours);
    EXPECT_EQ(asleep, 0);
    EXPECT_EQ(fatigue, c.fatigue);  // no rise while asleep, no fall on waking
  }
}

// The bell during a sleep step wakes him (counting the hours slept before
// the step); the step itself adds no hour and then runs as usual.
TEST_F(Needs, BellDuringSleep) {
  fatigue = 95;
  click_bed();
  quiet_hours(8);
  sleep_step();
  ASSERT_EQ(fatigue, 31);

  expect(bell());
  expect(visitor_draw(0));
  sleep_step();
  EXPECT_EQ(last_message(), "Woke up after 8 hours of sleep");
  EXPECT_EQ(asleep, 0);
  EXPECT_EQ(hours_slept, 0);
  EXPECT_EQ(fatigue, 31);
  EXPECT_EQ(hours_left, 40);

  // Low fatigue: the step wakes him again with 0 hours.
  fatigue = 15;
  fall_asleep();
  hours_slept = 3;
  expect(bell());
  expect(visitor_draw(0));
  sleep_step();
  EXPECT_EQ(feed().end()[-2], "Woke up after 3 hours of sleep");
  EXPECT_EQ(last_message(), "I have slept For 0 hours. WOah");
}

// Jerry wilts whenever an hour leaves hours_left a multiple of 5.
TEST_F(Needs, JerryWilts) {
  struct Case {
    int hours_before;
    int wilted;
  };
  const Case cases[] = {{11, 1}, {6, 1}, {1, 1}, {-4, 1}, {12, 0}, {7, 0}, {-3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hours_before);
    fresh_game();
    hours_left = c.hours_before;
    item_cactus->active = 1;
    quiet_hours(1);
    EXPECT_EQ(pass_hours(1), 1);
    EXPECT_EQ(item_cactus->active, !c.wilted);
  }
}

TEST_F(Needs, DeadlineReachedEveryHourAfter) {
  hours_left = 2;
  progress = 99;
  quiet_hours(3);
  EXPECT_EQ(pass_hours(3), 3);
  EXPECT_EQ(hours_left, -1);
  EXPECT_EQ(deadline_reached, 1);
  EXPECT_EQ(game_won, 0);
  EXPECT_EQ(alert_text, "Game over");
  EXPECT_EQ(panel_lines, (std::vector<std::string>{"DEADLINE REACHED", "Game over"}));
}

TEST_F(Needs, NoDeadlineAtFullProgress) {
  hours_left = 1;
  progress = 100;
  quiet_hours(1);
  pass_hours(1);
  EXPECT_EQ(deadline_reached, 0);
  EXPECT_EQ(alert_shown, 0);
}

// "Game over" wakes him, and the rest of the step may put him back to sleep
// or wake him again: the panel stays on the lost run.
TEST_F(Needs, DeadlineWhileAsleepKeepsPanel) {
  // The step's last hour reaches the deadline; "Game over" wakes him, and
  // at low fatigue the step's own wake-up follows.
  struct Case {
    int fatigue, hours_left, step_hours;
  };
  for (Case c : {Case{50, 3, 3}, Case{20, 2, 2}}) {
    SCOPED_TRACE(c.fatigue);
    fresh_game();
    hours_left = c.hours_left;
    fatigue = c.fatigue;
    fall_asleep();
    quiet_hours(c.step_hours);
    sleep_step();
    EXPECT_EQ(hours_left, 0);
    EXPECT_EQ(deadline_reached, 1);
    EXPECT_EQ(asleep, 0);
    EXPECT_EQ(panel_lines, (std::vector<std::string>{"DEADLINE REACHED", "Game over"}));
  }
}

TEST_F(Needs, DeadlineWhileAsleepThenAsleepAgainKeepsPanel) {
  hours_left = 2;
  fatigue = 95;
  click_bed();
  // Two hours reach the deadline; woken at 95, the next hour puts him back
  // to sleep without a draw.
  quiet_hours(2);
  sleep_step();
  EXPECT_EQ(asleep, 1);
  EXPECT_EQ(fatigue, 84);
  EXPECT_EQ(panel_head(), "DEADLINE REACHED");
  // Each later hour says "Game over" again and wakes him; two hours on he
  // falls asleep once more.
  quiet_hours(2);
  sleep_step();
  EXPECT_EQ(last_message(), "Woke up after 2 hours of sleep");
  EXPECT_EQ(asleep, 1);
  EXPECT_EQ(hours_left, -2);
  EXPECT_EQ(panel_head(), "DEADLINE REACHED");
}

}  // namespace
