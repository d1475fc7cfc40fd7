#pragma once
// The pages that F1 opens for windows and dialogs, by topic name
// (help/TOPIC.html), and their list, windows.html.
#include <string>
#include <vector>

#include "help/generator/prose_file.h"

bool WriteTopicPages(const std::string& folder, const std::vector<ProseEntry>& topics,
                     std::vector<std::string>& problems);
