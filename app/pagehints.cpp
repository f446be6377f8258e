/*
 * Maps a page's index, 0 to 4, to its fixed hint text; only the number ties a hint to its page, so
 * a change in the order of the pages needs the same change here.
 */
#include "app/pagehints.h"

namespace corvane {

QString pageHint(int pageIndex)
{
    switch (pageIndex) {
    case 0: return QStringLiteral(" Auto-split -- Select the file that will be splitted and specify the number of bytes... ");
    case 1: return QStringLiteral("To Join Files Produced with Auto-Split Function... ");
    case 2: return QStringLiteral("Manual Split: Select the split-point and click \"Cut and Save\" Button");
    case 3: return QStringLiteral(" Join Any Files -- merge any selected files into one single file... ");
    case 4: return QStringLiteral(" Manual Join -- manually join text files ... ");
    default: return QString();
    }
}

} // namespace corvane
