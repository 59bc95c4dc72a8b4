/*
 * Builds the mixer window as a grid with one column of cells per output and one row per source,
 * framed by captions, source icons and a banner. The constructor creates the widgets once; after
 * that InitMixData colours and fills them from a snapshot of the model, and
 * Update_MixTitle_Postion places what no layout manages. Model changes come in through
 * FollowModelChanges, which reloads everything or only the levels of the changed outputs. Model
 * data is copied under the lock and shown after its release, while edited levels are stored by the
 * cells themselves.
 */
#include "setup/MixInputDlg.h"

#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/SharedState.h"
#include "setup/MixControl.h"
#include "setup/MixRouteWidget.h"
#include "widgets/FramelessFrame.h"
#include "widgets/NumLabel.h"
#include "widgets/NumSpin.h"
#include "widgets/QMsgBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int IconCount = 11; // optical, coaxial, Bluetooth, eight analogue pairs
const char *const CaptionColour = "#85a3c2";
const char *const DimColour = "#313d49";

} // namespace

// The columns, captions, icons and banner must all exist before the two calls at the end, because
// those index the lists without checking their size.
MixInputDlg::MixInputDlg(QWidget *parent) : QDialog(parent), ModelView(this, "Mixer")
{
    ui.setupUi(this);
    FramelessFrame::SetWindowFlags(this);
    FramelessFrame::Options o;
    o.titleTop = 3;
    o.titleBottom = 24;
    o.titleSideInset = 3;
    o.resizable = true;
    o.doubleClickTop = 3;
    o.doubleClickBottom = 29;
    mFrame = new FramelessFrame(this, o);
    mFrame->setMaxButton(ui.btnMenu_Max);
    mFrame->onLanguageChange = [this]() { Retranslate(); };
    ui.btnMenu_Max->setPixmaps(ThemePublicPath + "Main/Main_max_Normal",
                               ThemePublicPath + "Main/Main_max_Focus",
                               ThemePublicPath + "Main/Main_max_Sel_Normal",
                               ThemePublicPath + "Main/Main_max_Sel_Focus", QString(), QString());

    uint8_t enable[5];
    uint8_t pairHi[AnalogPairCount];
    QString outNames[OutCHCount];
    {
        ModelLocker lock;
        // Row names: refreshed from the input names each time the mixer opens.
        SetSourceRowNames();
        // The analogue inputs start at row 8 but at input name 3, so row 13 takes InCHName[8].
        for (int k = 0; k < AnalogInCount; ++k) MixRowName[8 + k] = InCHName[3 + k];
        std::copy(std::begin(SysData.SourceEnable), std::end(SysData.SourceEnable), enable);
        std::copy(std::begin(SysData.InPairHiLevel), std::end(SysData.InPairHiLevel), pairHi);
        std::copy(std::begin(OutCHName), std::end(OutCHName), outNames);
    }

    auto *box = new QHBoxLayout(ui.MixWidgetContents);
    box->setSpacing(3);
    // The left margin of 90 keeps the cells clear of the row captions, which start at x 30 and are
    // 60 wide.
    box->setContentsMargins(90, 0, 5, 0);
    for (int j = 0; j < OutCHCount; ++j) {
        auto *col = new MixRouteWidget(ui.MixWidgetContents);
        col->SetRoute(j);
        col->show();
        box->addWidget(col);
        columns << col;
        auto *cap = new NumLabel(this);
        cap->setText(outNames[j]);
        cap->setTextColor(CaptionColour);
        cap->setFixedSize(60, 20);
        cap->setAlignment(Qt::AlignCenter);
        cap->show();
        outCaptions << cap;
    }
    // The cells get their places once the layout has run.
    box->activate();
    ui.MixWidgetContents->adjustSize();
    // One column's row positions serve for the whole grid. A row missing from the list gets
    // position 0, the default of QList::value.
    const QList<int> pos = columns[0]->GetRowPosList();
    for (int r = 0; r < MixRowCount; ++r) {
        auto *cap = new NumLabel(ui.MixWidgetContents);
        cap->setObjectName(QString("MixRowCaption_%1").arg(r));
        cap->setText(MixRowName[r]);
        cap->setAlignment(Qt::AlignCenter);
        cap->setTextColor(CaptionColour);
        cap->setGeometry(30, pos.value(r), 60, 20);
        // Rows 6 and 7 carry no source, so their captions are hidden. They are still created, so
        // that the index in rowCaptions stays equal to the row number.
        cap->setVisible(r != 6 && r != 7);
        rowCaptions << cap;
    }

    imagePath = ThemePath + "MixInput/";
    for (int k = 0; k < IconCount; ++k) {
        auto *icon = new QLabel(ui.MixWidgetContents);
        icon->setFixedSize(36, 36);
        icon->show();
        icons << icon;
        iconNames << QString();
    }
    SetIcon(0, enable[0] ? "Opt_ico" : "Dis_Opt_ico");
    SetIcon(1, enable[1] ? "Coa_ico" : "Dis_Coa_ico");
    SetIcon(2, enable[2] ? "BLE_ico" : "Dis_BLE_ico");
    for (int k = 0; k < AnalogPairCount; ++k) {
        if (pairHi[k])
            SetIcon(3 + k, enable[3] ? "Hi_ico" : "Dis_Hi_ico");
        else
            SetIcon(3 + k, enable[4] ? "AUX_ico" : "Dis_AUX_ico");
    }
    banner = new QLabel(this);
    banner->setObjectName("MixOutputBanner");
    banner->setFixedSize(425, 90);
    banner->setPixmap(QPixmap(imagePath + "Output_ico"));
    banner->show();

    Update_MixTitle_Postion(false);
    InitMixData();
}

