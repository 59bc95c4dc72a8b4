/*
 * Builds up to two rows of template tiles, one for each input source enabled in SysData, and turns
 * the installer's clicks into a pair of templates. A click changes selHi or selAUX, then disables
 * the tiles in the other row that cannot go with it and rewords the Next button. Next puts the
 * pair in the pending globals, while the switch to custom writes the model at once. Stored
 * templates are read when the page is built and again on System changes, and they replace the
 * selection only if they differ from the pair last read. The wheel scrolls whichever row holds the
 * focus, and the focus follows the mouse.
 */
#include "setup/HiAUX_SelectDlg.h"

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
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QShortcut>

// Indexed by AUX template; each row contains the one before it. HiExcludedAUXTypes gives the same
// rules from the other side, so a change here needs one there: 10 stands in rows 3 and 4, and
// HiExcludedAUXTypes(10) returns {3, 4}. The sides differ only for 16, 21 and 22, which rule out
// AUX template 0 too although row 0 is empty, so they stay selectable while AUX is custom.
const QList<QList<int>> AUXExcludedHiTypes = {
    {},
    {16, 21, 22},
    {11, 16, 20, 21, 22},
    {10, 11, 13, 16, 19, 20, 21, 22},
    {8, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21, 22},
};

// These three must be the ones for which HiExcludedAUXTypes returns the whole AUX range.
bool IsFullHiTemplate(int h)
{
    return h == 16 || h == 21 || h == 22;
}

QList<int> HiExcludedAUXTypes(int h)
{
    switch (h) {
    case 8:
    case 12:
    case 14:
    case 15:
        return {4};
    case 10:
    case 13:
    case 19:
        return {3, 4};
    case 11:
    case 20:
        return {2, 3, 4};
    case 16:
    case 21:
    case 22:
        // Includes 0, so even the custom AUX tile is disabled beside these templates.
        return {0, 1, 2, 3, 4};
    default:
        return {};
    }
}

namespace {

constexpr int WheelStep = 103; // half a tile and its spacing

} // namespace

