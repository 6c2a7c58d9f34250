#pragma once
// Opens the help topic that belongs to a window, from local help files or
// online, through the shell.
#include <string>

// Opens `topic` with the help path of the run, or explains with a warning
// why online help cannot be reached.
void ShowHelpTopic(const std::wstring& topic);

// Where a topic's help is: the help path with the topic in place of its
// first "%s"; every other "%" is part of the path. An empty help path gives
// the bare topic name.
std::wstring HelpTopicLocation(const std::wstring& helpPath, const std::wstring& topic);
