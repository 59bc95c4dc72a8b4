#include "setup/PageExit.h"

#include "core/SharedState.h"
#include "widgets/WindowState.h"

#include <QDialog>
#include <QPointer>
#include <QVariant>

namespace {

const char *const LeavingMark = "leavingPage";

} // namespace

void EndGuide()
{
    ShowGuideFlg = 0;
    GuideInStepFlg = 0;
    GuideByMenuFlg = 0;
}

void LeavePage(QDialog *page, PageExit exit, const PageExitMarks &marks)
{
    // Only Clear leaves the custom mark; any other exit ends a stale one, or
    // the sequence would take a later Back or close for a Clear.
    ToCustomFlg = exit == PageExit::Custom ? 1 : 0;
    if (exit == PageExit::Back || exit == PageExit::Custom) WizardClosedFlg = 0;
    if (exit == PageExit::Close) {
        if (marks.m_closesWizard) WizardClosedFlg = 1;
        EndGuide();
    }
    if (marks.m_endsGuide) EndGuide();
    if (marks.m_mark) *marks.m_mark = 1;

    const QPointer<QDialog> guard = page;
    page->setProperty(LeavingMark, true);
    switch (exit) {
    case PageExit::Next:
    case PageExit::Skip:
        page->accept();
        break;
    case PageExit::Back:
    case PageExit::Custom:
    case PageExit::Close: // what close() does to a shown dialog, and it also ends one not shown yet
        page->reject();
        break;
    }
    if (guard) page->setProperty(LeavingMark, QVariant());
}

bool LeavingPage(const QDialog *page)
{
    return page->property(LeavingMark).toBool();
}
