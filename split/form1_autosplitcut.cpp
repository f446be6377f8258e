// How the auto-split page cuts besides by bytes: the "Parts:" box that fills
// the size with a Nth of the file, and the check boxes that cut at line ends,
// keep a CSV or TSV file's records whole and repeat the first line in every
// part. The check boxes are kept between runs.
#include "app/Unit1.h"

#include "platform/filestream.h"
#include "platform/paths.h"
#include "split/partplan.h"
#include "split/partsize.h"
#include "split/splitsettings.h"
#include "widgets/widgetfactory.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace {

// The page counts the parts before a split when that takes no longer than
// this; otherwise it tells what it expects.
constexpr qint64 kCountingMilliseconds = 30;
constexpr int kCountingReads = 64;

} // namespace

void TForm1::buildCutChoices(QBoxLayout &sizeRow, QBoxLayout &sizeBlock)
{
    namespace ui = corvane::ui;
    PartsLabel = ui::label(Panel10, QStringLiteral("PartsLabel"), QStringLiteral("Parts:"));
    PartsBox = ui::lineEdit(Panel10, QStringLiteral("PartsBox"), QStringLiteral("Parts"));
    PartsBox->setAccessibleDescription(QStringLiteral("Splits the file into this many parts of about equal size"));
    // The validator lets unfinished input such as an empty box or 0 stand, so autoSplitCutRule
    // still checks for a number above 0.
    PartsBox->setValidator(new QIntValidator(1, int(corvane::kMaxPartCount), PartsBox));
    PartsBox->setMaximumWidth(PartsBox->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    PartsLabel->setBuddy(PartsBox);
    sizeRow.insertWidget(2, PartsLabel);
    sizeRow.insertWidget(3, PartsBox);

    LineEndsBox = ui::checkBox(Panel10, QStringLiteral("LineEndsBox"), QStringLiteral("Cut at line ends"));
    LineEndsBox->setAccessibleDescription(
        QStringLiteral("Each part holds whole lines; a line longer than the size is cut at the size"));
    RecordsBox = ui::checkBox(Panel10, QStringLiteral("RecordsBox"),
                              QStringLiteral("Keep quoted line breaks inside records (CSV, TSV)"));
    RecordsBox->setAccessibleDescription(QStringLiteral(
        "A line break inside a quoted field ends no record; a record longer than the size gets a part of its own"));
    RepeatLineBox =
        ui::checkBox(Panel10, QStringLiteral("RepeatLineBox"), QStringLiteral("Repeat the first line in every part"));
    RepeatLineBox->setAccessibleDescription(
        QStringLiteral("Parts 2 and on begin with the file's first line, counted in their size"));
    LineEndsBox->setChecked(corvane::lineEndsWanted());
    RecordsBox->setChecked(corvane::recordsWanted());
    RepeatLineBox->setChecked(corvane::repeatedFirstLineWanted());
    RecordsBox->setEnabled(LineEndsBox->isChecked());
    RepeatLineBox->setEnabled(LineEndsBox->isChecked());
    auto *cutRow = new QHBoxLayout;
    cutRow->addWidget(LineEndsBox);
    cutRow->addWidget(RecordsBox);
    cutRow->addWidget(RepeatLineBox);
    cutRow->addStretch(1);
    sizeBlock.addLayout(cutRow);

    // textEdited and activated report only the user's own input. fillSizeFromParts can therefore
    // write the size without SizeChosenByHand emptying the PartsBox it was worked out from.
    on(PartsBox, &QLineEdit::textEdited, &TForm1::PartsBoxEdited);
    on(InBytes, &QLineEdit::textEdited, &TForm1::SizeChosenByHand);
    on(ComboBox1, &QComboBox::activated, &TForm1::SizeChosenByHand);
    on(LineEndsBox, &QCheckBox::toggled, &TForm1::LineEndsBoxToggled);
    on(RecordsBox, &QCheckBox::clicked, &TForm1::RecordsBoxClicked);
    // toggled also reports the check that BitBtn3Click sets, so the count follows the box however
    // it changed.
    on(RecordsBox, &QCheckBox::toggled, &TForm1::showPartCount);
    on(RepeatLineBox, &QCheckBox::toggled, &TForm1::RepeatLineBoxToggled);
}

// The two dependent boxes keep their checks while disabled; autoSplitCutRule passes over them
// until LineEndsBox is checked again.
void TForm1::LineEndsBoxToggled()
{
    corvane::setLineEndsWanted(LineEndsBox->isChecked());
    RecordsBox->setEnabled(LineEndsBox->isChecked());
    RepeatLineBox->setEnabled(LineEndsBox->isChecked());
    showPartCount();
}

// Only a click is the user's choice: opening a .csv file checks the box too.
void TForm1::RecordsBoxClicked() { corvane::setRecordsWanted(RecordsBox->isChecked()); }

void TForm1::RepeatLineBoxToggled()
{
    corvane::setRepeatedFirstLineWanted(RepeatLineBox->isChecked());
    showPartCount();
}

void TForm1::PartsBoxEdited()
{
    // Returns early once PartsBox is emptied, though the rule has changed then too; the count is
    // made again for that case.
    fillSizeFromParts();
    showPartCount();
}

// A size typed or a unit picked by hand takes the place of the equal parts. clear emits no
// textEdited, so PartsBoxEdited does not run.
void TForm1::SizeChosenByHand()
{
    if (PartsBox->text().isEmpty())
        return;
    PartsBox->clear();
    showPartCount();
}

// Reads the rule from the widgets at the moment of the call. With LineEndsBox and RecordsBox
// checked and 5 in PartsBox it gives CutAt::Records and equalParts 5; with none of the boxes set
// it equals CutRule{}, which showPartCount tests for.
corvane::CutRule TForm1::autoSplitCutRule() const
{
    corvane::CutRule rule;
    if (LineEndsBox->isChecked()) {
        rule.at = RecordsBox->isChecked() ? corvane::CutAt::Records : corvane::CutAt::LineEnds;
        rule.repeatFirstLine = RepeatLineBox->isChecked();
    }
    bool ok = false;
    const int parts = PartsBox->text().toInt(&ok);
    if (ok && parts > 0)
        rule.equalParts = parts;
    return rule;
}

void TForm1::fillSizeFromParts()
{
    const int64_t parts = autoSplitCutRule().equalParts;
    const std::optional<int64_t> size = corvane::regularFileSize(Edit1->text());
    if (parts == 0 || !size)
        return;
    const corvane::SizeChoice choice = corvane::equalPartSize(*size, parts);
    ComboBox1->setCurrentIndex(choice.unitIndex);
    // As in applyPreset, setText with an equal text emits nothing, while the unit set above may
    // have changed the bytes.
    if (InBytes->text() == choice.sizeText)
        InBytesChange();
    else
        InBytes->setText(choice.sizeText);
}

// Plans the cut on the real file within a small budget and returns the planner's text for as far
// as it got. A part size outside 1 to kMaxPartSize gives no text, unless equal parts make it
// needless.
QString TForm1::cutPartCountText(int64_t sourceSize) const
{
    const corvane::CutRule rule = autoSplitCutRule();
    const int64_t partSize = shownPartSize_.value_or(0);
    if (rule.equalParts == 0 && (partSize < 1 || partSize > corvane::kMaxPartSize))
        return QString();
    // Declared outside the try block and before plan, because the planner's read function refers
    // to it and must find it open while work runs.
    std::optional<corvane::FileStream> source;
    try {
        source = corvane::FileStream::openRead(Edit1->text());
    } catch (const corvane::Error &) {
        return QString();
    }
    corvane::PartPlanner plan(rule, partSize, sourceSize,
                              [&source](char *buffer, int64_t count, int64_t offset) {
                                  return source->readAt(buffer, count, offset);
                              });
    QElapsedTimer clock;
    clock.start();
    int reads = 0;
    try {
        // True for the first 64 calls at most and only within 30 milliseconds of the clock's
        // start; the planner goes on as long as it gets true.
        plan.work([&] { return ++reads <= kCountingReads && clock.elapsed() < kCountingMilliseconds; });
    } catch (const corvane::Error &) {
        // The split tells why it cannot cut so; until then the count is about.
    }
    return corvane::plannedPartsText(plan);
}
