#include "support/FontRegistration.h"

namespace velquo::test {

FontRegistration::FontRegistration(const std::string&, const std::string& entryName)
    : entryName_(entryName) {}

FontRegistration::~FontRegistration() = default;

bool FontRegistration::ListsEntries() {
    return false;
}

}  // namespace velquo::test
