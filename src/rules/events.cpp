#include "rules/events.h"

#include <string>

#include "platform/platform.h"
#include "rules/saturate.h"
#include "state/game_state.h"
#include "ui/alert.h"
#include "ui/message_feed.h"
#include "world/furnishing.h"

namespace {

constexpr int kMaxUpdates = 2;
constexpr int kVisitHours = 10;
constexpr int kWarningHours = 5;

// What the door phone says for each visitor code.
const char* const kVisitorTexts[4] = {"Visit from mom", "Prank call", "You won money",
                                      "Pizza delivery"};

void let_in(int who) {
  switch (who) {
    case kVisitorMom:
      item_sofa->active = 1;
      item_sofa->clicklabel = "'Wouldn't it be nice with a cup of coffee', sez Mom";
      visit_hours_left = kVisitHours;
      break;
    case kVisitorPrank:
      self_esteem = add_sat(self_esteem, -60);  // clicks may already have sunk it
      if (self_esteem < 0) self_esteem = 0;
      break;
    case kVisitorMoney:
      economy = add_sat(economy, 200);  // rings can repeat without end
      break;
    case kVisitorPizza:
      starvation = 0;
      item_table->active = 1;
      break;
  }
}

}  // namespace

bool door_bell_hour() {
  if (plat::rand(0, 15) != 0) return false;
  TAlert::show("Door bell is ringing");
  bell_hour = hours_left;
  visitor = plat::rand(0, 2);
  // While Mom is here every caller is a prank.
  if (item_sofa->active) visitor = kVisitorPrank;
  doorbell_ringing = 1;
  return true;
}

bool updates_hour() {
  if (!item_workstation->active) return false;
  if (plat::rand(0, 17) != 0) return false;
  if (updates_count >= kMaxUpdates) return false;
  TAlert::show(updates_count == 0 ? "Windows needs to install updates (1 hour)"
                                  : "Windows needs to install MORE updates (1 hour)");
  ++updates_count;
  return true;
}

bool deadline_warning_hour() {
  if (hours_left != kWarningHours || deadline_warned) return false;
  TAlert::show("Only " + std::to_string(hours_left) + " hours until deadline! omg panic");
  deadline_warned = 1;
  return true;
}

void visit_hour() {
  visit_hours_left = add_sat(visit_hours_left, -1);  // no lower limit in the rules
  if (visit_hours_left <= 0) {
    item_sofa->active = 0;
    item_sofa->clicklabel = "Nobody there";
  }
}

void ring_for_pizza() {
  TAlert::show("Door bell is ringing");
  bell_hour = hours_left;
  visitor = kVisitorPizza;
  doorbell_ringing = 1;
}

int click_doorphone() {
  if (!standing) return 0;
  item_doorphone->clicklabel = "Nobody outside";
  // A visitor waits only while no hour passes.
  if (doorbell_ringing && bell_hour == hours_left && visitor >= 0 && visitor <= kVisitorPizza) {
    item_doorphone->clicklabel = kVisitorTexts[visitor];
    let_in(visitor);
    visitor = 0;
    doorbell_ringing = 0;
    bell_hour = -1;
  }
  TMessage::add_message(item_doorphone->clicklabel);
  return 0;
}
