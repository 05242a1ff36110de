#pragma once

// The parameter blocks of the four modulation units and of the macros.
#include "core/LfoParams.h"
#include "core/EnvParams.h"
#include "core/StepLfoParams.h"
#include "core/MpeParams.h"
#include "core/SahParams.h"
#include "core/MacroParams.h"
