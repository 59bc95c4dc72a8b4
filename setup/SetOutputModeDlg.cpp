/*
 * Lets the user pick an output layout from tiles and reports the way out through LeavePage.
 * selMode is the choice on screen, storedMode the model's layout when it was last read; keeping
 * them apart lets a model change replace the choice only when the stored layout really moved. Next
 * hands selMode on in PendOutMode, whereas the custom button writes layout 0 to the model at once.
 * All exits pass through LeavePage, which calls back into reject.
 */
#include "setup/SetOutputModeDlg.h"

#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "core/SpeakerRoles.h"
#include "core/TuningEdit.h"
#include "setup/PageExit.h"
#include "setup/SetupApply.h"
#include "setup/TemplateCaptions.h"
#include "widgets/FramelessFrame.h"
#include "widgets/WindowState.h"
#include "widgets/myPushButton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int TilesPerRow = 4;

} // namespace

SetOutputModeDlg::SetOutputModeDlg(QWidget *parent) : QDialog(parent), ModelView(this, "OutputLayoutPage")
{
    ui.setupUi(this);
    FramelessFrame::SetWindowFlags(this);
    frame = new FramelessFrame(this, FramelessFrame::Options{});

    // Tiles are created in layout order, so the list index is the layout number; their order on
    // screen comes from TypeDisplayOrder below.
    for (int t = 0; t < TemplateCount; ++t) {
        const QString base =
            t == 0 ? ThemePath + "SetCHType/Custom" : ThemePath + "SetCHType/CHType" + QString::number(t);
        auto *tile = new myPushButton(ui.OutModeTypeScrollAreaContents);
        tile->setPixmaps(base + "_Normal", base + "_Focus", base + "_Sel", base + "_Sel", QString(),
                         QString());
        tile->setTextColors(QColor("#fff"), QColor("#fff"), QColor("#fff"), QColor("#fff"));
        tile->setTextBottom(41);
        tile->setObjectName("OutModeType" + QString::number(t));
        tile->setCursor(Qt::PointingHandCursor);
        connect(tile, &QPushButton::clicked, this, &SetOutputModeDlg::Output_TypeSelect_Func);
        tiles << tile;
    }
    auto *column = new QVBoxLayout(ui.OutModeTypeScrollAreaContents);
    column->setSpacing(15);
    QHBoxLayout *row = nullptr;
    for (int i = 0; i < TypeDisplayOrder.size(); ++i) {
        // Entries 0 to 3 fill the first row and entry 4 starts the second, as 4 % 4 is 0.
        if (i % TilesPerRow == 0) {
            row = new QHBoxLayout;
            row->setSpacing(16);
            column->addLayout(row);
        }
        row->addWidget(tiles[TypeDisplayOrder[i]]);
    }
    // row is now the last row, so TypeDisplayOrder must have at least one entry. The stretch keeps
    // the tiles of a part-filled row to the left.
    row->setSpacing(19);
    row->addStretch();
    retranslateTiles();
    ui.OutModeTypeScrollArea->horizontalScrollBar()->setCursor(Qt::PointingHandCursor);

    // The constructor reads the guide flag once, so it must be set before the page is made. In the
    // guide skip and Back are offered, outside it the custom button.
    if (ShowGuideFlg) {
        ui.QB_Mode_To_Custom->hide();
    } else {
        ui.QB_skip->hide();
        ui.QB_Prev->hide();
    }
    SelectCurOutputMode();

    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *sc = new QShortcut(QKeySequence(key), this);
        connect(sc, &QShortcut::activated, this, &SetOutputModeDlg::on_QB_next_clicked);
    }
}

void SetOutputModeDlg::retranslateTiles()
{
    for (int t = 0; t < tiles.size(); ++t)
        tiles[t]->setTexts(QCoreApplication::translate("SetOutputModeDlg", OutModeCaptionSource[t]),
                           QString());
    tiles[22]->setFontPointSize(LangType == 1 ? 9 : 8);
    SetNextCaption();
}

