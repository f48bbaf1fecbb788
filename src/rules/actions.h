// What a click on each item does, and the commands of the two menus. The
// door phone's click is with the visitors, in events.cpp.
#pragma once

int click_workstation();
int get_work_done();
int buy_pizza();
int power_off();
int click_narrator();
int click_chair();
int click_bed();
int click_mom();
int click_kettle();
int click_fridge();
int prepare_meal();
int try_milk();
int leave_fridge();
int click_cactus();
int click_sofa();
int click_tv();
int click_table();

// Binds every item's action and first click label from the item table, and
// what a click does while he sleeps.
void bind_actions();
