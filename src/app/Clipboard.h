#pragma once

#include <string>

namespace velquo {

// The system clipboard, as far as the share panel needs it.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void SetText(const std::string& text) = 0;
};

}  // namespace velquo
