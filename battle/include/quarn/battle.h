#pragma once

// The calculation of whole battles: dice -> chances per configuration -> battles and chains ->
// troops needed, the odds table and the luck of an outcome. Reading and wording them is
// quarn::battle_words; presets and settings files are quarn::battle_files.
#include "quarn/army_limits.h"
#include "quarn/battle_dice.h"
#include "quarn/battle_failure.h"
#include "quarn/battle_luck.h"
#include "quarn/battle_odds.h"
#include "quarn/odds_table.h"
#include "quarn/roll_chances.h"
#include "quarn/troops_needed.h"
