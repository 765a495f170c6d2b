// The core-collection classes (their definitions live with the implementation).
#pragma once

#include "../../src/core_objects.h"
