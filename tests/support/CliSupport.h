#pragma once
// Helpers for the end-to-end tests that run the velquo binary.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace velquo::test {

// `velquo args...`, waited for.
CommandResult RunVelquo(std::vector<std::string> args);

// The names of the files in a folder.
std::set<std::string> FileNames(const std::filesystem::path& folder);

// A small JPEG of busy made-up content.
void WriteTestJpeg(const std::filesystem::path& path, int width, int height);

// The report a job left in folder, turned from GBK into UTF-8 by iconv.
std::string DecodedReport(const std::filesystem::path& folder);

}  // namespace velquo::test
