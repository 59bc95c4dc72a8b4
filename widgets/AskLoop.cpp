#include "widgets/AskLoop.h"

#include "core/LinkState.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "widgets/QMsgBox.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QMap>
#include <QMenu>

namespace {

QMap<QString, int> &Runs()
{
    static QMap<QString, int> runs;
    return runs;
}

QStringList &Open()
{
    static QStringList open;
    return open;
}

} // namespace

std::function<void(const QString &, QWidget *)> AskLoop::onOpen;

AskLoop::AskLoop(const char *siteName, QWidget *w)
    : site(QString::fromLatin1(siteName)), owner(w), hadOwner(w != nullptr)
{
    lockedAtStart = DataLockFlg.load() != 0;
    connectedAtStart = USBConnected.load() != 0;
    linkAtStart = LinkGeneration.load();
    tuningAtStart = TuningGeneration.load();
    if (!w) return;
    // A hidden window may ask too (the guide hides the main window): then only
    // its life counts.
    if (w->isVisible()) w->installEventFilter(this);
    connect(w, &QObject::destroyed, this, &AskLoop::ownerLeft);
}

AskLoop::~AskLoop()
{
    if (owner) owner->removeEventFilter(this);
}

void AskLoop::keepSelection(std::function<QVariant()> now)
{
    selection = std::move(now);
    if (selection) selectionAtStart = selection();
}

void AskLoop::begin(QWidget *window)
{
    AssertNoModelLock(site.toLatin1().constData());
    running = window;
    ++Runs()[site];
    Open().append(site);
    if (onOpen) onOpen(site, window);
}

void AskLoop::end()
{
    running = nullptr;
    const int at = Open().lastIndexOf(site);
    if (at >= 0) Open().removeAt(at);
}

int AskLoop::run(QDialog *dlg)
{
    if (gone || !dlg) return QDialog::Rejected;
    const QPointer<QDialog> d(dlg);
    begin(dlg);
    const int r = gone ? int(QDialog::Rejected) : dlg->exec();
    end();
    return d && !gone ? r : int(QDialog::Rejected);
}

QAction *AskLoop::run(QMenu *menu, const QPoint &at)
{
    if (gone || !menu) return nullptr;
    begin(menu);
    QPointer<QAction> chosen = menu->exec(at);
    end();
    return gone ? nullptr : chosen.data();
}

bool AskLoop::message(const QString &text, int kind, int buttons, int msec)
{
    QMsgBox box(nullptr, text, kind, buttons, msec);
    return run(&box) == QDialog::Accepted;
}

void AskLoop::ownerLeft()
{
    if (gone) return;
    gone = true;
    if (!running) return;
    // As its own close button would; a dialog that refuses a close is rejected.
    if (auto *d = qobject_cast<QDialog *>(running.data()))
        d->reject();
    else
        running->close();
}

bool AskLoop::eventFilter(QObject *watched, QEvent *event)
{
    // A minimised owner hides spontaneously: the question still stands.
    if (watched == owner &&
        (event->type() == QEvent::Close || (event->type() == QEvent::Hide && !event->spontaneous())))
        ownerLeft();
    return QObject::eventFilter(watched, event);
}

bool AskLoop::ownerGone() const
{
    return gone || (hadOwner && !owner);
}

bool AskLoop::lockChanged() const
{
    return (DataLockFlg.load() != 0) != lockedAtStart;
}

bool AskLoop::linkChanged() const
{
    return (USBConnected.load() != 0) != connectedAtStart || LinkGeneration.load() != linkAtStart;
}

bool AskLoop::tuningReplaced() const
{
    return TuningGeneration.load() != tuningAtStart;
}

bool AskLoop::selectionChanged() const
{
    return selection && selection() != selectionAtStart;
}

bool AskLoop::holds() const
{
    return !ownerGone() && !lockChanged() && !linkChanged() && !tuningReplaced() && !selectionChanged();
}

bool AskLoop::holdsForEdit()
{
    if (ownerGone()) return false;
    if (DataLockFlg.load()) {
        ShowLockedRefusal(owner);
        return false;
    }
    return holds();
}

QStringList AskLoop::sitesRun()
{
    return Runs().keys();
}

QStringList AskLoop::openSites()
{
    return Open();
}

void ShowLockedRefusal(QWidget *owner)
{
    ShowMsgBox(QCoreApplication::translate("SetupSequence", "数据已加密!"), 1, 0, 2200, owner);
}
