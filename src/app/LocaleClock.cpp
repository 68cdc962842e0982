#include "app/LocaleClock.h"

#include <QDateTime>
#include <QLocale>

namespace velquo {

std::string LocaleClock::LocalDateTimeText() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return (locale.toString(now.date(), QLocale::ShortFormat) + " " +
            locale.toString(now.time(), QLocale::LongFormat))
        .toStdString();
}

}  // namespace velquo