// The scroll waits for the show, when the tiles are being given their places; in the constructor
// there would be no final geometry to scroll to.
void SetOutputModeDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui.OutModeTypeScrollArea->ensureWidgetVisible(tiles[selMode], 0, 0);
}

void SetOutputModeDlg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    ui.retranslateUi(this);
    retranslateTiles();
}

int SetOutputModeDlg::StoredLayout()
{
    ModelLocker lock;
    // A stored value outside the tile range counts as 0, custom, so the result can index tiles
    // directly.
    return SysData.OutModeType < TemplateCount ? SysData.OutModeType : 0;
}

void SetOutputModeDlg::SelectCurOutputMode()
{
    selMode = storedMode = StoredLayout();
    ui.QB_Mode_To_Custom->setEnabled(selMode != 0);
    for (int t = 0; t < tiles.size(); ++t) tiles[t]->setSelected(t == selMode, true);
    SetNextCaption();
}

// storedMode is left alone on purpose of the comparison in FollowModelChanges: the restored choice
// survives until the model's layout differs from the one read at construction.
void SetOutputModeDlg::ShowChoice(int layout)
{
    selMode = layout >= 0 && layout < tiles.size() ? layout : 0;
    ui.QB_Mode_To_Custom->setEnabled(selMode != 0);
    for (int t = 0; t < tiles.size(); ++t) tiles[t]->setSelected(t == selMode, true);
    SetNextCaption();
}

ModelChangeSet SetOutputModeDlg::ShownRecords() const
{
    return ModelChangeSet::Of(ModelChangeSet::System);
}

void SetOutputModeDlg::FollowModelChanges(const ModelChangeSet &)
{
    if (storedMode >= 0 && StoredLayout() != storedMode) SelectCurOutputMode();
}

void SetOutputModeDlg::SetNextCaption()
{
    ui.QB_next->setText(selMode != 0 ? tr("进入调音") : tr("下一步"));
}

// Works only as a slot of a tile, since sender() is null on a direct call. The loop visits every
// tile so that the earlier selection is cleared as the new one is set.
void SetOutputModeDlg::Output_TypeSelect_Func()
{
    const QString name = sender()->objectName();
    for (int t = 0; t < tiles.size(); ++t) {
        const bool hit = tiles[t]->objectName() == name;
        tiles[t]->setSelected(hit, true);
        if (hit) selMode = t;
    }
    SetNextCaption();
}

void SetOutputModeDlg::on_QB_next_clicked()
{
    PendOutMode = selMode; // stored when the sequence applies it
    LeavePage(this, PageExit::Next, PageExitMarks().endsGuide());
}

void SetOutputModeDlg::on_QB_skip_clicked()
{
    // Skip accepts just like Next, so the mark is what tells them apart. PendOutMode keeps its
    // earlier value here.
    LeavePage(this, PageExit::Skip, PageExitMarks().mark(OutModeSkipFlg).endsGuide());
}

void SetOutputModeDlg::on_QB_Prev_clicked()
{
    // Back rejects as a close does; OutModePrevFlg marks the difference, and the guide is not
    // ended.
    LeavePage(this, PageExit::Back, PageExitMarks().mark(OutModePrevFlg));
}

void SetOutputModeDlg::on_QB_Mode_To_Custom_clicked()
{
    if (RefuseWhileLocked()) return;
    {
        // The inner block ends the edit before LeavePage ends the page, so the edit is not held
        // while the exit is handled.
        TuningEdit edit;
        edit.System().OutModeType = 0;
    }
    ui.QB_Mode_To_Custom->setEnabled(false);
    LeavePage(this, PageExit::Custom);
}

void SetOutputModeDlg::reject()
{
    // Escape arrives here unmarked and goes to the close handler; LeavePage then marks the page
    // and calls reject again, and that second pass really ends the dialog. Without the test the
    // two would call each other endlessly.
    if (LeavingPage(this))
        QDialog::reject();
    else
        on_QB_CloseDlg_clicked();
}

void SetOutputModeDlg::on_QB_CloseDlg_clicked()
{
    LeavePage(this, PageExit::Close);
}

void SetOutputModeDlg::on_QB_minimize_clicked()
{
    showMinimized();
}
