/*
 * Supplies the About box's text and finds the help's start page. helpIndexAddress walks the list
 * from helpIndexCandidates in order and stops at the first entry that is a file, so the order of
 * that list decides which copy of the help is shown.
 */
#include "help/about.h"

#include <QFileInfo>

namespace corvane {

QString aboutText()
{
    const QString cr = QStringLiteral("\r");
    const QString lf = QStringLiteral("\n");
    const QString pieces[] = {
        QStringLiteral("Maltrove Corvane Professional"),
        cr, lf,
        QStringLiteral("Version 3.0"),
        cr, lf, cr, lf,
        QStringLiteral("Made by the Corvane developers, 2026."),
        cr, lf, cr, lf,
        QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral(" "),
        QString(),
    };
    QString text;
    for (const QString &piece : pieces)
        text += piece;
    return text;
}

QStringList helpIndexCandidates(const QString &programFolder, const QStringList &dataFolders)
{
    QStringList candidates{programFolder + QStringLiteral("help/index.html")};
    for (const QString &folder : dataFolders)
        candidates << folder + QStringLiteral("/corvane/help/index.html");
    return candidates;
}

QUrl helpIndexAddress(const QString &programFolder, const QStringList &dataFolders)
{
    const QStringList candidates = helpIndexCandidates(programFolder, dataFolders);
    // A folder named index.html does not count, since isFile accepts only files and links to
    // files.
    for (const QString &candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return QUrl::fromLocalFile(candidate);
    // The list holds the program folder's entry even when there are no data folders, so first()
    // has an element to return.
    return QUrl::fromLocalFile(candidates.first());
}

} // namespace corvane
