// The ways out of a set-up page. What each exit resets lives here once; a
// page says only what is its own: the mark the sequence reads after the run,
// whether the guide ends with it, whether a close must be told from Back.
#pragma once

#include <cstdint>

class QDialog;

enum class PageExit
{
    Next,
    Skip,
    Back,
    Custom,
    Close
};

struct PageExitMarks
{
    // Set to 1: how the sequence tells this exit apart.
    PageExitMarks &mark(uint8_t &flag)
    {
        m_mark = &flag;
        return *this;
    }
    // Next or Skip on the last page of the guide.
    PageExitMarks &endsGuide()
    {
        m_endsGuide = true;
        return *this;
    }
    // Close: the sequence must not take it for Back or Clear.
    PageExitMarks &closesWizard()
    {
        m_closesWizard = true;
        return *this;
    }

    uint8_t *m_mark = nullptr;
    bool m_endsGuide = false;
    bool m_closesWizard = false;
};

// The guide is over: its marks go with it, or the next guide (a read-out's)
// would start from them.
void EndGuide();

// Resets what the exit resets, sets the page's marks, then accepts (Next,
// Skip) or rejects (Back, Custom, Close) the page.
void LeavePage(QDialog *page, PageExit exit, const PageExitMarks &marks = {});

// True while LeavePage ends the page. A page's reject() that does not come
// from it (Escape, the window system's close, a close by the program) takes
// the page's close button instead:
//   void Page::reject() { if (LeavingPage(this)) QDialog::reject(); else on_QB_CloseDlg_clicked(); }
bool LeavingPage(const QDialog *page);
