#include "tools/MCUPresetDlg.h"

#include "core/DataStruct.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/TuningEdit.h"
#include "tools/SaveDlg.h"
#include "widgets/AskLoop.h"
#include "widgets/FramelessFrame.h"
#include "widgets/LinkReady.h"
#include "widgets/QMsgBox.h"
#include "widgets/myPushButton.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <cstring>

// ---------------------------------------------------------------- preset window

namespace {

constexpr int CaptionMargin = 4; // inside the border, each side

} // namespace

MCUPreset_Load_Save_Dlg::MCUPreset_Load_Save_Dlg(QWidget *parent)
    : QDialog(parent), ModelView(this, "PresetWindow")
{
    ui.setupUi(this);
    FramelessFrame::SetWindowFlags(this);
    FramelessFrame::Options o;
    o.titleBottom = 24;
    frame = new FramelessFrame(this, o);
    mPrefix = tr("预置");
    mButtons = {ui.QB_UserID1, ui.QB_UserID2, ui.QB_UserID3, ui.QB_UserID4, ui.QB_UserID5, ui.QB_UserID6};
    for (myPushButton *b : mButtons) {
        // Every button of a row gets the same width, whatever its caption.
        b->setSizePolicy(QSizePolicy::Ignored, b->sizePolicy().verticalPolicy());
        connect(b, &QPushButton::clicked, this, &MCUPreset_Load_Save_Dlg::OnClickPresetBtn);
    }
    UpdatePresetNames();
}

MCUPreset_Load_Save_Dlg::~MCUPreset_Load_Save_Dlg()
{
    if (mNameDlg) mNameDlg->reject();
}

void MCUPreset_Load_Save_Dlg::SetLoadMode(bool load)
{
    mLoad = load;
    const QString title = load ? tr("调用音效") : tr("保存音效");
    ui.QWidget_Title_Label->setText(title);
    setWindowTitle(title);
}

void MCUPreset_Load_Save_Dlg::UpdatePresetNames()
{
    QString names[PresetCount];
    const bool connected = USBConnected;
    if (connected) {
        ModelLocker lock;
        for (int i = 0; i < PresetCount; ++i) names[i] = PresetNameText(UserGroup[i].Head.Name);
    }
    mCaptions.clear();
    for (int i = 0; i < PresetCount; ++i)
        mCaptions << (connected && !names[i].isEmpty() ? names[i] : DefaultCaption(i + 1));
    ShowCaptions();
}

// A caption wider than its button ends in an ellipsis (the whole name in the
// tool tip) rather than being cut at both ends.
void MCUPreset_Load_Save_Dlg::ShowCaptions()
{
    ui.horizontalLayout->activate();
    ui.horizontalLayout_2->activate();
    for (int i = 0; i < mButtons.size() && i < mCaptions.size(); ++i) {
        myPushButton *b = mButtons[i];
        b->ensurePolished();
        const int room = b->contentsRect().width() - 2 * CaptionMargin;
        const QString shown = b->fontMetrics().elidedText(mCaptions[i], Qt::ElideRight, room);
        b->setText(shown);
        b->setToolTip(shown == mCaptions[i] ? QString() : mCaptions[i]);
    }
}

void MCUPreset_Load_Save_Dlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ShowCaptions(); // the theme's font is known now
}

void MCUPreset_Load_Save_Dlg::Retranslate()
{
    ui.Qlabel_MCUFile->setText(tr("注：鼠标右键可删除内置音效。"));
    ui.QB_CloseDlg->setText(QString());
    for (myPushButton *b : mButtons) b->setText(QString());
    mPrefix = tr("预置");
    UpdatePresetNames();
    SetLoadMode(mLoad);
}

void MCUPreset_Load_Save_Dlg::on_QB_CloseDlg_clicked()
{
    close();
    emit closeDlg();
}