HiAUX_SelectDlg::HiAUX_SelectDlg(QWidget *parent) : QDialog(parent), ModelView(this, "InputTypePage")
{
    ui.setupUi(this);
    FramelessFrame::SetWindowFlags(this);
    frame = new FramelessFrame(this, FramelessFrame::Options{});
    // Without tracking, mouseMoveEvent would run only with a button held down, and the focus would
    // not follow the pointer between the rows.
    setMouseTracking(true);
    connect(this, &HiAUX_SelectDlg::ncActive, this, &HiAUX_SelectDlg::ShakeWindow);

    {
        // Both flags are read under one lock, which ends with this block; StoredTemplates takes
        // its own. The rows are fixed from here on: later model changes can alter the selection
        // but do not add or remove a row.
        ModelLocker lock;
        hiPresent = SysData.SourceEnable[3] != 0;
        auxPresent = SysData.SourceEnable[4] != 0;
    }
    StoredTemplates(storedHi, storedAUX);

    // Background picture; the window takes its size.
    const QPixmap bg(ThemePath +
                     (hiPresent && auxPresent ? "SetCHType/Hi_AUX_BG" : "SetCHType/Hi_Or_AUX_BG"));
    if (!bg.isNull()) {
        QPalette pal = palette();
        pal.setBrush(QPalette::Window, QBrush(bg));
        setPalette(pal);
        setAutoFillBackground(true);
        setFixedSize(bg.size());
    }
    // The form is laid out for the larger picture: keep its right edge on ours.
    ui.QB_CloseDlg->move(width() - 28, ui.QB_CloseDlg->y());
    // Uses width() after setFixedSize, so the button sits 52 pixels from the right edge of
    // whichever picture was loaded, or of the form if none was.
    ui.QB_minimize->move(width() - 52, ui.QB_minimize->y());
    for (QWidget *w : {static_cast<QWidget *>(ui.HiLevelScrollArea), static_cast<QWidget *>(ui.AUXScrollArea),
                       ui.layoutWidget})
        w->resize(width() - w->x() - 20, w->height());

    // Without an AUX row the AUX selection stays as stored.
    selAUX = storedAUX;
    const QString custom = ThemePath + "SetCHType/Custom";
    if (hiPresent) {
        auto *row = new QHBoxLayout(ui.HiLevelScrollAreaContents);
        row->setSpacing(16);
        row->setContentsMargins(4, 0, 4, 0);
        for (int t = 0; t < TemplateCount; ++t) {
            const QString base = t == 0 ? custom : ThemePath + "SetCHType/CHType" + QString::number(t);
            hiTiles << makeTile(ui.HiLevelScrollAreaContents, base, QString(),
                                "HiLevelType" + QString::number(t));
            // The tile's object name is what the click slot uses to find its template, so names
            // must stay unique within a row.
            connect(hiTiles[t], &QPushButton::clicked, this, &HiAUX_SelectDlg::HiLevel_TypeSelect_Func);
            connect(hiTiles[t], &myPushButton::mouseEntered, this, &HiAUX_SelectDlg::HileveType_mouseEnterd);
        }
        // Only the layout follows the display order. hiTiles itself stays indexed by template,
        // which the selection, caption and limit code relies on.
        for (int t : TypeDisplayOrder) row->addWidget(hiTiles[t]);
        hiBar = ui.HiLevelScrollArea->horizontalScrollBar();
        hiBar->setCursor(Qt::PointingHandCursor);
        selHi = storedHi;
        hiTiles[selHi]->setSelected(true, true);
    }
    if (auxPresent) {
        auto *row = new QHBoxLayout(ui.AUXScrollAreaContents);
        row->setSpacing(16);
        row->setContentsMargins(4, 0, 4, 0);
        for (int t = 0; t < AUXTemplateCount; ++t) {
            const QString base = t == 0 ? custom : ThemePath + "SetCHType/AUX_CHType" + QString::number(t);
            auxTiles << makeTile(ui.AUXScrollAreaContents, base, QString(), "AUXType" + QString::number(t));
            connect(auxTiles[t], &QPushButton::clicked, this, &HiAUX_SelectDlg::AUX_TypeSelect_Func);
            connect(auxTiles[t], &myPushButton::mouseEntered, this, &HiAUX_SelectDlg::AUXType_mouseEnterd);
            row->addWidget(auxTiles[t]);
        }
        row->addStretch();
        auxBar = ui.AUXScrollArea->horizontalScrollBar();
        auxBar->setCursor(Qt::PointingHandCursor);
        if (hiPresent) LimitHiLevelTypes(storedAUX);
        // Also marks the stored AUX tile as selected, or leaves it unmarked if the high-level
        // template rules it out. With no high-level row, 0 is passed, which excludes nothing.
        LimitAUXTypes(hiPresent ? selHi : 0);
    }
    // Must come before the single-row layout below, which keeps the label's x and width set here
    // and changes its y and height.
    retranslateTiles();

    if (!hiPresent || !auxPresent) {
        // With one source only, its row takes the space of both: the label is stretched to 362
        // pixels and the buttons move down to 490.
        QLabel *label = hiPresent ? ui.Qlabel_Hilevel_Text : ui.Qlabel_AUX_Text;
        QScrollArea *area = hiPresent ? ui.HiLevelScrollArea : ui.AUXScrollArea;
        (hiPresent ? ui.Qlabel_AUX_Text : ui.Qlabel_Hilevel_Text)->hide();
        (hiPresent ? ui.AUXScrollArea : ui.HiLevelScrollArea)->hide();
        label->setGeometry(label->x(), 55, label->width(), 362);
        area->move(area->x(), 120);
        ui.layoutWidget->move(ui.layoutWidget->x(), 490);
    }

    // With both templates already 0 there is nothing to switch to custom.
    ui.QB_Mode_To_Custom->setEnabled(storedHi != 0 || storedAUX != 0);
    SetNextButtonText(selHi, effectiveAUX());
    if (ShowGuideFlg) {
        ui.QB_Mode_To_Custom->hide();
    } else {
        ui.QB_skip->hide();
        ui.QB_Prev->hide();
    }

    ui.QB_next->setShortcut(QKeySequence(Qt::Key_Enter));
    // Return and the keypad's Enter are different keys in Qt, so Return gets a shortcut of its
    // own.
    auto *ret = new QShortcut(QKeySequence(Qt::Key_Return), this);
    connect(ret, &QShortcut::activated, this, &HiAUX_SelectDlg::on_QB_next_clicked);
}

