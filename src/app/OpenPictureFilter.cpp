#include "app/OpenPictureFilter.h"

namespace velquo {

QStringList QtNameFilters(std::string_view descriptionPatternPairs) {
    const QStringList parts = QString::fromUtf8(descriptionPatternPairs.data(),
                                                static_cast<qsizetype>(descriptionPatternPairs.size()))
                                  .split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters << parts[i] + " (" + patterns + ")";
    }
    return filters;
}

}  // namespace velquo
