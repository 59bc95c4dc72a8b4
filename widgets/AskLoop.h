// Every nested event loop of the program runs here: a message box that waits,
// a dialog's exec(), a set-up page, a file or print dialog, a pop-up menu.
//
// A loop belongs to the window that asks (its owner) and ends, rejected, when
// that window is hidden, closed or deleted. While it waits the link goes on:
// a read-out, a lock, an unplug or a plug-in may change the world the question
// was asked in. holds() says whether that world is still there: the owner
// alive and shown, and of the rest what the answer acts on (actsOn): the lock
// as it was, the same link (connected or not, and the same connection), the
// same tuning (no read-out or file load replaced it), the same selection when
// the caller named one. An answer is refused only for a change of what it
// acts on: a save of the tuning on screen does not care for the link.
//
// The answer is delivered, not read: the caller hands the loop an apply step,
// which runs after the loop has returned and only when the world holds. When
// the installer answered and it no longer holds, nothing is applied and they
// are told so once. An apply step that writes the tuning does it under one
// TuningEdit, which re-checks the lock under the model lock.
//
// A window is never deleted while a loop is on the stack: DeleteWindowLater
// closes and hides it at once (which ends its own loops) and leaves the delete
// until the outermost loop's handler has let go of its AskLoop. A deleteLater
// posted inside a nested loop would be carried out by that loop, under the
// handler that opened it.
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

// The link as it was when a step began: connected or not, and which
// connection. What runs after a nested loop goes on only while it holds.
class LinkMark
{
public:
    LinkMark();
    bool changed() const;

private:
    bool connected;
    int generation;
};

class AskLoop : public QObject
{
    Q_OBJECT
public:
    // owner may be null: a notice nobody's state depends on.
    AskLoop(const char *site, QWidget *owner);
    ~AskLoop() override;
    AskLoop(const AskLoop &) = delete;
    AskLoop &operator=(const AskLoop &) = delete;

    // What an answer may act on besides its owner.
    enum WorldPart : int
    {
        LockPart = 1,      // the tuning's lock
        LinkPart = 2,      // the link: connected or not, the same connection
        TuningPart = 4,    // the tuning: no read-out, recall or file load replaced it
        SelectionPart = 8, // the selection named by keepSelection
    };
    // Everything: the default for a question that names nothing narrower.
    static constexpr int WholeWorld = LockPart | LinkPart | TuningPart | SelectionPart;
    // The tuning on screen, wherever it goes (a file): not the link.
    static constexpr int TuningOnScreen = LockPart | TuningPart | SelectionPart;
    // The processor's presets: the link it was asked of.
    static constexpr int ProcessorPresets = LinkPart;
    // The processor's own tuning: the link and the tuning both.
    static constexpr int ProcessorTuning = LinkPart | TuningPart;
    // What the answer acts on; a change of anything else leaves it standing.
    void actsOn(int parts) { worldParts = parts; }
    int world() const { return worldParts; }

    // What the answer is for: read now and again when the loop ends.
    void keepSelection(std::function<QVariant()> selection);
    // The answer concerns neither the tuning nor the processor (a file of its
    // own, pages drawn before): only the owner's life counts.
    void ownerOnly() { worldParts = 0; }

    using Apply = std::function<void()>;
    // A question: apply runs on OK / Yes.
    void message(const QString &text, int kind, int buttons, int msec, Apply apply);
    // A dialog that answers by being accepted: apply runs then.
    void run(QDialog *dlg, Apply apply);
    // A pop-up menu: apply runs with the entry chosen, after the menu's loop.
    // The entries' own triggered signals must apply nothing.
    void run(QMenu *menu, const QPoint &at, std::function<void(QAction *)> apply);
    // A window that answers nothing: a progress, the about box, or a window
    // whose controls edit live, each edit on the tuning shown at the time.
    void show(QDialog *dlg);
    // A notice: nothing is applied after it. True when it was closed with OK
    // while the world held (the message box's own tests read it).
    bool notice(const QString &text, int kind, int buttons, int msec);
    // A page of the set-up guide: its result goes to the guide's next step,
    // which refuses a locked tuning itself. The guide sets up whatever
    // processor is plugged in, and its pages stay up across a plug-in.
    int page(QDialog *dlg);

    bool ownerGone() const;
    bool lockChanged() const;
    bool linkChanged() const;
    // A whole tuning came in meanwhile (a read-out, a file load).
    bool tuningReplaced() const;
    bool selectionChanged() const;
    // Nothing the question was asked in has changed.
    bool holds() const;
    // The one message of an answer that is not applied: the lock's refusal
    // when the lock came on meanwhile, else that the world changed.
    void tellCancelled();
    // A save dialog's own question over an existing file would be a loop of
    // Qt's that no helper sees: the dialog is told not to ask, and this asks
    // after it, through the helper. apply runs for a new file, or once the
    // installer agrees to replace the one there, while the world of the save
    // (its world()) still holds.
    static void SaveOverExisting(QWidget *owner, const QString &path, int world, const Apply &apply);
    // The world is named, never a yes or no (a bool would pass for a world).
    static void SaveOverExisting(QWidget *owner, const QString &path, bool, const Apply &apply) = delete;
    static void NoReplaceQuestion(QDialog *saveDialog);

    // Registry: every site that has run a loop, and the loops open now (innermost last).
    static QStringList sitesRun();
    static QStringList openSites();
    // Tests: called as each loop starts, with its site and the window it runs.
    static std::function<void(const QString &site, QWidget *window)> onOpen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int exec(QDialog *dlg);
    void begin(QWidget *window);
    void end();
    void ownerLeft();
    void deliver(bool answered, const Apply &apply);

    QString site;
    QPointer<QWidget> owner;
    bool hadOwner = false;
    bool gone = false;
    int worldParts = WholeWorld;
    bool lockedAtStart = false;
    LinkMark linkAtStart;
    int tuningAtStart = 0;
    std::function<QVariant()> selection;
    QVariant selectionAtStart;
    QPointer<QWidget> running; // the window of the loop open now
};

// The refusal of an edit while the tuning is locked ("数据已加密!").
void ShowLockedRefusal(QWidget *owner);

// Closes and hides a child window now and deletes it once no loop is on the
// stack. Every close of a window that may be in one of its own handlers (the
// lock closing the child windows, the guide closing its dialogs, a window
// closed from its own signal) goes through here; a window that deletes itself
// on close is taken over.
void DeleteWindowLater(QWidget *window);