myPushButton *HiAUX_SelectDlg::makeTile(QWidget *parent, const QString &base, const QString &caption,
                                        const QString &name)
{
    auto *tile = new myPushButton(parent);
    tile->setPixmaps(base + "_Normal", base + "_Focus", base + "_Sel", base + "_Sel", QString(), QString());
    tile->setTextColors(QColor("#fff"), QColor("#fff"), QColor("#fff"), QColor("#fff"));
    tile->setTexts(caption, QString());
    tile->setTextBottom(41);
    tile->setObjectName(name);
    tile->setCursor(Qt::PointingHandCursor);
    return tile;
}

// Captions are looked up by template number, so the source arrays must keep the order of the tile
// lists. Both forms of the side label are centred on x = 42: the English picture spans 24 to 60,
// the Chinese column 34 to 50. Keeping y and height lets a language change preserve the single-row
// layout.
void HiAUX_SelectDlg::retranslateTiles()
{
    const bool english = LangType == 1;
    for (int t = 0; t < hiTiles.size(); ++t)
        hiTiles[t]->setTexts(QCoreApplication::translate("HiAUX_SelectDlg", HiLevelCaptionSource[t]),
                             QString());
    for (int t = 0; t < auxTiles.size(); ++t)
        auxTiles[t]->setTexts(QCoreApplication::translate("HiAUX_SelectDlg", AUXCaptionSource[t]), QString());
    if (hiTiles.size() > 22) hiTiles[22]->setFontPointSize(english ? 9 : 8);
    // In English the side labels are pictures of their text (the words do not fit the narrow strip).
    if (english) {
        ui.Qlabel_Hilevel_Text->setPixmap(QPixmap(ThemePath + "SetCHType/hileveInputText"));
        ui.Qlabel_AUX_Text->setPixmap(QPixmap(ThemePath + "SetCHType/AUXInputText"));
    } else {
        ui.Qlabel_Hilevel_Text->setText(tr("高电平输入"));
        ui.Qlabel_AUX_Text->setText(tr("低电平输入"));
    }
    // Chinese runs down one character a line; the English picture is wider.
    for (QLabel *label : {ui.Qlabel_Hilevel_Text, ui.Qlabel_AUX_Text})
        label->setGeometry(42 - (english ? 18 : 8), label->y(), english ? 36 : 16, label->height());
    // This text depends on the selection, so it has to be set again after the form's own
    // retranslation.
    SetNextButtonText(selHi, effectiveAUX());
}

// selAUX itself is left alone: with selHi 11 and selAUX 3 the result is 0, yet 3 counts again once
// a high-level template that allows it is chosen. Without an AUX row the stored template is
// returned as it is.
int HiAUX_SelectDlg::effectiveAUX() const
{
    if (!auxPresent) return selAUX;
    if (hiPresent && HiExcludedAUXTypes(selHi).contains(selAUX)) return 0;
    return selAUX;
}

void HiAUX_SelectDlg::SetNextButtonText(int hiType, int auxType)
{
    // 0 means custom, which still needs its channel count. Templates 5 and 2 need none, nor does a
    // full template such as 16 whatever the AUX side says. In the guide the text is the plain
    // "next" in every case.
    const bool noCountPage = (hiType != 0 && auxType != 0) || IsFullHiTemplate(hiType);
    ui.QB_next->setText(noCountPage && !ShowGuideFlg ? tr("进入调音") : tr("下一步"));
}

// For high-level template 11, tiles 2, 3 and 4 are disabled and 0 and 1 stay enabled. If the
// selected tile is among the disabled ones it only loses its mark; selAUX keeps the number, so a
// later call that allows it marks the tile again.
void HiAUX_SelectDlg::LimitAUXTypes(int hiType)
{
    const QList<int> off = HiExcludedAUXTypes(hiType);
    for (int t = 0; t < auxTiles.size(); ++t) auxTiles[t]->setEnabled(!off.contains(t));
    if (selAUX >= 0 && selAUX < auxTiles.size()) auxTiles[selAUX]->setSelected(!off.contains(selAUX), true);
}

void HiAUX_SelectDlg::LimitHiLevelTypes(int auxType)
{
    // value() gives an empty list for a number outside the table, which enables every tile. The
    // selected high-level tile keeps its mark even if it is disabled here.
    const QList<int> off = AUXExcludedHiTypes.value(auxType);
    for (int t = 0; t < hiTiles.size(); ++t) hiTiles[t]->setEnabled(!off.contains(t));
}

