// The join scripts, run as a recipient without Corvane runs them: the POSIX
// script under dash and bash, the Windows script under the system's cmd (in
// the Windows test run), each from another folder than the parts'. They join
// byte for byte, name the first part that is missing or differs, never
// replace a file, leave nothing behind when they fail, and never run a name.
#include "split/joinscriptfiles.h"

#include "platform/sha256.h"
#include "platform/system.h"
#include "split/checksumfile.h"
#include "split/partnaming.h"
#include "support/qt_printers.h"
#include "support/temp_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace corvane;
using corvane::test::TempFolder;

namespace {

constexpr int64_t kPartSize = 7;

// A split set as a split leaves it: parts, checksum file and scripts.
struct SetOnDisk {
    TempFolder folder;
    JoinScriptSet set;
    QByteArray content;
    QString notWritten; // what the split would tell about the scripts

    SetOnDisk(const QString &fileName, int64_t size, bool checksums = true)
        : content(test::patternBytes(size, unsigned(size) + 3))
    {
        set.fileName = fileName;
        set.checksumFileName = QFileInfo(checksumFilePath(fileName)).fileName();
        const PartNaming naming{folder.file(fileName), folder.path(), folder.path()};
        QList<ChecksumLine> lines;
        for (int64_t k = 1; k <= size / kPartSize + 1; ++k) {
            const QByteArray bytes = content.mid((k - 1) * kPartSize, kPartSize);
            const QString name = QFileInfo(partFileName(naming, k)).fileName();
            folder.write(name, bytes);
            set.partNames << name;
            set.partSizes << bytes.size();
            lines << ChecksumLine{name, sha256Of(bytes)};
        }
        lines << ChecksumLine{fileName, sha256Of(content)};
        if (checksums)
            writeChecksumFile(folder.file(set.checksumFileName), lines);
        notWritten = writeJoinScripts(folder.path(), set);
    }
    QString part(int k) const { return folder.file(set.partNames.at(k - 1)); }
    QString joined() const { return folder.file(set.fileName); }
    QStringList files() const
    {
        QStringList names = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        names.sort();
        return names;
    }
};

struct ScriptRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program from a clean folder of its own; nothing may appear there.
ScriptRun runFromElsewhere(const QString &program, const QStringList &arguments,
                     const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    TempFolder elsewhere;
    QProcess process;
    process.setWorkingDirectory(elsewhere.path());
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    // The Windows script waits for a key at its end, as a window opened by
    // a double click would close before it is read.
    process.closeWriteChannel();
    ScriptRun run;
    if (!process.waitForFinished(120000)) {
        ADD_FAILURE() << "the script did not end";
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << "the script left files where it was run from";
    return run;
}

// The shells a POSIX script is run with here.
QStringList posixShells()
{
    QStringList shells;
    if (kWindowsBuild)
        return shells;
    for (const char *name : {"dash", "bash"}) {
        const QString shell = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!shell.isEmpty())
            shells << shell;
    }
    return shells;
}

ScriptRun runPosix(const QString &shell, const SetOnDisk &set,
             const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    return runFromElsewhere(shell, {set.folder.file(posixJoinScriptName(set.set.fileName))}, environment);
}

// The system's environment with the PATH that the Windows script looks for
// its checksum tools on: a folder that holds the tools given before the
// system's own folders, or that folder alone. "certutil" is
// tests/split/fake_certutil.cpp, which gives checksums where the system's
// (wine's) does not.
QProcessEnvironment windowsEnvironment(const TempFolder &bin, bool certutil, bool systemPath = true)
{
    if (certutil)
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/fake_certutil.exe"),
                    bin.file(QStringLiteral("certutil.exe")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString folder = QDir::toNativeSeparators(bin.path()).chopped(1);
    environment.insert(QStringLiteral("PATH"),
                       systemPath ? folder + QLatin1Char(';') + environment.value(QStringLiteral("PATH")) : folder);
    return environment;
}

// cmd's arguments that run the set's Windows script, through a batch file
// written into `launcher`.
QStringList windowsCommand(const SetOnDisk &set, const TempFolder &launcher)
{
    // The script is started from a line of a batch file, by its full path in
    // quotes, as a user would type it; a command line of cmd's own /c would
    // need quoting that wine's cmd does not follow. The line finds it by
    // its ending, the one such file in the folder, so that no name is
    // spelt in the line's code page (wine's cmd matches no pattern in
    // quotes, so the folder's path must hold no blank).
    EXPECT_TRUE(QFile::exists(set.folder.file(windowsJoinScriptName(set.set.fileName))));
    const QString pattern = QDir::toNativeSeparators(set.folder.file(QStringLiteral("*.join.cmd")));
    EXPECT_FALSE(pattern.contains(QLatin1Char(' '))) << pattern.toStdString();
    launcher.write(QStringLiteral("run.cmd"), "@for %%s in (" + pattern.toUtf8() + ") do @\"%%~fs\"\r\n");
    return {QStringLiteral("/d"), QStringLiteral("/c"),
            QDir::toNativeSeparators(launcher.file(QStringLiteral("run.cmd")))};
}

ScriptRun runWindows(const SetOnDisk &set, const QProcessEnvironment &environment)
{
    const TempFolder launcher;
    return runFromElsewhere(QStringLiteral("cmd.exe"), windowsCommand(set, launcher), environment);
}

// The environment with the stand-in certutil first on the PATH.
const QProcessEnvironment &certutilEnvironment()
{
    static const TempFolder bin;
    static const QProcessEnvironment environment = windowsEnvironment(bin, true);
    return environment;
}

ScriptRun runWindows(const SetOnDisk &set) { return runWindows(set, certutilEnvironment()); }

// Every script that can be run here, by a label for the failure messages.
struct Runner {
    QString label;
    std::function<ScriptRun(const SetOnDisk &)> run;
};

QList<Runner> runners()
{
    QList<Runner> all;
    for (const QString &shell : posixShells())
        all << Runner{QFileInfo(shell).fileName(), [shell](const SetOnDisk &set) { return runPosix(shell, set); }};
    if (kWindowsBuild)
        all << Runner{QStringLiteral("cmd"), [](const SetOnDisk &set) { return runWindows(set); }};
    return all;
}

// The names the table gives each kind of script.
struct HostileName {
    QString name;
    bool windowsScript; // whether a Windows script can hold it
};

const HostileName kHostileNames[] = {
    {QStringLiteral("movie with  spaces.avi"), true},
    {QStringLiteral("$(touch pwned) `touch pwned` $HOME.txt"), true},
    {QStringLiteral("it's 'quoted'.bin"), true},
    {QStringLiteral("say \"hi\".bin"), false},
    {QStringLiteral("50% !bang! ^caret^ & x; y, z=(1).dat"), true},
    // Percent signs as a command script's variables and arguments spell them.
    {QStringLiteral("50% %1 %% %h %f %PATH% x.txt"), true},
    {QStringLiteral("x %a %b %F %~nxF.txt"), false},
    {QStringLiteral("line\nbreak $(touch pwned).txt"), false},
    {QStringLiteral("-leading dash.bin"), true},
    {QStringLiteral("caf\u00e9 \u65e5\u672c \u0645\u0631\u062d\u0628\u0627.txt"), true},
    {QStringLiteral("back\\slash.bin"), false},
    {QStringLiteral("glob*?[ab].bin"), false},
    {QStringLiteral("no extension"), true},
    {QStringLiteral("CON.txt"), false},
};

bool isAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

} // namespace

TEST(JoinScripts, HostileNamesJoinByteForByteAndNeverRun)
{
    if (runners().isEmpty())
        GTEST_SKIP() << "neither dash nor bash nor cmd is here to run the scripts";
    for (const HostileName &row : kHostileNames) {
        if (kWindowsBuild && !row.windowsScript)
            continue; // no such file can be made here
        for (const int64_t size : {int64_t(2 * kPartSize + 3), int64_t(2 * kPartSize)}) {
            const SetOnDisk set(row.name, size);
            const QStringList before = set.files();
            for (const Runner &runner : runners()) {
                SCOPED_TRACE((runner.label + ": " + row.name).toStdString());
                const ScriptRun run = runner.run(set);
                if (runner.label == QLatin1String("cmd") && !isAscii(row.name) && run.exitCode != 0) {
                    // A cmd that does not read the script in UTF-8 (wine's)
                    // is told so, and nothing is joined.
                    EXPECT_TRUE(run.err.contains("UTF-8 code page 65001")) << run.err.toStdString();
                    EXPECT_EQ(set.files(), before);
                    continue;
                }
                EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
                EXPECT_TRUE(run.out.contains("sizes and checksums")) << run.out.toStdString();
                EXPECT_EQ(test::readAll(set.joined()), set.content);
                EXPECT_FALSE(QFile::exists(set.folder.file("pwned")));
                QFile::remove(set.joined());
                EXPECT_EQ(set.files(), before);
            }
        }
    }
}

TEST(JoinScripts, NamesAWindowsScriptCannotHoldGetNoWindowsScript)
{
    for (const HostileName &row : kHostileNames) {
        JoinScriptSet set{row.name, {row.name + "_part_1"}, {1}, row.name + ".sha256"};
        const JoinScript windows = windowsJoinScript(set);
        EXPECT_EQ(windows.text.isEmpty(), !row.windowsScript) << row.name.toStdString();
        EXPECT_EQ(windows.unusableName.isEmpty(), row.windowsScript) << row.name.toStdString();
        EXPECT_TRUE(posixJoinScript(set).unusableName.isEmpty());
    }
    // A name that stands only in one part, or that only Windows refuses.
    for (const QString &name : {QStringLiteral("a.txt_part_1.txt "), QStringLiteral("trailing dot."),
                                QStringLiteral(" leading blank"), QStringLiteral("lpt1"), QStringLiteral("tab\tx")}) {
        const JoinScript windows = windowsJoinScript({"a.txt", {"a.txt_part_1.txt", name}, {1, 1}, "a.txt.sha256"});
        EXPECT_EQ(windows.unusableName, name);
    }
    if (kWindowsBuild)
        return;
    const SetOnDisk set(QStringLiteral("say \"hi\".bin"), 9);
    EXPECT_TRUE(QFile::exists(set.folder.file(posixJoinScriptName(set.set.fileName))));
    EXPECT_FALSE(QFile::exists(set.folder.file(windowsJoinScriptName(set.set.fileName))));
    EXPECT_EQ(set.notWritten, "No Windows command join script was written: the name \"say \"hi\".bin\" cannot be "
                              "used safely in a Windows command script.");
}

// A part that is missing, short or changed is named; nothing is joined and
// nothing is left behind.
TEST(JoinScripts, TheFirstMissingOrDifferingPartIsNamedAndNothingIsJoined)
{
    const QString name = QStringLiteral("a b & c 50% $(touch pwned).bin");
    struct Case {
        const char *what;
        std::function<void(const SetOnDisk &)> spoil;
        int part; // the part named
        QString message; // with %1 for the part's name
    };
    const auto flip = [](const QString &part, int at) {
        QByteArray bytes = test::readAll(part);
        bytes[at] = char(bytes[at] ^ 0x80);
        test::writeAll(part, bytes);
    };
    const Case cases[] = {
        {"missing", [](const SetOnDisk &s) { QFile::remove(s.part(2)); }, 2, "Part 2 of 4 is missing: \"%1\""},
        {"short", [](const SetOnDisk &s) { test::writeAll(s.part(2), test::readAll(s.part(2)).chopped(1)); }, 2,
         "Part 2 of 4 holds 6 bytes, not 7: \"%1\""},
        {"longer then missing",
         [](const SetOnDisk &s) {
             test::writeAll(s.part(3), test::readAll(s.part(3)) + "x");
             QFile::remove(s.part(4));
         },
         3, "Part 3 of 4 holds 8 bytes, not 7: \"%1\""},
        {"flipped", [&](const SetOnDisk &s) { flip(s.part(3), 0); }, 3,
         "Part 3 of 4 differs from its checksum in \"" + name + ".sha256\": \"%1\""},
        // Sizes are checked before checksums, so a missing part is named at
        // once, before any part is read.
        {"flipped then missing",
         [&](const SetOnDisk &s) {
             flip(s.part(1), 5);
             QFile::remove(s.part(4));
         },
         4, "Part 4 of 4 is missing: \"%1\""},
    };
    for (const Runner &runner : runners()) {
        for (const Case &c : cases) {
            SCOPED_TRACE((runner.label + ": " + c.what).toStdString());
            const SetOnDisk set(name, 3 * kPartSize + 2);
            c.spoil(set);
            const QStringList before = set.files();
            const ScriptRun run = runner.run(set);
            EXPECT_NE(run.exitCode, 0);
            EXPECT_TRUE(run.err.contains(c.message.arg(set.set.partNames.value(c.part - 1)))) << run.err.toStdString();
            EXPECT_EQ(set.files(), before);
            EXPECT_FALSE(QFile::exists(set.folder.file("pwned")));
        }
    }
}

TEST(JoinScripts, AnExistingFileOfTheSplitFilesNameIsLeftAsItIs)
{
    for (const Runner &runner : runners()) {
        SCOPED_TRACE(runner.label.toStdString());
        const SetOnDisk set(QStringLiteral("movie.avi"), 20);
        test::writeAll(set.joined(), "keep me");
        const ScriptRun run = runner.run(set);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.err.contains("\"movie.avi\" already exists here")) << run.err.toStdString();
        EXPECT_EQ(test::readAll(set.joined()), "keep me");
    }
}

