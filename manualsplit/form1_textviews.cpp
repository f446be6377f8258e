// The text views of the two text pages, made when the main window is created.
#include "app/Unit1.h"
#include "manualsplit/largetextview.h"

#include <QFrame>
#include <QGridLayout>

void TForm1::createTextViews()
{
    // SynEdit1: the manual split page's read-only view of the source file. It
    // fills its panel, covering the panel's caption "Loading File ..." while
    // it is shown.
    SynEdit1 = new corvane::LargeTextView(Original_Code);
    SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
    SynEdit1->setAccessibleName(QStringLiteral("Text of the file to split"));
    static_cast<QGridLayout *>(Original_Code->layout())->addWidget(SynEdit1, 0, 0);
    SynEdit1->clear();
    SynEdit1->setVisible(true);
    SynEdit1->setWordWrap(false);
    on(SynEdit1, &corvane::LargeTextView::clicked, [](TForm1 *form) { form->selclick(form->SynEdit1); });
    // A double-clicked word marks where the piece ends: it is selected from
    // the start of the text through the word, as the piece will be.
    on(SynEdit1, &corvane::LargeTextView::doubleClicked, [](TForm1 *form) { form->selclick(form->SynEdit1); });
    on(SynEdit1, &corvane::LargeTextView::keyReleased, &TForm1::SynEdit1KeyUp);
    on(SynEdit1, &corvane::LargeTextView::copyRefused, &TForm1::SynEdit1CopyRefused);
    NoSourceLoaded = true;

    // SynEdit3 (the document) and SynEdit4 (the loader) of the manual join
    // page come next, in that order, inside Panel7.
    createManualJoinViews();
}
