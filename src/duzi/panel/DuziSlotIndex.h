#pragma once
// Seat addresses belong to the configuration model; kept here for includes not yet moved.
#include "model/DuziSlotIndex.h"
