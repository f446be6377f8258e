#pragma once
// The main window with its busy dialog as the program makes them, shown on
// the offscreen platform, for benchmarks that run a split or join through a
// page as the user starts it. The settings go to a temporary folder, so that
// a benchmark neither reads nor changes the user's.
#include "answering_dialogs.h"
#include "app/Unit1.h"
#include "split/Unit5.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace corvane::bench {

// Before the application object: the offscreen platform unless one is named.
inline void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

class BenchWindow {
    // First: the window reads the settings as it is made.
    struct SettingsFolder {
        QTemporaryDir folder;
        SettingsFolder() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path()); }
    } settings_;

public:
    BenchWindow()
    {
        dialogs.answerYes(true);
        form.setBusyDialog(&busy);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("the window was not shown");
    }

    AnsweringDialogs dialogs;
    TForm1 form{dialogs};
    TForm5 busy{&form};
};

} // namespace corvane::bench
