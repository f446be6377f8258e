// The files the program was started with open as files dropped on their page
// do: through the page's own open command, without its dialog.
#include "app/Unit1.h"
#include "cli/windowarguments.h"

#include <QTabWidget>

void TForm1::openAtStart(const corvane::cli::WindowOpening &opening)
{
    guarded([this, &opening] {
        selectPage(static_cast<int>(opening.page));
        PageControl1Change();
        // Each file that cannot be opened for reading (missing, unreadable,
        // no regular file, held by a run) is named with the system's reason.
        QStringList unreadable;
        for (const QString &file : opening.named) {
            try {
                corvane::FileStream::openRead(file).close();
            } catch (const corvane::Error &error) {
                unreadable << file;
                dialogs().failureReport(error.message());
            }
        }
        QStringList files;
        for (const QString &file : opening.files)
            if (!unreadable.contains(file))
                files << file;
        dropFiles(files);
    });
}
