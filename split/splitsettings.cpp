#include "split/splitsettings.h"

#include <QSettings>

namespace corvane {

namespace {

const QString &checksumsKey()
{
    static const QString key = QStringLiteral("AutoSplit/WriteChecksumFile");
    return key;
}

QSettings userSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("corvane"), QStringLiteral("corvane"));
}

} // namespace

bool checksumsWanted() { return userSettings().value(checksumsKey(), false).toBool(); }

void setChecksumsWanted(bool wanted)
{
    QSettings settings = userSettings();
    settings.setValue(checksumsKey(), wanted);
}

} // namespace corvane
