// The door bell and its visitors, forced updates, the deadline warning.
#pragma once

extern int doorbell_ringing;
extern int bell_hour;
extern int visitor;
extern int visit_hours_left;
extern int updates_count;
extern int deadline_warned;

enum Visitor { kVisitorMom = 0, kVisitorPrank = 1, kVisitorMoney = 2, kVisitorPizza = 3 };

void reset_events();
// Hour steps 2 to 4; each returns true when it cut the hour short. `passed`
// is the number of hours already passed in the calling pass_hours, and
// *result what that call must return then.
bool door_bell_hour(int passed, int* result);
bool updates_hour(int passed, int* result);
bool deadline_warning_hour(int passed, int* result);
// The courier rings after a bought pizza.
void ring_for_pizza();
int click_doorphone();
