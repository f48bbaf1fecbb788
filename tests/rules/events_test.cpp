#include "rules_fixture.h"

namespace {

using Events = RulesTest;

// The bell cuts a work order short before its first hour; standing up and
// answering costs no time, so the visitor is still there.
TEST_F(Events, VisitorsAnsweredAfterTheBell) {
  struct Case {
    int visitor, self_esteem;
    const char* doorphone;
    int want_self_esteem, want_economy;
  };
  const Case cases[] = {
      {kVisitorPrank, 50, "Prank call", 0, 0},
      {kVisitorPrank, 100, "Prank call", 40, 0},
      {kVisitorMoney, 80, "You won money", 80, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doorphone);
    fresh_game();
    self_esteem = c.self_esteem;
    click_chair();
    click_workstation();
    expect(bell());
    expect(visitor_draw(c.visitor));
    run_menu_entry(0);
    EXPECT_EQ(hours_left, 48);
    EXPECT_EQ(alert_text, "Door bell is ringing");
    click_chair();  // stand up
    click_doorphone();
    EXPECT_EQ(last_message(), c.doorphone);
    EXPECT_EQ(item_doorphone->clicklabel, c.doorphone);
    EXPECT_EQ(self_esteem, c.want_self_esteem);
    EXPECT_EQ(economy, c.want_economy);
    EXPECT_EQ(doorbell_ringing, 0);
    EXPECT_EQ(bell_hour, -1);
    // Answered once only.
    click_doorphone();
    EXPECT_EQ(last_message(), "Nobody outside");
  }
}

TEST_F(Events, VisitorGoneOnceAnHourPassed) {
  expect(bell());
  expect(visitor_draw(kVisitorMoney));
  EXPECT_EQ(pass_hours(2), 0);
  quiet_hours(1);
  pass_hours(1);
  click_doorphone();
  EXPECT_EQ(last_message(), "Nobody outside");
  EXPECT_EQ(economy, 0);
  EXPECT_EQ(doorbell_ringing, 1);  // stale, never answerable again

  // The next bell is answered normally.
  expect(bell());
  expect(visitor_draw(kVisitorMoney));
  pass_hours(1);
  click_doorphone();
  EXPECT_EQ(economy, 200);
}

TEST_F(Events, DoorphoneNeedsHimOnHisFeet) {
  click_doorphone();
  EXPECT_EQ(feed(), std::vector<std::string>{"Nobody outside"});
  click_chair();
  message_count = 0;  // the feed empties
  click_doorphone();
  EXPECT_EQ(message_count, 0);
}

TEST_F(Events, MomVisitsForTenHours) {
  hours_left = 30;
  expect(bell());
  expect(visitor_draw(kVisitorMom));
  pass_hours(1);
  click_doorphone();
  EXPECT_EQ(last_message(), "Visit from mom");
  EXPECT_EQ(item_sofa->active, 1);
  click_sofa();
  EXPECT_EQ(last_message(), "'Wouldn't it be nice with a cup of coffee', sez Mom");

  // While she is here every caller is a prank, whatever the draw.
  expect(bell());
  expect(visitor_draw(kVisitorMoney));
  pass_hours(1);
  self_esteem = 70;
  click_doorphone();
  EXPECT_EQ(last_message(), "Prank call");
  EXPECT_EQ(self_esteem, 10);

  quiet_hours(9);
  pass_hours(9);
  EXPECT_EQ(hours_left, 21);
  EXPECT_EQ(item_sofa->active, 1);
  quiet_hours(1);
  pass_hours(1);
  EXPECT_EQ(item_sofa->active, 0);
  click_sofa();
  EXPECT_EQ(last_message(), "Nobody there");
}

// Each update takes one nested hour and drops the rest of the order; a
// third successful draw does nothing.
TEST_F(Events, AtMostTwoUpdates) {
  item_workstation->active = 1;
  expect(quiet());
  expect(no_updates());
  expect(quiet());
  expect(updates());
  expect(quiet());  // the nested hour
  expect(no_updates());
  EXPECT_EQ(pass_hours(3), 2);
  EXPECT_EQ(hours_left, 46);
  EXPECT_EQ(alert_text, "Windows needs to install updates (1 hour)");

  // The second, in the first hour of the next order.
  TAlert::hide();
  expect(quiet());
  expect(updates());
  expect(quiet());
  expect(no_updates());
  EXPECT_EQ(pass_hours(3), 1);
  EXPECT_EQ(alert_text, "Windows needs to install MORE updates (1 hour)");
  EXPECT_EQ(updates_count, 2);

  TAlert::hide();
  expect(quiet());
  expect(updates());
  EXPECT_EQ(pass_hours(1), 1);
  EXPECT_EQ(alert_shown, 0);
  EXPECT_EQ(updates_count, 2);
}

TEST_F(Events, UpdatesInsideTheNestedHour) {
  item_workstation->active = 1;
  expect(quiet());
  expect(updates());
  expect(quiet());
  expect(updates());
  expect(quiet());
  expect(no_updates());
  EXPECT_EQ(pass_hours(3), 1);
  EXPECT_EQ(hours_left, 47);
  EXPECT_EQ(updates_count, 2);
}

TEST_F(Events, NoUpdatesWithTheComputerOff) {
  item_workstation->active = 1;
  power_off();
  quiet_hours(15);  // the script fails on any updates draw
  EXPECT_EQ(pass_hours(15), 15);
}

TEST_F(Events, DeadlineWarningHoldsOneHourBack) {
  hours_left = 6;
  quiet_hours(2);
  EXPECT_EQ(pass_hours(3), 1);
  EXPECT_EQ(hours_left, 5);
  EXPECT_EQ(alert_text, "Only 5 hours until deadline! omg panic");
  EXPECT_EQ(deadline_warned, 1);

  TAlert::hide();
  quiet_hours(1);
  EXPECT_EQ(pass_hours(1), 1);
  EXPECT_EQ(hours_left, 4);
  EXPECT_EQ(alert_shown, 0);
}

TEST_F(Events, PizzaBoughtWithMoneyWon) {
  expect(bell());
  expect(visitor_draw(kVisitorMoney));
  pass_hours(1);
  click_doorphone();
  ASSERT_EQ(economy, 200);

  starvation = 50;
  click_chair();
  click_workstation();
  quiet_hours(1);
  expect(no_updates());
  run_menu_entry(1);
  EXPECT_EQ(economy, 50);
  EXPECT_EQ(hours_left, 47);
  EXPECT_EQ(alert_text, "Door bell is ringing");
  EXPECT_EQ(visitor, kVisitorPizza);

  click_chair();
  click_doorphone();
  EXPECT_EQ(last_message(), "Pizza delivery");
  EXPECT_EQ(starvation, 0);
  EXPECT_EQ(item_table->active, 1);
}

}  // namespace