// Fills only rows 0 to 5, the digital sources; the analogue rows take the user's input names in
// the constructor. That constructor calls this while it already holds the model lock, so the lock
// has to allow nesting.
void MixInputDlg::SetSourceRowNames()
{
    const QString names[6] = {tr("光纤左"), tr("光纤右"), tr("同轴左"),
                              tr("同轴右"), tr("蓝牙左"), tr("蓝牙右")};
    ModelLocker lock;
    for (int r = 0; r < 6; ++r) MixRowName[r] = names[r];
}

// retranslateUi covers only the widgets from the form. The source captions and the cells' tool
// tips are set by hand from MixRowName, which therefore has to be renewed first.
void MixInputDlg::Retranslate()
{
    ui.retranslateUi(this);
    SetSourceRowNames();
    for (int r = 0; r < 6; ++r) {
        rowCaptions[r]->setText(MixRowName[r]);
        for (MixRouteWidget *col : columns) col->cell(r)->SetMixRow(r);
    }
}

void MixInputDlg::SetIcon(int icon, const QString &name)
{
    // The names start out empty, so the first call for an icon loads its picture; later calls load
    // one only when the name differs.
    if (iconNames[icon] == name) return; // a refresh sets what the icon shows already
    iconNames[icon] = name;
    icons[icon]->setPixmap(QPixmap(imagePath + name));
}