TEST(JoinScripts, WithoutAChecksumFileTheSizesAreChecked)
{
    for (const Runner &runner : runners()) {
        SCOPED_TRACE(runner.label.toStdString());
        const SetOnDisk set(QStringLiteral("movie.avi"), 20, false);
        const ScriptRun run = runner.run(set);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains("All 3 parts have their sizes.")) << run.out.toStdString();
        EXPECT_EQ(test::readAll(set.joined()), set.content);
    }
}

// The POSIX script takes sha256sum, else shasum; without either it checks
// the sizes and says so. The tools are offered through PATH alone.
TEST(JoinScripts, PosixScriptFindsItsChecksumToolOrSaysThereIsNone)
{
    const QStringList shells = posixShells();
    if (shells.isEmpty())
        GTEST_SKIP() << "no POSIX shell here";
    const QString shasum = QStandardPaths::findExecutable(QStringLiteral("shasum"));
    struct Case {
        QStringList tools;
        bool checks;
    };
    QList<Case> cases{{{"wc", "cat", "rm", "sha256sum"}, true}, {{"wc", "cat", "rm"}, false}};
    if (!shasum.isEmpty())
        cases << Case{{"wc", "cat", "rm", "shasum"}, true};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tools.join(' ').toStdString());
        TempFolder bin;
        for (const QString &tool : c.tools)
            ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable(tool), bin.file(tool)));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), bin.path());
        const SetOnDisk set(QStringLiteral("movie.avi"), 20);
        QByteArray bytes = test::readAll(set.part(1));
        bytes[0] = char(bytes[0] ^ 0x01);
        test::writeAll(set.part(1), bytes);
        const ScriptRun run = runPosix(shells.first(), set, environment);
        if (c.checks) {
            EXPECT_NE(run.exitCode, 0);
            EXPECT_TRUE(run.err.contains("Part 1 of 3 differs from its checksum")) << run.err.toStdString();
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_TRUE(run.out.contains("Neither sha256sum nor shasum is installed")) << run.out.toStdString();
            EXPECT_EQ(QFileInfo(set.joined()).size(), 20);
        }
    }
}

