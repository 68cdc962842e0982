#pragma once
// One argument of a Windows command line, quoted as the C runtime's parser takes it apart again
// (TestSupport_windows.cpp).

#include <string>

namespace velquo::test {

std::wstring QuotedArgument(const std::wstring& arg);

}  // namespace velquo::test
