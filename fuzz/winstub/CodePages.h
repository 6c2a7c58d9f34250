#pragma once
// The stand-in's own controls, for the fuzzers.
#include <windows.h>

// The ANSI code page (CP_ACP) from now on: 1252 (the default), 1255 or
// 932 (a made-up double-byte page of that number: lead and trail bytes as
// there, made-up characters).
void SetAnsiCodePage(UINT codePage);