// The Windows script takes certutil (whose digits come in pairs on older
// systems), else PowerShell; without either it checks the sizes and says so.
TEST(JoinScripts, WindowsScriptFindsItsChecksumToolOrSaysThereIsNone)
{
    if (!kWindowsBuild)
        GTEST_SKIP() << "the Windows script runs in the Windows test run";
    struct Case {
        bool certutil;
        bool spaced;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.certutil ? (c.spaced ? "certutil, spaced" : "certutil") : "none");
        const TempFolder bin;
        QProcessEnvironment environment = windowsEnvironment(bin, c.certutil, c.certutil);
        if (c.spaced)
            environment.insert(QStringLiteral("CORVANE_SPACED_DIGEST"), QStringLiteral("1"));
        const SetOnDisk set(QStringLiteral("movie.avi"), 20);
        const ScriptRun good = runWindows(set, environment);
        EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
        EXPECT_EQ(good.out.contains("All 3 parts have their sizes and checksums."), c.certutil)
            << good.out.toStdString();
        EXPECT_EQ(good.out.contains("Neither certutil nor PowerShell gives checksums here"), !c.certutil)
            << good.out.toStdString();
        QFile::remove(set.joined());
        QByteArray bytes = test::readAll(set.part(3));
        bytes[0] = char(bytes[0] ^ 0x01);
        test::writeAll(set.part(3), bytes);
        const ScriptRun changed = runWindows(set, environment);
        EXPECT_EQ(changed.exitCode != 0, c.certutil) << changed.err.toStdString();
        EXPECT_EQ(changed.err.contains("Part 3 of 3 differs from its checksum"), c.certutil)
            << changed.err.toStdString();
    }
}

