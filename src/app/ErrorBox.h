#pragma once

#include <string_view>

namespace velquo {

// The box of the general error report: an error icon, an OK button, the given caption.
class ErrorBox {
public:
    virtual ~ErrorBox() = default;
    virtual void ShowError(std::string_view text, std::string_view caption) = 0;
};

}  // namespace velquo
