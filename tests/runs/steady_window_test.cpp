// The window holds still around a run: nothing on it moves when a split or a
// join starts, while its bar and progress line show, or when it ends (a click
// aimed at a button as a run ends lands on that button), and the focus goes
// back to the button that started the run (not to the tabs or another button,
// where a stray key would act).
#include "run_fixture.h"

#include "app/Unit1.h"
#include "split/Unit5.h"

#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace test = corvane::test;
using corvane::Answer;
using test::RunTest;

namespace {

// Where every visible widget of the window stands, in the window.
QMap<const QWidget *, QRect> layoutOf(const QWidget &window)
{
    QMap<const QWidget *, QRect> places;
    for (const QWidget *widget : window.findChildren<QWidget *>())
        if (widget->isVisible() && widget->window() == &window)
            places.insert(widget, QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()));
    return places;
}

// The widgets of `before` that stand elsewhere now (or are gone).
QStringList movedSince(const QMap<const QWidget *, QRect> &before, const QMap<const QWidget *, QRect> &now)
{
    QStringList moved;
    for (auto place = before.begin(); place != before.end(); ++place)
        if (now.value(place.key()) != place.value())
            moved << place.key()->objectName() + QStringLiteral(" (") + place.key()->metaObject()->className()
                    + QStringLiteral(")");
    return moved;
}

enum class RunKind { Split, Merge, JoinAny };

struct SteadyWindow : RunTest, ::testing::WithParamInterface<RunKind> {
    QMap<const QWidget *, QRect> before;
    QStringList movedDuring;
    bool heldOnce = false;

    void SetUp() override
    {
        RunTest::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        dialogs.answer(Answer::Yes);
        // Midway through the run, once its bar and line show, the window is
        // looked at again.
        onStep = [this](int64_t) {
            if (heldOnce)
                return;
            heldOnce = true;
            holdWorkerUntil = [this] {
                form->showRunProgress();
                QApplication::processEvents();
                movedDuring = movedSince(before, layoutOf(*form));
                return true;
            };
        };
    }

    // Makes the page ready to run, and gives the button that starts the run.
    QPushButton *prepare(RunKind run)
    {
        const QByteArray bytes = test::patternBytes(int(2 * kMiB), 5);
        if (run == RunKind::Split) {
            form->Autosplit1Click();
            dialogs.chooseFile(dir.write("movie.bin", bytes));
            form->BitBtn3->click();
            form->InBytes->setText(QString::number(kMiB));
            return form->BitBtn4;
        }
        const QStringList parts{dir.write("movie.bin_part_1.bin", bytes.left(int(kMiB))),
                                dir.write("movie.bin_part_2.bin", bytes.mid(int(kMiB)))};
        if (run == RunKind::Merge) {
            form->AutoMerge1Click();
            dialogs.chooseFile(parts.first());
            form->BitBtn26->click();
            return form->BitBtn27;
        }
        form->JoinAnyFiles1Click();
        dialogs.chooseFiles(parts);
        form->BitBtn19->click();
        dialogs.chooseFile(dir.file("joined.bin"));
        form->BitBtn21->click();
        return form->BitBtn20;
    }
};

} // namespace

TEST_P(SteadyWindow, NothingMovesWhenARunStartsOrEndsAndTheFocusGoesBackToItsButton)
{
    QPushButton *start = prepare(GetParam());
    QApplication::processEvents();
    before = layoutOf(*form);
    // Pressed with the mouse, as the user does, which gives it the focus.
    clickAsTheDesktop(start);

    ASSERT_TRUE(heldOnce) << "the run took no step";
    EXPECT_EQ(dialogs.failureReports, QStringList());
    EXPECT_EQ(movedDuring, QStringList()) << "moved while the run went on";
    QApplication::processEvents();
    EXPECT_EQ(movedSince(before, layoutOf(*form)), QStringList()) << "moved once the run had ended";
    // The busy dialog of a split has closed: the desktop activates the main
    // window again.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), start)
        << "the focus is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                              : std::string("nothing"));
}

INSTANTIATE_TEST_SUITE_P(Runs, SteadyWindow, ::testing::Values(RunKind::Split, RunKind::Merge, RunKind::JoinAny),
                         [](const auto &info) {
                             return info.param == RunKind::Split ? "Split" : info.param == RunKind::Merge ? "Merge" : "JoinAny";
                         });
