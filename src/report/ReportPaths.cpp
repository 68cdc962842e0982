#include "report/ReportPaths.h"

#include "files/Paths.h"

namespace velquo {

std::string ReportFileIn(const std::string& folder) {
    return WithTrailingSeparator(folder) + std::string(ReportFileName);
}

}  // namespace velquo
