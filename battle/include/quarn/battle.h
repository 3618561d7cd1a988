#pragma once

// Everything about whole battles: dice -> chances per configuration -> battles and chains ->
// troops needed.
#include "quarn/army_limits.h"
#include "quarn/battle_dice.h"
#include "quarn/battle_failure.h"
#include "quarn/battle_odds.h"
#include "quarn/roll_chances.h"
#include "quarn/troops_needed.h"
