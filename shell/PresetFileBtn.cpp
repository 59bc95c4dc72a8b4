#include "shell/PresetFileBtn.h"

#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/StartFolder.h"
#include "core/TuningEdit.h"
#include "widgets/AskLoop.h"
#include "widgets/LinkReady.h"
#include "widgets/MenuButtonHover.h"
#include "widgets/QMsgBox.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QShortcut>

PresetFileBtn::FileDialogFn PresetFileBtn::FileDialog;

PresetFileBtn::PresetFileBtn(QWidget *parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    InitMenu();
}

void PresetFileBtn::InitMenu()
{
    menu = new QMenu(this);
    FollowPointerAfterMenu(this, menu);
    actSaveAs = new QAction(this);
    actSaveAll = new QAction(this);
    actLoad = new QAction(this);
    actLoadAll = new QAction(this);
    actPrint = new QAction(this);
    actSaveAs->setIcon(QIcon(ThemePath + "Menu_ico/savesignal_ico"));
    actLoad->setIcon(QIcon(ThemePath + "Menu_ico/open_ico"));
    actPrint->setIcon(QIcon(ThemePath + "Menu_ico/Print_ico"));
    actSaveAs->setShortcut(QKeySequence("Ctrl+S"));
    actLoad->setShortcut(QKeySequence::Open);
    menu->addAction(actLoad);
    menu->addAction(actSaveAs);
    menu->addAction(actLoadAll);
    menu->addAction(actSaveAll);
    menu->addAction(actPrint);
    Retranslate();
    connect(this, &QPushButton::clicked, this, &PresetFileBtn::popupmenu);
    auto *save = new QShortcut(QKeySequence("Ctrl+S"), this);
    auto *open = new QShortcut(QKeySequence("Ctrl+O"), this);
    save->setContext(Qt::WindowShortcut);
    open->setContext(Qt::WindowShortcut);
    connect(save, &QShortcut::activated, this, &PresetFileBtn::OnSaveSiglePreset);
    connect(open, &QShortcut::activated, this, &PresetFileBtn::OnOpenSiglePreset);
    setAllPresetActionsDisabled(true);
    lastDir = ReadPresetPath();
    CheckStartDir();
}

void PresetFileBtn::Retranslate()
{
    actLoad->setText(tr("加载 电脑上场景文件"));
    actSaveAs->setText(tr("另存为 电脑上场景文件"));
    actLoadAll->setText(tr("加载 整机场景"));
    actSaveAll->setText(tr("保存 整机场景"));
    actPrint->setText(tr("打印"));
}

void PresetFileBtn::setAllPresetActionsDisabled(bool disabled)
{
    actLoadAll->setEnabled(!disabled);
    actSaveAll->setEnabled(!disabled);
}

void PresetFileBtn::popupmenu()
{
    AskLoop ask("file menu", this);
    ask.run(menu, mapToGlobal(QPoint(0, height())), [this](QAction *a) { Choose(a); });
}

void PresetFileBtn::Choose(QAction *a)
{
    const QList<QPair<QAction *, void (PresetFileBtn::*)()>> entries = {
        {actLoad, &PresetFileBtn::OnOpenSiglePreset},        {actSaveAs, &PresetFileBtn::OnSaveSiglePreset},
        {actLoadAll, &PresetFileBtn::OnOpenAllPreset},       {actSaveAll, &PresetFileBtn::OnSaveAllPreset},
        {actPrint, &PresetFileBtn::On_Open_ConfigPrint_Dlg},
    };
    for (const auto &e : entries)
        if (e.first == a && a->isEnabled()) (this->*e.second)();
}

void PresetFileBtn::CheckStartDir()
{
    lastDir = DialogStartFolder(lastDir);
}

void PresetFileBtn::AskPath(AskLoop &ask, bool open, const QString &caption, const QString &filter,
                            const QString &suffix, const std::function<void(const QString &)> &apply)
{
    CheckStartDir();
    if (FileDialog) {
        const QString path = FileDialog(open, caption, lastDir, filter, suffix);
        if (!path.isEmpty()) apply(open ? path : WithFileKind(path, suffix));
        return;
    }
    // On the heap: the button (its parent) may go while the dialog is open.
    QPointer<QFileDialog> dlg = new QFileDialog(this, caption, lastDir, filter);
    dlg->setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg->setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!open) AskLoop::NoReplaceQuestion(dlg);
    QString path;
    ask.run(dlg, [&] {
        if (dlg && !dlg->selectedFiles().isEmpty()) path = dlg->selectedFiles().first();
    });
    delete dlg;
    if (path.isEmpty()) return;
    // Not the dialog's default suffix: it is added only to a name without a dot.
    if (!open) path = WithFileKind(path, suffix);
    if (open)
        apply(path);
    else
        AskLoop::SaveOverExisting(this, path, ask.world(), [&] { apply(path); });
}

