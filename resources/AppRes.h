#pragma once
// Resources of the program that belong to no single dialog.
#define IDI_APP 212
#define IDR_ACCELERATORS 151
