#include "support/FontRegistration.h"

namespace velquo::test {

FontRegistration::FontRegistration(const std::string&, const std::string& entryName)
    : entryName_(entryName) {}

FontRegistration::~FontRegistration() = default;

}  // namespace velquo::test