// Reloads the whole window: levels, caption colours and icons. It can run any number of times,
// since it sets both the lit and the dimmed state and creates nothing.
void MixInputDlg::InitMixData()
{
    QList<int> activeIn, activeOut;
    uint8_t pairHi[AnalogPairCount];
    uint8_t enable[5];
    uint8_t levels[OutCHCount][MixRowCount];
    int mainSource;
    {
        // One hold for the whole window: each release compares the model with
        // what was told.
        ModelLocker lock;
        activeIn = ActiveInList;
        activeOut = ActiveOutList;
        mainSource = SysData.MainSource;
        std::copy(std::begin(SysData.InPairHiLevel), std::end(SysData.InPairHiLevel), pairHi);
        std::copy(std::begin(SysData.SourceEnable), std::end(SysData.SourceEnable), enable);
        for (int j = 0; j < OutCHCount; ++j)
            std::copy(std::begin(CurGroup.Out[j].MixLevel), std::end(CurGroup.Out[j].MixLevel), levels[j]);
    }
    // Every caption and icon from the model as it is now, both ways: a source
    // that becomes possible is lit again.
    for (int j = 0; j < OutCHCount; ++j) {
        columns[j]->ShowModel(levels[j], activeIn, activeOut.contains(j), mainSource);
        outCaptions[j]->setTextColor(activeOut.contains(j) ? CaptionColour : DimColour);
    }
    // With main source 0 coaxial goes dark, with 1 optical does, and with any other value neither
    // is ruled out here.
    const bool optical = mainSource != 1; // optical and coaxial never play together
    const bool coaxial = mainSource != 0;
    // Maps source i to its caption rows. Sources 0 to 2 are stereo and own two rows each, so
    // source 2 colours rows 4 and 5; from 3 on each analogue input has one row, so 3 goes to row 8
    // and 18 to row 23.
    for (int i = 0; i <= 18; ++i) {
        bool lit = activeIn.contains(i);
        if ((i == 0 && !optical) || (i == 1 && !coaxial)) lit = false;
        const QString colour = lit ? CaptionColour : DimColour;
        if (i < 3) {
            rowCaptions[2 * i]->setTextColor(colour);
            rowCaptions[2 * i + 1]->setTextColor(colour);
        } else {
            rowCaptions[i + 5]->setTextColor(colour);
        }
    }
    SetIcon(0, enable[0] && optical ? "Opt_ico" : "Dis_Opt_ico");
    SetIcon(1, enable[1] && coaxial ? "Coa_ico" : "Dis_Coa_ico");
    SetIcon(2, enable[2] ? "BLE_ico" : "Dis_BLE_ico");
    for (int k = 0; k < AnalogPairCount; ++k) {
        // A pair counts as used only when both of its inputs are active: pair 0 needs inputs 3 and
        // 4, pair 7 needs 17 and 18.
        const bool used = activeIn.contains(3 + 2 * k) && activeIn.contains(4 + 2 * k);
        if (pairHi[k])
            SetIcon(3 + k, enable[3] && used ? "Hi_ico" : "Dis_Hi_ico");
        else
            SetIcon(3 + k, enable[4] && used ? "AUX_ico" : "Dis_AUX_ico");
    }
}

// Places the widgets that follow the grid or the window size. With mFlag false the row captions
// stay put, as the constructor has just placed them. Clearing relayoutPending first lets the next
// resize start a new timer.
void MixInputDlg::Update_MixTitle_Postion(bool mFlag)
{
    relayoutPending = false;
    const QList<int> pos = columns[0]->GetRowPosList();
    if (mFlag)
        for (int r = 0; r < MixRowCount; ++r) rowCaptions[r]->move(30, pos.value(r));
    icons[0]->move(0, pos.value(0) + 10);
    icons[1]->move(0, pos.value(2) + 10);
    icons[2]->move(0, pos.value(4) + 10);
    for (int k = 0; k < AnalogPairCount; ++k) icons[3 + k]->move(0, pos.value(8 + 2 * k) + 8);
    // The banner is 90 high, so this sets it on the window's bottom edge. It has to move before
    // the loop below, which takes the captions' height from banner->y().
    banner->move(width() / 2 - 150, height() - 90);
    for (int j = 0; j < OutCHCount; ++j) {
        // Column geometry in window coordinates: the captions sit outside the scroll area.
        const QRect g = columns[j]->geometry();
        const int left = columns[j]->parentWidget()->mapTo(this, g.topLeft()).x();
        const int right = left + g.width() - 1;
        // A column from 100 to 159 gives a middle of 129 and a caption at x 104.
        outCaptions[j]->move((left + right) / 2 - 25, banner->y() - 17);
    }
    // The connecting lines are drawn from the positions of the captions and the banner, so they
    // must be repainted after a move.
    update();
}