void PresetFileBtn::OpenFile(bool single)
{
    // A locked tuning is not replaced, by a file as little as by a preset: the
    // lock and its password would go with it.
    if (DataLockFlg.load()) {
        ShowLockedRefusal(this);
        return;
    }
    if (RefusedWhileReading(this)) return;
    AskLoop ask("file open dialog", this);
    const auto load = [this, single](const QString &path) { LoadFile(path, single); };
    if (single)
        AskPath(ask, true, tr("打开电脑上的场景文件"), SingleFileFilter, SingleFileExt, load);
    else
        AskPath(ask, true, tr("打开电脑上整机场景"), AllFileFilter, AllFileExt, load);
}

void PresetFileBtn::LoadFile(const QString &path, bool single)
{
    const bool connected = USBConnected.load() != 0;
    if (connected) {
        // The tracker stops comparing while the model is replaced.
        ModelLocker lock;
        Req_Batch = 1;
    }
    bool ok;
    {
        // The file replaces the tuning only while it may be edited.
        TuningEdit edit;
        ok = edit && file.LoadFile(path, single);
        if (ok) FollowWholeTuning(WholeTuning::FileLoad);
    }
    if (!ok) {
        {
            ModelLocker lock;
            Req_Batch = 0;
        }
        ShowMsgBox(single ? tr("场景文件错误！") : tr("加载整机场景错误！"), 3, 0, 2200, this);
        return;
    }
    if (connected) {
        ModelLocker lock;
        if (single)
            Req_DownSingle = 1;
        else
            Req_DownAll = 1;
        FileLoadBusy = 1;
    }
    SetNameFromFile(path, !single);
    emit updateControls(false);
}

void PresetFileBtn::OnOpenSiglePreset()
{
    OpenFile(true);
}

void PresetFileBtn::OnOpenAllPreset()
{
    OpenFile(false);
}

void PresetFileBtn::OnSaveSiglePreset()
{
    AskLoop ask("file save dialog", this);
    // The tuning saved is the one on the screen when the file was asked for;
    // a link that comes or goes meanwhile leaves it as it is.
    ask.actsOn(AskLoop::TuningOnScreen);
    AskPath(ask, false, tr("另存为电脑上的场景文件"), SingleFileFilter, SingleFileExt,
            [this](const QString &path) { SaveFile(path); });
}

void PresetFileBtn::SaveFile(const QString &path)
{
    lastDir = QFileInfo(path).absolutePath();
    WritePresetPath(lastDir);
    if (file.SaveFile(path, true)) {
        SetNameFromFile(path, false);
        ShowMsgBox(tr("保存场景成功！"), 2, 0, 2200, this);
    } else {
        ShowMsgBox(tr("另存为电脑上场景保存错误！"), 3, 0, 2200, this);
    }
}

void PresetFileBtn::OnSaveAllPreset()
{
    if (RefusedWhileReading(this)) return;
    AskLoop ask("all presets save dialog", this);
    // The presets are asked of the processor the question was asked of.
    ask.actsOn(AskLoop::ProcessorPresets);
    AskPath(ask, false, tr("保存整机场景"), AllFileFilter, AllFileExt, [this](const QString &path) {
        pending = path;
        {
            ModelLocker lock;
            Req_GetAllPreset = 1;
        }
        lastDir = QFileInfo(pending).absolutePath();
        WritePresetPath(lastDir);
    });
}

bool PresetFileBtn::DropPendingSave()
{
    const bool had = !pending.isEmpty();
    pending.clear();
    return had;
}

void PresetFileBtn::ShowSaveAllFailed()
{
    ShowMsgBox(tr("保存整机场景错误！"), 3, 0, 2200, this);
}

void PresetFileBtn::SaveAllPresetFile()
{
    const QString path = pending;
    pending.clear(); // one save per request
    if (!path.isEmpty() && file.SaveFile(path, false)) {
        SetNameFromFile(path, true);
        ShowMsgBox(tr("保存整机场景成功！"), 2, 0, 2200, this);
    } else {
        ShowSaveAllFailed();
    }
}

void PresetFileBtn::SetNameFromFile(const QString &path, bool allPresets)
{
    if (!USBConnected.load() || DataLockFlg.load()) return;
    QString name = NameWithoutKind(QFileInfo(path).fileName(), allPresets ? AllFileExt : SingleFileExt);
    // A file name the processor cannot store (an emoji, say) does not become
    // the tuning's name: it would show here and come back from the processor as "?".
    if (!IsNameStorable(name)) {
        ShowMsgBox(tr("名称中有设备无法存储的字符！"), 1, 0, 2200);
        return;
    }
    name = CutQString_ByBytes(name, 13);
    char buf[sizeof CurGroup.Head.Name] = {};
    QStringToBuf(buf, 14, name);
    // The caption follows the name from the change signal. A locked tuning
    // keeps its name: the file is written all the same.
    TuningEdit edit;
    if (!edit.SetName(buf)) return;
    Req_SendName = 1;
}

void PresetFileBtn::On_Open_ConfigPrint_Dlg()
{
    emit openCFP_Dlg();
}