void MCUPreset_Load_Save_Dlg::closeEvent(QCloseEvent *event)
{
    // A store that still asks for a name ends without storing.
    if (mNameDlg) mNameDlg->reject();
    QDialog::closeEvent(event);
}

void MCUPreset_Load_Save_Dlg::OnClickPresetBtn()
{
    if (!USBConnected) {
        ShowMsgBox(tr("未连接设备！"), 1, 0, 2200, this);
        return;
    }
    const QObject *from = sender();
    const int i = from ? mButtons.indexOf(static_cast<myPushButton *>(const_cast<QObject *>(from))) : -1;
    if (i < 0) return;
    if (mLoad)
        RecallPreset(i + 1);
    else
        StorePreset(i + 1);
}

void MCUPreset_Load_Save_Dlg::RecallPreset(int n)
{
    if (n < 1 || n > PresetCount || RefusedWhileReading(this)) return;
    // A locked tuning is not replaced: the preset's unlocked marks would end
    // the lock without the password.
    if (DataLockFlg.load()) {
        ShowLockedRefusal(this);
        return;
    }
    // One hold of the model lock: the tracker sees the whole request or none of it.
    TuningEdit edit;
    if (!edit) return;
    Req_Batch = 1;
    edit.SetName(UserGroup[n - 1].Head.Name);
    Req_PresetNum = n;
    // A preset without a name was never stored from here: the speaker roles are
    // applied again and the whole tuning goes down once it has arrived.
    if (PresetNameText(UserGroup[n - 1].Head.Name).isEmpty()) PresetTransferFlg = 1;
    Req_UpMCUPreset = 1;
}

void MCUPreset_Load_Save_Dlg::StorePreset(int n)
{
    if (n < 1 || n > PresetCount || RefusedWhileReading(this)) return;
    auto *dlg = new SaveDlg;
    mNameDlg = dlg;
    dlg->SetPresetNum(n);
    AskLoop ask("preset name dialog", this);
    // Stored on the processor the name was asked for only; a link that went
    // or changed meanwhile stores nothing, not even the names. The name goes
    // to the live tuning too: a tuning replaced meanwhile is not renamed.
    ask.actsOn(AskLoop::ProcessorTuning);
    ask.run(dlg, [this, n, dlg] {
        if (!USBConnected) {
            ShowMsgBox(tr("未连接设备！"), 1, 0, 2200, this);
            return;
        }
        const QString name = dlg->acceptedName();
        {
            // A locked tuning is stored under the name but keeps its own.
            TuningEdit edit;
            Req_Batch = 1;
            char name16[sizeof CurGroup.Head.Name] = {};
            std::memcpy(name16, PresetNameBuf, PresetNameBufSize);
            edit.SetName(name16);
            std::memcpy(UserGroup[n - 1].Head.Name, name16, sizeof name16);
            Req_PresetNum = n;
            // The preset takes what the processor holds; the flag goes last.
            std::memcpy(UserGroup[n - 1].In, SentGroup.In, sizeof SentGroup.In);
            std::memcpy(UserGroup[n - 1].Out, SentGroup.Out, sizeof SentGroup.Out);
            Req_DownMCUPreset = 1;
        }
        mCaptions[n - 1] = name;
        ShowCaptions();
    });
    delete dlg;
}

void MCUPreset_Load_Save_Dlg::DeletePreset(int n)
{
    if (n < 1 || n > PresetCount || RefusedWhileReading(this)) return;
    AskLoop ask("preset delete question", this);
    // Deleted on the processor the question was asked of only.
    ask.actsOn(AskLoop::ProcessorPresets);
    ask.message(tr("是否删除第") + QString::number(n) + tr("组预置场景？"), 1, 1, 0, [this, n] {
        if (!USBConnected) {
            ShowMsgBox(tr("未找到设备！"), 1, 0, 2200, this);
            return;
        }
        {
            ModelLocker lock;
            std::memset(UserGroup[n - 1].Head.Name, 0, sizeof UserGroup[n - 1].Head.Name);
            Req_DelPreset = n; // after the name is cleared
        }
        mCaptions[n - 1] = DefaultCaption(n);
        ShowCaptions();
    });
}

