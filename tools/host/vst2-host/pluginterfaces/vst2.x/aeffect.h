// VST 2.4 interface declarations for the hosting side: one set of records for
// both header names the framework includes (see aeffectx.h).
#pragma once

#include "aeffectx.h"
