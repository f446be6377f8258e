#include "widgets/progresslinelabel.h"

namespace corvane {

namespace {

const QString kNoLine = QStringLiteral("Progress");

} // namespace

ProgressLineLabel::ProgressLineLabel(QWidget *parent, const QString &objectName, bool hideWhenEmpty)
    : QLabel(parent), hideWhenEmpty_(hideWhenEmpty)
{
    setObjectName(objectName);
    setAccessibleName(kNoLine);
    setAccessibleDescription(QStringLiteral("How far the run is"));
    setTextFormat(Qt::PlainText);
    if (hideWhenEmpty_) {
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        policy.setRetainSizeWhenHidden(true);
        setSizePolicy(policy);
        setVisible(false);
    }
}

QSize ProgressLineLabel::sizeHint() const
{
    return QLabel::sizeHint().expandedTo(QSize(0, fontMetrics().height()));
}

QSize ProgressLineLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint().expandedTo(QSize(0, fontMetrics().height()));
}

void ProgressLineLabel::showLine(const QString &line)
{
    if (line == text())
        return;
    // The name is never empty, so the label's own change of text tells
    // nothing more: the one change of name below is the one event.
    setText(line);
    setAccessibleName(line.isEmpty() ? kNoLine : line);
    if (hideWhenEmpty_)
        setVisible(!line.isEmpty());
}

} // namespace corvane
