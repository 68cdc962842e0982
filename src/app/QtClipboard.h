#pragma once

#include "app/Clipboard.h"

namespace velquo {

// QClipboard; a clipboard that cannot be written is not reported.
class QtClipboard : public Clipboard {
public:
    void SetText(const std::string& text) override;
};

}  // namespace velquo
