// The Setup pane's declaration: its parameters and its keyed controls.
#pragma once

#include "pane/pane_parameters.h"

extern const WQPaneParameters kSetupPaneDeclaration;
