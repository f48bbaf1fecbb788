/*
 * Carries out what a click on a thing in the flat does to the game's shared state. bind_actions()
 * hangs a handler and a starting text on the items; click_item() then runs the handler, or
 * sleeping_action while asleep is set. The workstation and fridge handlers only open a menu, whose
 * chosen row later calls one of the commands here. `standing` and the `active` flags of chair and
 * bed together hold the player's posture, so they must change together.
 */
#include "rules/actions.h"

#include <memory>
#include <string>

#include "platform/platform.h"
#include "rules/alerts.h"
#include "rules/events.h"
#include "rules/figures.h"
#include "rules/happenings.h"
#include "rules/needs.h"
#include "rules/saturate.h"
#include "ui/message_feed.h"
#include "ui/popup_menu.h"
#include "world/furnishing.h"

namespace {

// Reads exactly three rows, so a MenuTable used here must fill all of them. The new menu replaces
// whatever active_menu held.
void open_menu(const MenuTable& menu) {
  std::shared_ptr<TMenuItem> entries[3];
  for (int i = 0; i < 3; ++i) {
    entries[i] = std::make_shared<TMenuItem>();
    entries[i]->label = menu.rows[i].label;
    entries[i]->command = menu.rows[i].command;
  }
  active_menu = TPopMenu::Create(menu.title, entries, 3);
}

// Sets the item's result text and posts it.
void report(TItem* item, const std::string& text) {
  item->clicklabel = text;
  TMessage::add_message(item->clicklabel);
}

// `standing` is also 0 in bed, so the chair's own flag is needed to tell sitting from lying.
bool seated() {
  return !standing && item_chair->active;
}

}  // namespace

const MenuTable kWorkMenu = {"Do what?",
                             {{"Get work done (3 hours)", get_work_done},
                              {"Buy pizza (DKR 150,-)", buy_pizza},
                              {"Power off", power_off}}};
const MenuTable kFridgeMenu = {"Eat what?",
                               {{"Prepare an ambitious meal", prepare_meal},
                                {"Have a chance with the milk (it may be too old)", try_milk},
                                {"Leave", leave_fridge}}};

int click_workstation() {
  if (!seated()) return 0;
  // The computer stays on whatever is chosen, until "Power off".
  item_workstation->active = 1;
  open_menu(kWorkMenu);
  return 0;
}

// Hunger is tested once, before the hours start; at exactly kNoWorkHunger the work is already
// refused.
int get_work_done() {
  if (starvation >= kNoWorkHunger) {
    TMessage::add_message("Too hungry to do anything");
    set_panel_text(kPanelHungry);
    return 0;
  }
  work_hours(kWorkHours);
  return 0;
}

// Having exactly the price is enough. The money goes before the hour passes, and the bell comes
// after it.
int buy_pizza() {
  if (economy < kPizzaPrice) {
    raise_alert("I can't afford it");
    return 0;
  }
  economy -= kPizzaPrice;
  pass_hours(1);
  ring_for_pizza();
  return 0;
}

int power_off() {
  item_workstation->active = 0;
  report(item_workstation, "Turned off the fierce monster of a super computer");
  return 0;
}

int click_narrator() {
  // Unclamped here (the next hour clamps it); pinned only against endless clicks.
  self_esteem = add_sat(self_esteem, -kEsteemLostPerSelfClick);
  item_narrator->active = !item_narrator->active;
  TMessage::add_message(item_narrator->clicklabel);
  return 0;
}

// Neither standing nor in the chair means the player is in bed, and the click does nothing.
// Otherwise it swaps the two postures.
int click_chair() {
  if (!standing && !item_chair->active) return 0;
  if (item_chair->active) {
    item_chair->clicklabel = "Had a stand up";
    item_narrator->enabled = 1;
    standing = 1;
    item_chair->active = 0;
  } else {
    item_chair->clicklabel = item_workstation->active
                                 ? "Sat down. Staring into the world inside my computer."
                                 : "Sat down. Staring straight into the air.";
    standing = 0;
    item_narrator->enabled = 0;
    item_chair->active = 1;
  }
  TMessage::add_message(item_chair->clicklabel);
  return 0;
}

// Tiredness matters only for getting in: at exactly kBedAbove the player still refuses, while
// getting up is not tested. From the chair the click is ignored, so one has to stand up first.
int click_bed() {
  if (!standing && !item_bed->active) return 0;
  if (!item_bed->active && fatigue <= kBedAbove) {
    TMessage::add_message("I can sleep when I get old... or maybe in an hour or so...");
    return 0;
  }
  if (!item_bed->active) {
    item_bed->clicklabel = "zzzZZzZZZZZZZzzzzZZzzZzzZZzzzz";
    item_narrator->enabled = 0;
    item_bed->active = 1;
    fall_asleep();
    standing = 0;
  } else {
    item_bed->active = 0;
    item_bed->clicklabel = "Rise and shine";
    standing = 1;
    item_narrator->enabled = 1;
  }
  TMessage::add_message(item_bed->clicklabel);
  return 0;
}

int click_mom() {
  item_mom->active = 1;
  return 0;
}