// A failure while the parts are joined removes the half-joined file: a cat
// that fails after writing a little, and one that writes more than it read.
// cmd's random numbers start from the clock: scripts started in the same
// second draw the same ones. Each still checks its own parts' checksums with
// a temporary file no other script takes.
TEST(JoinScripts, WindowsScriptsStartedTogetherEachCheckTheirOwnChecksums)
{
    if (!kWindowsBuild)
        GTEST_SKIP() << "the Windows script runs in the Windows test run";
    constexpr int kScripts = 3;
    std::vector<std::unique_ptr<SetOnDisk>> sets;
    std::vector<std::unique_ptr<TempFolder>> launchers;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int k = 0; k < kScripts; ++k) {
        sets.push_back(std::make_unique<SetOnDisk>(QStringLiteral("movie.avi"), 3 * kPartSize + 1 + k));
        launchers.push_back(std::make_unique<TempFolder>());
        auto process = std::make_unique<QProcess>();
        process->setWorkingDirectory(launchers.back()->path());
        process->setProcessEnvironment(certutilEnvironment());
        process->setProgram(QStringLiteral("cmd.exe"));
        process->setArguments(windowsCommand(*sets.back(), *launchers.back()));
        processes.push_back(std::move(process));
    }
    for (auto &process : processes) {
        process->start();
        process->closeWriteChannel();
    }
    for (int k = 0; k < kScripts; ++k) {
        SCOPED_TRACE(k);
        QProcess &process = *processes[k];
        ASSERT_TRUE(process.waitForFinished(120000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), 0) << out.toStdString() << err.toStdString();
        EXPECT_TRUE(out.contains("All 4 parts have their sizes and checksums.")) << out.toStdString();
        EXPECT_EQ(test::readAll(sets[k]->joined()), sets[k]->content);
    }
}

TEST(JoinScripts, PosixScriptRemovesWhatItHalfJoined)
{
    const QStringList shells = posixShells();
    if (shells.isEmpty())
        GTEST_SKIP() << "no POSIX shell here";
    const QString realCat = QStandardPaths::findExecutable(QStringLiteral("cat"));
    const char *const fakes[] = {
        "case \"$2\" in *_part_2*) printf x; exit 1 ;; esac; exec %1 \"$@\"",
        "case \"$2\" in *_part_2*) printf x ;; esac; exec %1 \"$@\"",
    };
    for (const char *fake : fakes) {
        SCOPED_TRACE(fake);
        TempFolder bin;
        bin.write("cat", "#!/bin/sh\n" + QString::fromLatin1(fake).arg(realCat).toUtf8() + "\n");
        QFile::setPermissions(bin.file("cat"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), bin.path() + ":" + environment.value(QStringLiteral("PATH")));
        const SetOnDisk set(QStringLiteral("movie.avi"), 20);
        const QStringList before = set.files();
        const ScriptRun run = runPosix(shells.first(), set, environment);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_EQ(set.files(), before);
    }
}