// Serves both Back and a changed stored pair. A number outside the tile list, or one for a row
// that is not there, leaves that side's selection as it was.
void HiAUX_SelectDlg::ShowChoice(int hiType, int auxType)
{
    if (hiPresent && hiType >= 0 && hiType < hiTiles.size()) {
        for (myPushButton *tile : hiTiles) tile->setSelected(false, true);
        selHi = hiType;
        hiTiles[selHi]->setSelected(true, true);
    }
    if (auxPresent && auxType >= 0 && auxType < auxTiles.size()) {
        for (myPushButton *tile : auxTiles) tile->setSelected(false, true);
        selAUX = auxType;
        // Both limits are worked out again after both selections are set, since each depends on
        // the other side's new value.
        if (hiPresent) LimitHiLevelTypes(selAUX);
        LimitAUXTypes(hiPresent ? selHi : 0);
    }
    if (selHi != 0 || selAUX != 0) ui.QB_Mode_To_Custom->setEnabled(true);
    SetNextButtonText(selHi, effectiveAUX());
}

void HiAUX_SelectDlg::StoredTemplates(int &hi, int &aux)
{
    ModelLocker lock;
    // A stored number past the last template is shown as custom (0), which keeps selHi and selAUX
    // valid as indexes into the tile lists.
    hi = SysData.HiLevelType < TemplateCount ? SysData.HiLevelType : 0;
    aux = SysData.AUXType < AUXTemplateCount ? SysData.AUXType : 0;
}

ModelChangeSet HiAUX_SelectDlg::ShownRecords() const
{
    return ModelChangeSet::Of(ModelChangeSet::System);
}

void HiAUX_SelectDlg::FollowModelChanges(const ModelChangeSet &)
{
    int hi, aux;
    StoredTemplates(hi, aux);
    // The System record holds more than the two templates. A change to something else in it ends
    // here and leaves the installer's unsaved choice on the tiles.
    if (hi == storedHi && aux == storedAUX) return;
    storedHi = hi;
    storedAUX = aux;
    ShowChoice(hi, aux);
}

// Relies on sender(), so it works only when a tile's signal calls it, not as a direct call.
void HiAUX_SelectDlg::HiLevel_TypeSelect_Func()
{
    const QString name = sender()->objectName();
    for (myPushButton *tile : hiTiles) tile->setSelected(false, true);
    for (int t = 0; t < hiTiles.size(); ++t) {
        if (hiTiles[t]->objectName() != name) continue;
        hiTiles[t]->setSelected(true, true);
        selHi = t;
    }
    // Only the other row is limited again; what is allowed in this row depends on selAUX, which
    // has not changed.
    if (auxPresent) LimitAUXTypes(selHi);
    SetNextButtonText(selHi, effectiveAUX());
}

void HiAUX_SelectDlg::AUX_TypeSelect_Func()
{
    const QString name = sender()->objectName();
    for (myPushButton *tile : auxTiles) tile->setSelected(false, true);
    for (int t = 0; t < auxTiles.size(); ++t) {
        if (auxTiles[t]->objectName() != name) continue;
        auxTiles[t]->setSelected(true, true);
        selAUX = t;
    }
    if (hiPresent) LimitHiLevelTypes(selAUX);
    SetNextButtonText(selHi, effectiveAUX());
}

void HiAUX_SelectDlg::HileveType_mouseEnterd()
{
    // The focus marks the row that wheelEvent scrolls. This covers the pointer entering a tile,
    // mouseMoveEvent the moves that reach the dialog itself.
    ui.HiLevelScrollAreaContents->setFocus(Qt::OtherFocusReason);
}

void HiAUX_SelectDlg::AUXType_mouseEnterd()
{
    ui.AUXScrollAreaContents->setFocus(Qt::OtherFocusReason);
}

void HiAUX_SelectDlg::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->pos();
    if (auxPresent && ui.AUXScrollArea->geometry().contains(p))
        ui.AUXScrollAreaContents->setFocus(Qt::OtherFocusReason);
    if (hiPresent && ui.HiLevelScrollArea->geometry().contains(p))
        ui.HiLevelScrollAreaContents->setFocus(Qt::OtherFocusReason);
    QDialog::mouseMoveEvent(event);
}

// A negative delta moves the row towards its end, a positive one towards its start. setValue
// clamps to the bar's range, so the last step may be shorter than WheelStep. The bar is null for a
// row that was not built.
void HiAUX_SelectDlg::ScrollRow(QScrollBar *bar, int delta)
{
    if (!bar) return;
    if (delta < 0 && bar->value() < bar->maximum()) bar->setValue(bar->value() + WheelStep);
    if (delta > 0 && bar->value() > bar->minimum()) bar->setValue(bar->value() - WheelStep);
}