// Every second click only switches the kettle off; the coffee comes with switching it on. A cup
// that brings caffeine to 100 or more is held at 100 and leaves fatigue as it was.
int click_kettle() {
  item_kettle->active = !item_kettle->active;
  if (!item_kettle->active) return 0;
  emit(GameEvent::kCoffeeMade);
  caffeine += kCupCaffeine;
  if (caffeine >= 100) {
    raise_alert("Thou should not drinketh more coffee.");
    caffeine = 100;
    return 0;
  }
  fatigue -= 10;
  if (fatigue < 0) fatigue = 0;
  return 0;
}

// Standing is checked only here, as the menu opens; the commands behind it don't check again.
int click_fridge() {
  if (!standing) return 0;
  open_menu(kFridgeMenu);
  return 0;
}

// With the sofa active the meal costs no hours but all self esteem. Otherwise it takes kMealHours
// separate hours, and hunger is cleared only if none of them is cut short.
int prepare_meal() {
  if (item_sofa->active) {
    item_fridge->clicklabel = "'Hi mom. Cook me a meal.', I replied";
    starvation = 0;
    self_esteem = 0;
    emit(GameEvent::kMealEaten);
  } else {
    item_fridge->clicklabel = "I got interrupted and forgot to finish the meal";
    // The stages must match kMealHours: a smaller value won't compile, and a larger one leaves
    // null entries for the loop to post.
    static const char* const kStages[kMealHours] = {"I go shopping", "I do the dishes",
                                                    "I study cooking", "I prepare the meal"};
    bool done = true;
    for (const char* stage : kStages) {
      TMessage::add_message(stage);
      if (pass_hours(1) == 0) {
        done = false;
        break;
      }
    }
    if (done) {
      TMessage::add_message("I dine");
      emit(GameEvent::kMealEaten);
      starvation = 0;
      item_fridge->clicklabel = "...Done";
    }
  }
  TMessage::add_message(item_fridge->clicklabel);
  return 0;
}

int try_milk() {
  // Never sour with 48 hours left, always with 1.
  int r = plat::rand(2, 48);
  // With 12 hours left, a draw of 12 is still good and 13 is sour, so the risk grows as the
  // deadline nears.
  if (r > hours_left) {
    pass_hours(1);
    item_fridge->clicklabel = "One hour in the bathroom due to sour milk";
    self_esteem = add_sat(self_esteem, -15);  // clicks may already have sunk it
    if (self_esteem < 0) self_esteem = 0;
  } else {
    item_fridge->clicklabel = "You have some lovely cereal";
    starvation -= 50;
    if (starvation < 0) starvation = 0;
  }
  TMessage::add_message(item_fridge->clicklabel);
  return 0;
}

int leave_fridge() {
  report(item_fridge, "You close the fridge and sigh");
  return 0;
}

// The greeting pays once, until something clears `active` again. Score is taken from the esteem
// before the raise: 60 adds 3 points, whatever kCactusEsteem is.
int click_cactus() {
  if (item_cactus->active) {
    item_cactus->clicklabel = "Alive and well.";
  } else {
    item_cactus->clicklabel = "Aw, hello there merry Jerry (self esteem increased)";
    score = add_sat(score, self_esteem / 20);  // score has no bound in the rules
    self_esteem += kCactusEsteem;
    if (self_esteem > 100) self_esteem = 100;
    item_cactus->active = 1;
  }
  TMessage::add_message(item_cactus->clicklabel);
  return 0;
}

int click_sofa() {
  TMessage::add_message(item_sofa->clicklabel);
  return 0;
}

int click_tv() {
  item_tv->active = !item_tv->active;
  return 0;
}

// Clearing `active` uses up what is on the table, so a second click feeds nobody.
int click_table() {
  if (!item_table->active) return 0;
  item_table->active = 0;
  starvation -= 15;
  if (starvation < 0) starvation = 0;
  return 0;
}

// A click during sleep reaches no item and leaves its clicktime alone. Otherwise the time is
// stamped after the handler has run, even for an item without one.
void click_item(TItem& item) {
  if (asleep) {
    if (sleeping_action) sleeping_action();
    return;
  }
  if (item.action) item.action();
  item.clicktime = plat::millisecs();
}

// The bathroom is known by its address, so `room` must be the very object room_bathroom points to.
void click_room(TRoom& room) {
  if (standing != 1) return;
  if (&room == room_bathroom) {
    TMessage::add_message("This is not the Sims...");
    return;
  }
  room.pick();
}

// Call this once the items exist, since the loop writes through their global pointers. Calling it
// again puts the starting texts back over any the handlers have set.
void bind_actions() {
  struct Binding {
    TItem** item;
    TAction action;
    const char* clicklabel;
  };
  // Built from items.def: PICTURE rows vanish, and ITEM rows keep the global, action and
  // clicklabel. The table is filled only once, so it holds the address of each global pointer, and
  // a later call finds the item it points to by then.
  static const Binding kBindings[] = {
#define PICTURE(...)
#define ITEM(global, file, w, h, x, y, room, label, action, clicklabel, ...) \
  {&global, action, clicklabel},
#include "state/items.def"
#undef PICTURE
#undef ITEM
  };
  for (const Binding& b : kBindings) {
    (*b.item)->action = b.action;
    (*b.item)->clicklabel = b.clicklabel;
  }
  sleeping_action = sleep_step;
}
