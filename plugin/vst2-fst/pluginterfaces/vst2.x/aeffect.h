// VST 2.4 interface declarations, taken from the FST headers (GPL-3.0).
#pragma once
#include <pluginterfaces/fst/aeffectx.h>
