/*
 * Checks what a click on each item, or a pick from its menu, does to the game's shared global
 * state: posture, needs, score, money, hours and messages. A test sets the needs it cares about,
 * scripts the random draws with expect or quiet_hours, and only then acts, because the action
 * consumes those draws as its hours pass. Tests that run several cases call fresh_game first in
 * each pass, so that nothing carries over from the case before.
 */
#include "rules_fixture.h"

namespace {

using Actions = RulesTest;

// Returns the title first and then the entries, so an index given to run_menu_entry is one less
// than the position here: entry 2 of the workstation menu is "Power off", the fourth string. With
// no menu open the list is empty.
std::vector<std::string> menu_labels() {
  std::vector<std::string> labels;
  if (active_menu) {
    labels.push_back(active_menu->title);
    for (const auto& entry : active_menu->list) labels.push_back(entry->label);
  }
  return labels;
}

TEST_F(Actions, BoundAtStartUp) {
  struct Case {
    TItem* item;
    TAction action;
  };
  const Case cases[] = {
      {item_narrator, click_narrator},
      {item_workstation, click_workstation},
      {item_chair, click_chair},
      {item_bed, click_bed},
      {item_hall_me, click_narrator},
      {item_doorphone, click_doorphone},
      {item_mom, click_mom},
      {item_kettle, click_kettle},
      {item_fridge, click_fridge},
      {item_cactus, click_cactus},
      {item_sofa, click_sofa},
      {item_table, click_table},
      {item_tv, click_tv},
  };
  // Compares the bound handlers without calling them, so no state changes. The narrator in the
  // study and the one in the hall share a single handler.
  for (const Case& c : cases) EXPECT_EQ(c.item->action, c.action) << c.item->label;
  EXPECT_EQ(item_narrator->clicklabel, "Your self esteem has decreased from the click");
  EXPECT_EQ(item_sofa->clicklabel, "Nobody there");
}

TEST_F(Actions, WorkstationMenuOnlyWhenSeated) {
  click_workstation();
  EXPECT_FALSE(active_menu);
  EXPECT_EQ(item_workstation->active, 0);

  click_chair();
  EXPECT_EQ(last_message(), "Sat down. Staring straight into the air.");
  click_workstation();
  EXPECT_EQ(item_workstation->active, 1);
  EXPECT_EQ(menu_labels(), (std::vector<std::string>{"Do what?", "Get work done (3 hours)",
                                                     "Buy pizza (DKR 150,-)", "Power off"}));
  run_menu_entry(2);
  EXPECT_EQ(item_workstation->active, 0);
  EXPECT_EQ(last_message(), "Turned off the fierce monster of a super computer");

  // The computer is switched on and off again so that he stands up from a dark screen.
  click_workstation();
  run_menu_entry(2);
  click_chair();
  EXPECT_EQ(last_message(), "Had a stand up");
  EXPECT_EQ(standing, 1);
  EXPECT_EQ(item_narrator->enabled, 1);
  // Set by hand because he is standing and a workstation click works only when seated. The message
  // on sitting down depends on this flag.
  item_workstation->active = 1;
  click_chair();
  EXPECT_EQ(last_message(), "Sat down. Staring into the world inside my computer.");
  EXPECT_EQ(item_narrator->enabled, 0);
}

TEST_F(Actions, PostureGuards) {
  // Seated: no bed, no fridge, no door phone.
  click_chair();
  // None of these three clicks may leave a trace: the feed below still holds just the message from
  // sitting down.
  click_bed();
  click_fridge();
  click_doorphone();
  EXPECT_EQ(item_bed->active, 0);
  EXPECT_FALSE(active_menu);
  EXPECT_EQ(feed(), std::vector<std::string>{"Sat down. Staring straight into the air."});

  // In bed: the chair does nothing.
  click_chair();
  // Above the limit of 20, so that the bed accepts him.
  fatigue = 30;
  click_bed();
  ASSERT_EQ(item_bed->active, 1);
  // Clears sleep but leaves the bed active, which shows that lying in bed is enough to block the
  // chair, even when awake. The last message is therefore still the one from before the chair
  // click.
  asleep = 0;
  click_chair();
  EXPECT_EQ(item_chair->active, 0);
  EXPECT_EQ(last_message(), "zzzZZzZZZZZZZzzzzZZzzZzzZZzzzz");
  click_bed();
  EXPECT_EQ(last_message(), "Rise and shine");
  EXPECT_EQ(standing, 1);
  EXPECT_EQ(item_narrator->enabled, 1);
}

// The limit is exclusive: 20 is refused with a message and 21 puts him to sleep at once.
TEST_F(Actions, BedNeedsFatigueAboveTwenty) {
  fatigue = 20;
  click_bed();
  EXPECT_EQ(last_message(), "I can sleep when I get old... or maybe in an hour or so...");
  EXPECT_EQ(item_bed->active, 0);
  EXPECT_EQ(asleep, 0);

  fatigue = 21;
  click_bed();
  EXPECT_EQ(asleep, 1);
  EXPECT_EQ(standing, 0);
  EXPECT_EQ(item_narrator->enabled, 0);
  quiet_hours(2);  // the first step at 21 sleeps 2 hours
  sleep_step();
  EXPECT_EQ(hours_left, 46);
}

TEST_F(Actions, WorkRefusedWhenStarving) {
  starvation = 100;
  get_work_done();  // no draw may happen
  EXPECT_EQ(last_message(), "Too hungry to do anything");
  EXPECT_EQ(panel_lines.at(0), "HUNGRY");

  // One below the limit still allows a full order. Hunger rises 3 an hour, so 99 + 9 would be 108,
  // and it is held at 100.
  starvation = 99;
  quiet_hours(3);
  get_work_done();
  EXPECT_EQ(last_message(), "Worked for 3 hours.");
  EXPECT_EQ(starvation, 100);
}

TEST_F(Actions, PizzaPrice) {
  economy = 149;
  buy_pizza();
  EXPECT_EQ(alert_text, "I can't afford it");
  EXPECT_EQ(economy, 149);

  economy = 150;
  // Ordering takes one hour, so its draws must be queued before the purchase. The bell then rings
  // with 47 of the 48 hours left, which is what bell_hour records.
  quiet_hours(1);
  buy_pizza();
  EXPECT_EQ(economy, 0);
  EXPECT_EQ(alert_text, "Door bell is ringing");
  EXPECT_EQ(bell_hour, 47);
}

TEST_F(Actions, NarratorClickIsUnclamped) {
  self_esteem = 0;
  click_narrator();
  EXPECT_EQ(self_esteem, -5);
  EXPECT_EQ(item_narrator->active, 1);
  item_hall_me->action();  // "T'is I" flips the study's narrator
  EXPECT_EQ(item_narrator->active, 0);
  EXPECT_EQ(item_hall_me->active, 0);
  EXPECT_EQ(last_message(), "Your self esteem has decreased from the click");
  EXPECT_EQ(self_esteem, -10);
  quiet_hours(1);
  pass_hours(1);
  // The hour takes 10 more from -10, and the hourly clamp then lifts the result to 0. Only the
  // click itself may leave self esteem negative.
  EXPECT_EQ(self_esteem, 0);

  // Endless clicks pin at the bottom of the range instead of overflowing.
  self_esteem = INT32_MIN + 3;
  // Taking 5 from three above the minimum would pass the end of the 32-bit range, so the
  // subtraction has to saturate.
  click_narrator();
  EXPECT_EQ(self_esteem, INT32_MIN);
}

// A cup adds 30 caffeine and takes 10 fatigue, with a floor of 0. If caffeine would reach 100 it
// is held there, the alert shows and fatigue stays: 69 gives 99 and a rested 20, while 70 gives
// 100 and leaves 30.
TEST_F(Actions, Kettle) {
  struct Case {
    int caffeine, fatigue;
    int want_caffeine, want_fatigue;
    bool alert;
  };
  const Case cases[] = {
      {69, 30, 99, 20, false},
      {69, 5, 99, 0, false},
      {70, 30, 100, 30, true},
      {90, 30, 100, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caffeine);
    // Also switches the kettle off again, so that the first click of each case is the one that
    // brews.
    fresh_game();
    caffeine = c.caffeine;
    fatigue = c.fatigue;
    click_kettle();
    EXPECT_EQ(item_kettle->active, 1);
    EXPECT_EQ(caffeine, c.want_caffeine);
    EXPECT_EQ(fatigue, c.want_fatigue);
    EXPECT_EQ(alert_shown, c.alert);
    if (c.alert) {
      EXPECT_EQ(alert_text, "Thou should not drinketh more coffee.");
    }
    // The second click only turns it off.
    click_kettle();
    EXPECT_EQ(item_kettle->active, 0);
    EXPECT_EQ(caffeine, c.want_caffeine);
  }
}

TEST_F(Actions, FridgeMenu) {
  click_fridge();
  EXPECT_EQ(menu_labels(),
            (std::vector<std::string>{"Eat what?", "Prepare an ambitious meal",
                                      "Have a chance with the milk (it may be too old)", "Leave"}));
  // Entry 2 is "Leave"; running an entry also closes the menu.
  run_menu_entry(2);
  EXPECT_EQ(last_message(), "You close the fridge and sigh");
  EXPECT_FALSE(active_menu);
}

TEST_F(Actions, MealTakesFourHours) {
  starvation = 50;
  // One quiet hour for each of the four cooking steps; hunger is cleared only once the last has
  // passed.
  quiet_hours(4);
  prepare_meal();
  EXPECT_EQ(feed(), (std::vector<std::string>{"I go shopping", "I do the dishes", "I study cooking",
                                              "I prepare the meal", "I dine", "...Done"}));
  EXPECT_EQ(starvation, 0);
  EXPECT_EQ(hours_left, 44);
}

TEST_F(Actions, MealCutShortInItsThirdHour) {
  starvation = 50;
  quiet_hours(2);
  // The bell comes in the third hour, after that step's message is already in the feed. That hour
  // does not pass, so two hours are spent and hunger is 50 + 2·3 = 56.
  expect(bell());
  expect(visitor_draw(kVisitorMoney));
  prepare_meal();
  EXPECT_EQ(feed(), (std::vector<std::string>{"I go shopping", "I do the dishes", "I study cooking",
                                              "I got interrupted and forgot to finish the meal"}));
  EXPECT_EQ(starvation, 56);
  EXPECT_EQ(hours_left, 46);
}

TEST_F(Actions, MomCooksAtOnce) {
  // An active sofa means Mom is visiting. No draws are queued, since her meal takes no time; the
  // price is his self esteem, which drops to 0.
  item_sofa->active = 1;
  starvation = 70;
  prepare_meal();
  EXPECT_EQ(feed(), std::vector<std::string>{"'Hi mom. Cook me a meal.', I replied"});
  EXPECT_EQ(starvation, 0);
  EXPECT_EQ(self_esteem, 0);
  EXPECT_EQ(hours_left, 48);
}

// The milk is good when the draw is no higher than the hours left: at 30 hours, 30 gives cereal
// and 31 is sour. Sour milk costs an hour, so hunger goes from 40 to 43 and self esteem from 80 to
// 80 - 10 - 15 = 55.
TEST_F(Actions, Milk) {
  struct Case {
    int hours_left, draw;
    const char* text;
    int want_hours_left, want_self_esteem, want_starvation;
  };
  const Case cases[] = {
      {48, 48, "You have some lovely cereal", 48, 80, 0},
      {30, 30, "You have some lovely cereal", 30, 80, 0},
      {30, 31, "One hour in the bathroom due to sour milk", 29, 55, 43},
      {2, 48, "One hour in the bathroom due to sour milk", 1, 55, 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hours_left << " " << c.draw);
    fresh_game();
    hours_left = c.hours_left;
    starvation = 40;
    // A draw from 2 to 48 that yields the case's value. It is queued ahead of the quiet hour
    // because the milk is judged before the bathroom hour passes.
    expect({2, 48, c.draw});
    if (c.want_hours_left != c.hours_left) quiet_hours(1);
    try_milk();
    EXPECT_EQ(last_message(), c.text);
    EXPECT_EQ(hours_left, c.want_hours_left);
    // Sour: -15 after the hour's -10; cereal: -50 clamped at 0.
    EXPECT_EQ(self_esteem, c.want_self_esteem);
    EXPECT_EQ(starvation, c.want_starvation);
  }
  fresh_game();
  hours_left = 10;
  self_esteem = 20;  // 10 after the hour, then clamped
  expect({2, 48, 48});
  quiet_hours(1);
  try_milk();
  EXPECT_EQ(self_esteem, 0);
}

TEST_F(Actions, JerryGreetedOncePerWilt) {
  self_esteem = 70;
  score = 5;
  click_cactus();
  EXPECT_EQ(last_message(), "Aw, hello there merry Jerry (self esteem increased)");
  EXPECT_EQ(score, 8);
  EXPECT_EQ(self_esteem, 100);
  // Jerry is already greeted, so this click changes neither score nor self esteem.
  click_cactus();
  EXPECT_EQ(last_message(), "Alive and well.");
  EXPECT_EQ(score, 8);

  // Wilted at 45 hours left: greeting pays again.
  hours_left = 46;
  quiet_hours(1);
  pass_hours(1);
  click_cactus();
  EXPECT_EQ(score, 12);
}

TEST_F(Actions, TableSofaTvMom) {
  starvation = 10;
  // With nothing on the table the click leaves hunger alone; with food there it clears hunger and
  // empties the table.
  click_table();
  EXPECT_EQ(starvation, 10);
  item_table->active = 1;
  click_table();
  EXPECT_EQ(starvation, 0);
  EXPECT_EQ(item_table->active, 0);

  click_tv();
  EXPECT_EQ(item_tv->active, 1);
  click_tv();
  EXPECT_EQ(item_tv->active, 0);
  click_mom();
  EXPECT_EQ(item_mom->active, 1);
  click_sofa();
  // The sofa's line is the whole feed, so the table, TV and Mom clicks before it said nothing.
  EXPECT_EQ(feed(), std::vector<std::string>{"Nobody there"});
}

}  // namespace
