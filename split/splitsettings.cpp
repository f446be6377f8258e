#include "split/splitsettings.h"

#include <QSettings>

namespace corvane {

namespace {

const QString &checksumsKey()
{
    static const QString key = QStringLiteral("AutoSplit/WriteChecksumFile");
    return key;
}

const QString &joinScriptsKey()
{
    static const QString key = QStringLiteral("AutoSplit/WriteJoinScripts");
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

bool joinScriptsWanted() { return userSettings().value(joinScriptsKey(), false).toBool(); }

void setJoinScriptsWanted(bool wanted)
{
    QSettings settings = userSettings();
    settings.setValue(joinScriptsKey(), wanted);
}

} // namespace corvane