void HiAUX_SelectDlg::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (hiPresent && ui.HiLevelScrollAreaContents->hasFocus()) ScrollRow(hiBar, delta);
    if (auxPresent && ui.AUXScrollAreaContents->hasFocus()) ScrollRow(auxBar, delta);
    // Accepted even when neither row has the focus, so the wheel does not pass on to a parent
    // widget.
    event->accept();
}

// Goes by the current selection, so a choice put back by ShowChoice before the page is shown is
// the one scrolled to.
void HiAUX_SelectDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Bring the stored templates into view.
    if (hiPresent) ui.HiLevelScrollArea->ensureWidgetVisible(hiTiles[selHi], 0, 0);
    if (auxPresent) ui.AUXScrollArea->ensureWidgetVisible(auxTiles[selAUX], 0, 0);
}

void HiAUX_SelectDlg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The form's texts come first; retranslateTiles then sets the side labels and the Next
        // button over them.
        ui.retranslateUi(this);
        retranslateTiles();
    }
    // Stands in for the non-client activation message: a modal page that loses
    // the activation (a click outside it) shakes.
    if (event->type() == QEvent::ActivationChange && isVisible()) emit ncActive(isActiveWindow());
}

void HiAUX_SelectDlg::ShakeWindow(bool active)
{
    if (active) return;
    auto *anim = new QPropertyAnimation(this, "pos", this);
    anim->setObjectName("shake");
    const QPoint o = pos();
    const QPoint keys[] = {{-3, -3}, {6, 6},  {-6, 6},  {6, -6}, {-6, -6}, {6, 6},
                           {-6, 6},  {6, -6}, {-6, -6}, {6, 6},  {-3, -3}};
    // The eleven offsets are spread evenly from 0 to 1: i = 3 sets the position at 0.3 to o + (6,
    // -6). Two loops of 500 ms make one second, after which the animation deletes itself.
    for (int i = 0; i < 11; ++i) anim->setKeyValueAt(i / 10.0, o + keys[i]);
    anim->setDuration(500);
    anim->setLoopCount(2);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void HiAUX_SelectDlg::on_QB_next_clicked()
{
    // The templates wait until the sequence applies them; a disabled AUX tile counts as custom.
    PendHiLevelType = selHi;
    // Without a high-level row selHi is still 0, so the pending high-level template is custom.
    PendAUXType = effectiveAUX();
    if (IsFullHiTemplate(PendHiLevelType)) {
        // Every analogue input becomes high level: an AUX main source loses its channels.
        if (InputModeType == 4) InModeChangedFlg = 1;
        // Set after the test above, which needs the old source to tell whether it is being
        // replaced.
        InputModeType = 3;
    }
    emit resetMQ();
    LeavePage(this, PageExit::Next);
}

void HiAUX_SelectDlg::on_QB_skip_clicked()
{
    // The pending templates are not touched, so the selection on the tiles is dropped.
    LeavePage(this, PageExit::Skip, PageExitMarks().mark(HiAUXSkipFlg));
}

void HiAUX_SelectDlg::on_QB_Prev_clicked()
{
    // Offline the source page comes back as the menu's guide would show it.
    if (!USBConnected && ShowGuideFlg) GuideByMenuFlg = 1;
    LeavePage(this, PageExit::Back);
}

void HiAUX_SelectDlg::on_QB_Mode_To_Custom_clicked()
{
    if (RefuseWhileLocked()) return;
    {
        // Unlike Next, this writes the stored templates directly, hence the lock check first. The
        // edit ends with its block, before the page is left.
        TuningEdit edit;
        edit.System().HiLevelType = 0;
        edit.System().AUXType = 0;
    }
    ui.QB_Mode_To_Custom->setEnabled(false);
    LeavePage(this, PageExit::Custom);
}

void HiAUX_SelectDlg::reject()
{
    // A reject that arrives while the page is already leaving ends the dialog; any other is sent
    // down the close button's path, so that it gets the same exit and marks.
    if (LeavingPage(this))
        QDialog::reject();
    else
        on_QB_CloseDlg_clicked();
}

void HiAUX_SelectDlg::on_QB_CloseDlg_clicked()
{
    LeavePage(this, PageExit::Close, PageExitMarks().closesWizard());
}

void HiAUX_SelectDlg::on_QB_minimize_clicked()
{
    showMinimized();
}
