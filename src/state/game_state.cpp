/*
 * Expands each table twice, first into definitions and then into the assignments of
 * reset_game_state(), so a new row is both defined and reset.
 */
#include "state/game_state.h"

// Defined without start values: those are set in reset_game_state() alone.
#define STATE(type, name, start) type name;
#include "state/game_state.def"
#undef STATE
#define PICTURE(global, ...) const draw::Image* global;
#define ITEM(global, ...) TItem* global;
#include "state/items.def"
#undef PICTURE
#undef ITEM

void reset_game_state() {
#define STATE(type, name, start) name = start;
#include "state/game_state.def"
#undef STATE
// Only clears the pointers; the pictures and items themselves are not freed here.
#define PICTURE(global, ...) global = nullptr;
#define ITEM(global, ...) global = nullptr;
#include "state/items.def"
#undef PICTURE
#undef ITEM
}