// Moves the focus between number boxes, wrapping at both ends, and returns true when the key was
// used. Without a focused box it returns false and leaves the key to the caller.
bool MixInputDlg::KeyMoveSpinFocus(QKeyEvent *event)
{
    // The live cells column by column; a cell makes its number box when the focus comes.
    QList<MixControl *> cells;
    for (MixRouteWidget *col : columns)
        for (int r = 0; r < MixRowCount; ++r)
            if (MixControl *c = col->cell(r); c && c->isEnabled()) cells << c;
    int at = -1;
    // hasSpin is asked first because spin() would create the box, and this loop would then make
    // one for every live cell.
    for (int k = 0; k < cells.size(); ++k)
        if (cells[k]->hasSpin() && cells[k]->spin()->hasFocus()) at = k;
    if (at < 0) return false;
    const int n = cells.size();
    switch (event->key()) {
    case Qt::Key_Left:
        // Adding n before the step back keeps the index from going negative: from cell 0 it lands
        // on n - 1.
        cells[(at + n - 1) % n]->spin()->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The typed text is committed before the focus leaves for the next cell.
        cells[at]->spin()->commitText();
        cells[(at + 1) % n]->spin()->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Right:
        cells[(at + 1) % n]->spin()->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

void MixInputDlg::on_QB_minimize_clicked()
{
    showMinimized();
}

void MixInputDlg::on_btnMenu_Close_clicked()
{
    close();
}

void MixInputDlg::on_btnMenu_Max_clicked()
{
    mFrame->toggleMaximised();
}

void MixInputDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A drag sends many resizes. The first starts the timer and the others are dropped until it
    // fires, so the widgets are placed at most about once per 50 ms, from the geometry of that
    // moment.
    if (relayoutPending) return;
    relayoutPending = true;
    QTimer::singleShot(50, this, [this]() { Update_MixTitle_Postion(true); });
}

// Draws a bracket from the first and the last output caption down to the banner's sides. The
// captions sit 17 above the banner, so the horizontal lines at y + 75 meet it 58 below its top.
void MixInputDlg::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor("#38414b"));
    const NumLabel *first = outCaptions.first();
    const NumLabel *last = outCaptions.last();
    const int fx = first->x() + first->width() / 2;
    const int lx = last->x() + last->width() / 2;
    const int y = first->y();
    p.drawLine(fx, y + 25, fx, y + 75);
    p.drawLine(fx, y + 75, banner->x(), y + 75);
    p.drawLine(lx, y + 25, lx, y + 75);
    p.drawLine(lx, y + 75, banner->x() + banner->width(), y + 75);
}

// The dialog runs its own event loop until it closes, so a caller holding the model lock would
// keep it all that time. A locked tuning returns Rejected without opening the window.
int MixInputDlg::exec()
{
    AssertNoModelLock("MixInputDlg::exec");
    // Whichever menu opens it: a locked tuning is not edited here.
    if (DataLockFlg) {
        ShowMsgBox(tr("数据已加密!"), 1, 0, 2200, this);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

ModelChangeSet MixInputDlg::ShownRecords() const
{
    return ModelChangeSet::Of(ModelChangeSet::System) | ModelChangeSet::AllOutputs();
}

// A System change can alter which sources are possible, hence the full reload, which covers the
// levels too.
void MixInputDlg::FollowModelChanges(const ModelChangeSet &changed)
{
    if (changed.has(ModelChangeSet::System)) {
        InitMixData();
        return;
    }
    // Only levels changed: the columns of those outputs show theirs again.
    uint8_t levels[OutCHCount][MixRowCount];
    {
        ModelLocker lock;
        for (int j = 0; j < OutCHCount; ++j)
            if (changed.output(j))
                std::copy(std::begin(CurGroup.Out[j].MixLevel), std::end(CurGroup.Out[j].MixLevel),
                          levels[j]);
    }
    // Only the rows of changed outputs were filled above, so the same test must guard the reading;
    // the rest of levels is uninitialised.
    for (int j = 0; j < OutCHCount; ++j)
        if (changed.output(j)) columns[j]->ShowLevels(levels[j]);
}
