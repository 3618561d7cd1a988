#pragma once

// Everything about whole battles: dice -> chances per configuration -> battles and chains ->
// troops needed, the odds table and the luck of an outcome; presets of house rules and settings
// files.
#include "quarn/army_limits.h"
#include "quarn/battle_dice.h"
#include "quarn/battle_failure.h"
#include "quarn/battle_luck.h"
#include "quarn/battle_odds.h"
#include "quarn/dice_presets.h"
#include "quarn/odds_table.h"
#include "quarn/roll_chances.h"
#include "quarn/setup_file.h"
#include "quarn/troops_needed.h"
