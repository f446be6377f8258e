/*
 * Keeps the auto-split choices as booleans in a per-user INI file. Each getter and setter opens
 * the settings anew through userSettings(), so nothing is held here between calls, and a key not
 * yet written reads as false.
 */
#include "split/splitsettings.h"

#include <QSettings>

namespace corvane {

namespace {

QSettings userSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("corvane"), QStringLiteral("corvane"));
}

bool wanted(const char *key) { return userSettings().value(QLatin1String(key), false).toBool(); }

void setWanted(const char *key, bool wanted)
{
    // A change still pending when this object is destroyed is written out by its destructor, so no
    // sync() call is needed.
    QSettings settings = userSettings();
    settings.setValue(QLatin1String(key), wanted);
}

} // namespace

bool checksumsWanted() { return wanted("AutoSplit/WriteChecksumFile"); }
void setChecksumsWanted(bool on) { setWanted("AutoSplit/WriteChecksumFile", on); }
bool joinScriptsWanted() { return wanted("AutoSplit/WriteJoinScripts"); }
void setJoinScriptsWanted(bool on) { setWanted("AutoSplit/WriteJoinScripts", on); }
bool lineEndsWanted() { return wanted("AutoSplit/CutAtLineEnds"); }
void setLineEndsWanted(bool on) { setWanted("AutoSplit/CutAtLineEnds", on); }
bool recordsWanted() { return wanted("AutoSplit/Records"); }
void setRecordsWanted(bool on) { setWanted("AutoSplit/Records", on); }
bool repeatedFirstLineWanted() { return wanted("AutoSplit/RepeatFirstLine"); }
void setRepeatedFirstLineWanted(bool on) { setWanted("AutoSplit/RepeatFirstLine", on); }

} // namespace corvane
