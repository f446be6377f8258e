// A join on the join-any page processes events between its sources; an
// operation started from another page at that moment must not destroy the
// join's target. Each nested operation below meets the target's name while
// the join holds it (an empty file until the joined one replaces it): it is
// refused with the create or open failure ("in use by a running split or
// join"), and the join then ends with its own output whole.
#include "manual_split_driver.h"
#include "page_check_fixture.h"
#include "page_commands.h"

#include "support/hang_guard.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QMetaObject>

using corvane::Answer;
namespace test = corvane::test;

namespace {

// The first join's files: three sources and a target named like part 2 of
// a split of x.bin, so that other pages' names can meet it.
struct FirstJoin {
    QStringList sources;
    QString target;
    QByteArray joined;
    QString out; // the target's folder, with its trailing separator
};

struct NestedOperation {
    const char *name;
    // Starts the operation from another page while the first join waits
    // between its sources; returns the failure report expected.
    std::function<QString(const FirstJoin &, test::PageCommands &, test::TempFolder &)> run;
    // What else the operation must leave as it was: path and bytes.
    std::function<QMap<QString, QByteArray>(const FirstJoin &, test::TempFolder &)> untouched = nullptr;
};

void PrintTo(const NestedOperation &operation, std::ostream *out) { *out << operation.name; }

QString inUse(const char *failure, const QString &path)
{
    return QString::fromLatin1(failure) + " \"" + path + "\". It is in use by a running split or join.";
}

const NestedOperation kNestedOperations[] = {
    {"AMergeAimedAtTheTarget",
     [](const FirstJoin &first, test::PageCommands &pages, test::TempFolder &) {
         const QString part1 = first.target + "_part_1.bin";
         test::writeAll(part1, "pp");
         test::writeAll(first.target + "_part_2.bin", "qq");
         pages.openFirstPart(part1);
         pages.dialogs.answer(Answer::Yes); // confirmation
         pages.dialogs.answer(Answer::Yes); // the target holds more than the parts: size warning
         pages.dialogs.answer(Answer::Yes); // the target exists: overwrite warning
         pages.merge();
         return inUse("Cannot create file", first.target);
     }},
    {"AMergeReadingTheTarget",
     [](const FirstJoin &first, test::PageCommands &pages, test::TempFolder &) {
         test::writeAll(first.out + "x.bin_part_1.bin", QByteArray(2000, 'p'));
         pages.openFirstPart(first.out + "x.bin_part_1.bin");
         EXPECT_EQ(pages.form.ListBox2->count(), 2);
         pages.dialogs.answer(Answer::Yes); // confirmation
         pages.dialogs.answer(Answer::Yes); // the old target's size differs: size warning
         pages.dialogs.answer(Answer::Yes); // overwrite warning
         pages.merge();
         return inUse("Cannot open file", first.target);
     },
     [](const FirstJoin &first, test::TempFolder &) {
         return QMap<QString, QByteArray>{{first.out + "x.bin", "the merge's old target"}};
     }},
    {"ASplitWritingAPartOntoTheTarget",
     [](const FirstJoin &first, test::PageCommands &pages, test::TempFolder &dir) {
         EXPECT_TRUE(QDir().mkdir(dir.file("src")));
         const QString source = dir.folder("src") + "x.bin";
         test::writeAll(source, test::patternBytes(2500, 9));
         pages.split(source, first.out, 1000);
         EXPECT_EQ(test::readAll(first.out + "x.bin_part_1.bin"), test::patternBytes(2500, 9).left(1000));
         return inUse("Cannot create file", first.target);
     }},
    {"AManualSplitPieceOntoTheTarget",
     [](const FirstJoin &first, test::PageCommands &pages, test::TempFolder &dir) {
         test::ManualSplitDriver page{pages.form, pages.dialogs};
         page.show();
         page.open(dir.write("notes.txt", "one\r\ntwo\r\n"));
         page.cutTheRest(first.target);
         page.view().clear(); // lets go of the file it showed
         return inUse("Cannot create file", first.target);
     }},
    {"AManualJoinSavedOntoTheTarget",
     [](const FirstJoin &first, test::PageCommands &pages, test::TempFolder &dir) {
         pages.addToTheEnd(dir.write("notes.txt", "one\r\n"));
         pages.saveJoinedText(first.target);
         return inUse("Cannot create file", first.target);
     }},
    {"AManualJoinAddingTheTarget",
     [](const FirstJoin &first, test::PageCommands &pages, test::TempFolder &) {
         pages.addToTheEnd(first.target);
         return inUse("Cannot open file", first.target);
     }},
};

class HeldTarget : public test::PageCheckTest, public ::testing::WithParamInterface<NestedOperation> {
protected:
    test::PageCommands pages{*form, dialogs};

    FirstJoin prepare()
    {
        FirstJoin first;
        first.out = dir.folder("out");
        EXPECT_TRUE(QDir().mkdir(first.out));
        const int sizes[] = {1000, 1000, 500};
        for (int k = 0; k < 3; ++k) {
            const QByteArray bytes = test::patternBytes(sizes[k], unsigned(k) + 30);
            first.sources << dir.write("source" + QString::number(k) + ".bin", bytes);
            first.joined += bytes;
        }
        first.target = first.out + "x.bin_part_2.bin";
        return first;
    }

    // Runs the action at the first event processing between two sources
    // that finds the join's file (written beside the target, which takes its
    // name at the end) holding exactly `bytes`.
    void whenJoinedSoFar(const QString &folder, qint64 bytes, std::function<void()> action, int tries = 1000)
    {
        QMetaObject::invokeMethod(
            form.get(),
            [=, this] {
                const QFileInfoList written =
                    QDir(folder).entryInfoList({QStringLiteral(".corvane-*")}, QDir::Files | QDir::Hidden);
                if (written.size() == 1 && written.first().size() == bytes && !form->waitingForCopyDuringRun())
                    action();
                else if (tries > 0)
                    whenJoinedSoFar(folder, bytes, action, tries - 1);
            },
            Qt::QueuedConnection);
    }
};

TEST_P(HeldTarget, AnOperationStartedDuringTheJoinIsRefusedAndTheJoinEndsWhole)
{
    const test::HangGuard guard(GetParam().name);
    const FirstJoin first = prepare();
    QMap<QString, QByteArray> untouched;
    if (GetParam().untouched) {
        untouched = GetParam().untouched(first, dir);
        for (auto file = untouched.cbegin(); file != untouched.cend(); ++file)
            test::writeAll(file.key(), file.value());
    }
    noteBefore(first.sources);

    bool nestedRan = false;
    QString expected;
    whenJoinedSoFar(first.out, 1000, [&] {
        nestedRan = true;
        expected = GetParam().run(first, pages, dir);
    });
    dialogs.answer(Answer::Yes); // the first join's confirmation
    pages.joinAny(first.sources, first.target);

    ASSERT_TRUE(nestedRan);
    EXPECT_EQ(dialogs.failureReports, QStringList{expected});
    EXPECT_EQ(dialogs.messageTexts().last(), "Target File Created: " + first.target);
    EXPECT_EQ(test::readAll(first.target), first.joined);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->BitBtn20->isEnabled());
    for (auto file = untouched.cbegin(); file != untouched.cend(); ++file)
        EXPECT_EQ(test::readAll(file.key()), file.value()) << file.key().toStdString();
    expectNothingHeldOrChanged();
}

INSTANTIATE_TEST_SUITE_P(Nested, HeldTarget, ::testing::ValuesIn(kNestedOperations),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
