#include "widgets/AskLoop.h"

#include "core/LinkState.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "widgets/MenuButtonHover.h"
#include "widgets/QMsgBox.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <utility>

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

// AskLoops alive now: from the question's handler to its return.
int &Alive()
{
    static int alive = 0;
    return alive;
}

// Windows closed while a loop was on the stack, deleted when the last AskLoop goes.
QList<QPointer<QWidget>> &Pending()
{
    static QList<QPointer<QWidget>> pending;
    return pending;
}

} // namespace

std::function<void(const QString &, QWidget *)> AskLoop::onOpen;

LinkMark::LinkMark() : connected(USBConnected.load() != 0), generation(LinkGeneration.load()) {}

bool LinkMark::changed() const
{
    return (USBConnected.load() != 0) != connected || LinkGeneration.load() != generation;
}

AskLoop::AskLoop(const char *siteName, QWidget *w)
    : site(QString::fromLatin1(siteName)), owner(w), hadOwner(w != nullptr)
{
    lockedAtStart = DataLockFlg.load() != 0;
    tuningAtStart = TuningGeneration.load();
    ++Alive();
    if (!w) return;
    // A hidden window may ask too (the guide hides the main window): then only
    // its life counts.
    if (w->isVisible()) w->installEventFilter(this);
    connect(w, &QObject::destroyed, this, &AskLoop::ownerLeft);
}

AskLoop::~AskLoop()
{
    if (owner) owner->removeEventFilter(this);
    if (--Alive() > 0) return;
    // The outermost question's handler is returning: its deleteLater is carried
    // out once it has unwound into the loop that delivered it.
    const QList<QPointer<QWidget>> pending = std::exchange(Pending(), {});
    for (const QPointer<QWidget> &w : pending)
        if (w) w->deleteLater();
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
    // The loop's window held the pointer: what it covered never heard it leave.
    if (owner) FollowPointerLater(owner->window());
}

int AskLoop::exec(QDialog *dlg)
{
    if (gone || !dlg) return QDialog::Rejected;
    const QPointer<QDialog> d(dlg);
    begin(dlg);
    const int r = gone ? int(QDialog::Rejected) : dlg->exec();
    end();
    return d && !gone ? r : int(QDialog::Rejected);
}

void AskLoop::deliver(bool answered, const Apply &apply)
{
    if (!answered) return;
    if (!holds()) {
        tellCancelled();
        return;
    }
    if (apply) apply();
}

void AskLoop::tellCancelled()
{
    QWidget *to = owner && owner->isVisible() ? owner.data() : nullptr;
    if ((worldParts & LockPart) && lockChanged() && DataLockFlg.load()) {
        ShowLockedRefusal(to);
        return;
    }
    ShowMsgBox(QCoreApplication::translate("AskLoop", "设备或场景已改变，操作已取消！"), 1, 0, 2200, to);
}

void AskLoop::NoReplaceQuestion(QDialog *saveDialog)
{
    if (auto *f = qobject_cast<QFileDialog *>(saveDialog)) f->setOption(QFileDialog::DontConfirmOverwrite);
}

void AskLoop::SaveOverExisting(QWidget *owner, const QString &path, int world, const Apply &apply)
{
    if (path.isEmpty()) return;
    if (!QFileInfo::exists(path)) {
        apply();
        return;
    }
    AskLoop ask("file replace question", owner);
    ask.actsOn(world);
    ask.message(tr("文件已存在，是否替换？") + "\n" + QDir::toNativeSeparators(path), 1, 4, 0, apply);
}

void AskLoop::message(const QString &text, int kind, int buttons, int msec, Apply apply)
{
    QMsgBox box(nullptr, text, kind, buttons, msec);
    deliver(exec(&box) == QDialog::Accepted, apply);
}

void AskLoop::run(QDialog *dlg, Apply apply)
{
    deliver(exec(dlg) == QDialog::Accepted, apply);
}

void AskLoop::show(QDialog *dlg)
{
    exec(dlg);
}

bool AskLoop::notice(const QString &text, int kind, int buttons, int msec)
{
    QMsgBox box(nullptr, text, kind, buttons, msec);
    return exec(&box) == QDialog::Accepted && holds();
}

int AskLoop::page(QDialog *dlg)
{
    return exec(dlg);
}

void AskLoop::run(QMenu *menu, const QPoint &at, std::function<void(QAction *)> apply)
{
    if (gone || !menu) return;
    // The entry is taken as it is chosen (a submenu's too) and applied after the loop.
    QPointer<QAction> chosen;
    const auto taken = connect(menu, &QMenu::triggered, this, [&chosen](QAction *a) { chosen = a; });
    begin(menu);
    QAction *returned = menu->exec(at);
    end();
    disconnect(taken);
    if (!chosen) chosen = returned;
    if (gone) return;
    QAction *a = chosen.data();
    deliver(a != nullptr, [&] { apply(a); });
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
    return linkAtStart.changed();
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
    if (ownerGone()) return false;
    if ((worldParts & LockPart) && lockChanged()) return false;
    if ((worldParts & LinkPart) && linkChanged()) return false;
    if ((worldParts & TuningPart) && tuningReplaced()) return false;
    return !(worldParts & SelectionPart) || !selectionChanged();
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

void DeleteWindowLater(QWidget *window)
{
    if (!window) return;
    const QPointer<QWidget> w(window);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // As its own close button would (a dialog rejects); the hide ends its loops either way.
    window->close();
    if (!w) return;
    w->hide();
    if (Alive() == 0) {
        w->deleteLater();
        return;
    }
    if (!Pending().contains(w)) Pending().append(w);
}
