#pragma once
// The line that tells how far a run is ("Part k of n · ..."). A screen
// reader reads the line as the label's name and hears of each change of it,
// as often as the line changes and no more.
#include <QLabel>

namespace corvane {

class ProgressLineLabel : public QLabel {
    Q_OBJECT
public:
    // `hideWhenEmpty`: a page's line takes no room while no run is told.
    ProgressLineLabel(QWidget *parent, const QString &objectName, bool hideWhenEmpty);

    // Shows `line`; an empty line clears it.
    void showLine(const QString &line);
    QString line() const { return text(); }

private:
    bool hideWhenEmpty_;
};

} // namespace corvane
