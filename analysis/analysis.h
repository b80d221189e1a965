#pragma once

// The whole toolkit-free core: file -> samples -> tables -> rebuilt samples.
#include "analysis/constants.h"
#include "analysis/decomposition.h"
#include "analysis/harmonic_analysis.h"
#include "analysis/note_name.h"
#include "analysis/ordering.h"
#include "analysis/prepare.h"
#include "analysis/resynthesis.h"
#include "analysis/sample_block.h"
#include "analysis/sample_source.h"
#include "analysis/shaping.h"
#include "analysis/spectrum_tables.h"
#include "analysis/sweep.h"
#include "analysis/wave.h"
