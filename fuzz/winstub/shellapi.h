#pragma once
// Stand-in for the shell's header: the dropped-files handle that
// shell/util/ScopedHandles.h names (the readers never use it).
#include <windows.h>

typedef struct HDROP__* HDROP;
void DragFinish(HDROP drop);
