#pragma once
#include "controls/ResultDialog.h"  // the store's result window is the one of the controls
