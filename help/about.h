#pragma once
// Texts of the help window and the About box.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace corvane {

// The About box's message: product line, version, maker's notice, disclaimer.
QString aboutText();

// Where the help's start page may be, in the order it is looked for: the
// folder `help` beside the program, then the data folders of an installed
// program. `programFolder` ends with a separator.
QStringList helpIndexCandidates(const QString &programFolder, const QStringList &dataFolders);
// The address of the first candidate that exists, else of the first one.
QUrl helpIndexAddress(const QString &programFolder, const QStringList &dataFolders);

} // namespace corvane