void MCUPreset_Load_Save_Dlg::mousePressEvent(QMouseEvent *event)
{
    // Moving by the title band is the frame's.
    if (event->button() == Qt::RightButton) {
        // The button under the pointer names the preset (a button lets a right
        // press through to the window); on the background, the one that holds
        // the window's focus. Asking for the keyboard focus instead misses the
        // first press into a window that is not active yet.
        QWidget *at = childAt(event->pos());
        int n = 0;
        for (int i = 0; i < mButtons.size() && !n; ++i)
            if (at && (at == mButtons[i] || mButtons[i]->isAncestorOf(at))) n = i + 1;
        if (!n) n = mButtons.indexOf(qobject_cast<myPushButton *>(focusWidget())) + 1;
        if (n) DeletePreset(n);
        return;
    }
    QDialog::mousePressEvent(event);
}

// ---------------------------------------------------------------- pane

MCUPresetDlg::MCUPresetDlg(QWidget *parent) : QWidget(parent), ModelView(this, "PresetPane")
{
    ui.setupUi(this);
    setAttribute(Qt::WA_StyledBackground); // the theme gives the pane its panel colour
}

MCUPresetDlg::~MCUPresetDlg()
{
    ClosePresetDlg(); // the preset window has no parent
}

void MCUPresetDlg::Retranslate()
{
    ui.MCUPresetlabel->setText(tr("预置音效"));
    ui.QB_Read_MCUPreset->setText(tr("调用"));
    ui.QB_Write_MCUPreset->setText(tr("存储"));
    if (mDlg) mDlg->Retranslate();
}

void MCUPresetDlg::UpdatePresetNames()
{
    if (mDlg) mDlg->UpdatePresetNames();
}

void MCUPresetDlg::ClosePresetDlg()
{
    if (!mDlg) return;
    MCUPreset_Load_Save_Dlg *dlg = mDlg;
    mDlg = nullptr;
    // A store or a delete may still be asking inside it.
    DeleteWindowLater(dlg);
}

void MCUPresetDlg::OpenPresetDlg(bool load)
{
    ClosePresetDlg();
    mDlg = new MCUPreset_Load_Save_Dlg;
    connect(mDlg, &MCUPreset_Load_Save_Dlg::closeDlg, this, &MCUPresetDlg::SLOT_DeleteDlg);
    mDlg->SetLoadMode(load);
    mDlg->show();
}

void MCUPresetDlg::on_QB_Read_MCUPreset_clicked()
{
    OpenPresetDlg(true);
}

void MCUPresetDlg::on_QB_Write_MCUPreset_clicked()
{
    OpenPresetDlg(false);
}

void MCUPresetDlg::SLOT_DeleteDlg()
{
    if (!mDlg) return;
    MCUPreset_Load_Save_Dlg *dlg = mDlg;
    mDlg = nullptr;
    DeleteWindowLater(dlg); // it is inside its own signal
}

// The captions are the names only while a processor is linked: they follow
// the link as well as the names.
ModelChangeSet MCUPreset_Load_Save_Dlg::ShownRecords() const
{
    return ModelChangeSet::Of(ModelChangeSet::Presets) | ModelChangeSet::Of(ModelChangeSet::Link);
}

void MCUPreset_Load_Save_Dlg::FollowModelChanges(const ModelChangeSet &)
{
    UpdatePresetNames();
}

ModelChangeSet MCUPresetDlg::ShownRecords() const
{
    return ModelChangeSet::Of(ModelChangeSet::Presets) | ModelChangeSet::Of(ModelChangeSet::Link);
}

void MCUPresetDlg::FollowModelChanges(const ModelChangeSet &)
{
    UpdatePresetNames();
}
