/*
 * Decides the chance and timed interruptions of an hour and what a visitor does once let in.
 * pass_hours() makes the three hour checks before it spends an hour, and a check that returns true
 * keeps that hour from being spent as usual. A ring only stores visitor, bell_hour and
 * doorbell_ringing; the visitor acts when click_doorphone() finds all three still valid and runs
 * that row of kVisitors. Mom's visit lives in item_sofa and visit_hours_left, which visit_hour()
 * counts down.
 */
#include "rules/events.h"

#include <iterator>
#include <string>

#include "platform/platform.h"
#include "rules/alerts.h"
#include "rules/figures.h"
#include "rules/happenings.h"
#include "rules/saturate.h"
#include "state/game_state.h"
#include "ui/message_feed.h"
#include "world/furnishing.h"

namespace {

constexpr int kMaxUpdates = 2;
constexpr int kWarningHours = 5;

void mom_comes_in() {
  item_sofa->active = 1;
  item_sofa->clicklabel = "'Wouldn't it be nice with a cup of coffee', sez Mom";
  visit_hours_left = kVisitHours;
}

void prank_call() {
  self_esteem = add_sat(self_esteem, -kPrankEsteem);  // clicks may already have sunk it
  if (self_esteem < 0) self_esteem = 0;
}

void money_won() {
  economy = add_sat(economy, kMoneyWon);  // rings can repeat without end
}

void pizza_arrives() {
  starvation = 0;
  item_table->active = 1;
}

struct VisitorRow {
  const char* says;
  void (*let_in)();
  bool by_chance;
};

// Built from the same rows as enum Visitor, so a visitor's code is its index here.
constexpr VisitorRow kVisitors[] = {
#define VISITOR(code, says, let_in, by_chance) {says, let_in, by_chance},
#include "rules/visitors.def"
#undef VISITOR
};
constexpr int kVisitorCount = int(std::size(kVisitors));

// The bell's draw is over the leading rows that may come by chance.
constexpr int chance_visitors() {
  int n = 0;
  while (n < kVisitorCount && kVisitors[n].by_chance) ++n;
  // A by_chance row after the leading ones gives -1, which fails the assertion below.
  for (int i = n; i < kVisitorCount; ++i)
    if (kVisitors[i].by_chance) return -1;
  return n;
}
constexpr int kChanceVisitors = chance_visitors();
static_assert(kChanceVisitors > 0, "visitors the bell may bring come first");

}  // namespace

bool door_bell_hour() {
  if (plat::rand(0, 15) != 0) return false;
  raise_alert("Door bell is ringing");
  emit(GameEvent::kDoorBell);
  bell_hour = hours_left;
  visitor = plat::rand(0, kChanceVisitors - 1);
  // While Mom is here every caller is a prank.
  if (item_sofa->active) visitor = kVisitorPrank;
  doorbell_ringing = 1;
  return true;
}

bool updates_hour() {
  if (!item_workstation->active) return false;
  // One chance in 18, drawn even when kMaxUpdates is already reached.
  if (plat::rand(0, 17) != 0) return false;
  if (updates_count >= kMaxUpdates) return false;
  raise_alert(updates_count == 0 ? "Windows needs to install updates (1 hour)"
                                 : "Windows needs to install MORE updates (1 hour)");
  emit(GameEvent::kUpdates);
  ++updates_count;
  return true;
}

bool deadline_warning_hour() {
  // The hour cut short leaves hours_left at 5, so without deadline_warned the next hour would warn
  // again and the clock would stick there.
  if (hours_left != kWarningHours || deadline_warned) return false;
  raise_alert("Only " + std::to_string(hours_left) + " hours until deadline! omg panic");
  emit(GameEvent::kDeadlineWarning);
  deadline_warned = 1;
  return true;
}

void visit_hour() {
  // Runs in each spent hour, visit or not, so the count sinks below zero between visits.
  visit_hours_left = add_sat(visit_hours_left, -1);  // no lower limit in the rules
  if (visit_hours_left <= 0) {
    item_sofa->active = 0;
    item_sofa->clicklabel = "Nobody there";
  }
}

void ring_for_pizza() {
  raise_alert("Door bell is ringing");
  emit(GameEvent::kDoorBell);
  bell_hour = hours_left;
  visitor = kVisitorPizza;
  doorbell_ringing = 1;
}

int click_doorphone() {
  if (!standing) return 0;
  // Set first, so a missed ring reads this: a bell rung at 40 hours left is missed once hours_left
  // is 39.
  item_doorphone->clicklabel = "Nobody outside";
  // A visitor waits only while no hour passes.
  if (doorbell_ringing && bell_hour == hours_left && visitor >= 0 && visitor < kVisitorCount) {
    const VisitorRow& row = kVisitors[visitor];
    item_doorphone->clicklabel = row.says;
    row.let_in();
    emit(GameEvent::kVisitorLetIn);
    visitor = 0;
    doorbell_ringing = 0;
    bell_hour = -1;
  }
  TMessage::add_message(item_doorphone->clicklabel);
  return 0;
}
