// Every nested event loop of the program runs here: a message box that waits,
// a dialog's exec(), a set-up page, a file or print dialog, a pop-up menu.
//
// A loop belongs to the window that asks (its owner) and ends, rejected, when
// that window is hidden, closed or deleted. While it waits the link goes on:
// a read-out, a lock, an unplug or a plug-in may change the world the question
// was asked in. When the loop returns, holds() says whether that world is
// still there: the owner alive and shown, the lock as it was, the same link
// (connected or not, and the same connection), the same tuning (no read-out
// or file load replaced it), the same selection when the caller named one.
// The caller applies the answer only when it holds, and an edit re-checks
// the lock under the model lock when it writes (TuningEdit).
//
// Every loop has a site name (a short text naming the question); the sites
// run so far and the loops open now are in a registry the tests read.
#pragma once

#include "core/TuningEdit.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QDialog;
class QMenu;
class QAction;

class AskLoop : public QObject
{
    Q_OBJECT
public:
    // owner may be null: a notice nobody's state depends on.
    AskLoop(const char *site, QWidget *owner);
    ~AskLoop() override;
    AskLoop(const AskLoop &) = delete;
    AskLoop &operator=(const AskLoop &) = delete;

    // What the answer is for: read now and again when the loop ends.
    void keepSelection(std::function<QVariant()> selection);

    // Runs dlg modally and returns its result (Rejected when the owner went).
    int run(QDialog *dlg);
    // Runs a pop-up menu; null when nothing was chosen or the owner went.
    QAction *run(QMenu *menu, const QPoint &at);
    // The program's message box: true for OK / Yes while the owner is there.
    // An answer that edits is applied only when holdsForEdit() too.
    bool message(const QString &text, int kind, int buttons, int msec);

    bool ownerGone() const;
    bool lockChanged() const;
    bool linkChanged() const;
    // A whole tuning came in meanwhile (a read-out, a file load).
    bool tuningReplaced() const;
    bool selectionChanged() const;
    // Nothing the question was asked in has changed.
    bool holds() const;
    // holds(), and the tuning may be edited: when the lock came on meanwhile
    // the installer is told so ("数据已加密!").
    bool holdsForEdit();

    // Registry: every site that has run a loop, and the loops open now (innermost last).
    static QStringList sitesRun();
    static QStringList openSites();
    // Tests: called as each loop starts, with its site and the window it runs.
    static std::function<void(const QString &site, QWidget *window)> onOpen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin(QWidget *window);
    void end();
    void ownerLeft();

    QString site;
    QPointer<QWidget> owner;
    bool hadOwner = false;
    bool gone = false;
    bool lockedAtStart = false;
    bool connectedAtStart = false;
    int linkAtStart = 0;
    int tuningAtStart = 0;
    std::function<QVariant()> selection;
    QVariant selectionAtStart;
    QPointer<QWidget> running; // the window of the loop open now
};

// The refusal of an edit while the tuning is locked ("数据已加密!").
void ShowLockedRefusal(QWidget *owner);
