#pragma once

// Everything the battle odds engine offers: content -> settings -> tally -> summary -> field.
#include "quarn/battle_settings.h"
#include "quarn/die_faces.h"
#include "quarn/display_masks.h"
#include "quarn/odds_report.h"
#include "quarn/outcome_counting.h"
#include "quarn/roll_count.h"
#include "quarn/roll_enumeration.h"
#include "quarn/run_command.h"
#include "quarn/run_failure.h"
#include "quarn/run_progress.h"
#include "quarn/window_content_fields.h"
