// Placeholder until the rules land.
#include "rules/actions.h"

void bind_actions() {}
