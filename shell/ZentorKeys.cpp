// The application-wide key and wheel handling: every key press and wheel
// turn of every window passes here first (the main window is the
// application's event filter).
//
// Only the focused widget can be the box a key or a turn is meant for, so the
// handling starts from QApplication::focusWidget() and asks which child window
// it lies in; it never walks the boxes of every open window. The key order of
// a window's boxes is built once per window.
#include "shell/Zentor.h"

#include "core/ModelChanges.h"

#include "channels/CHGainSpin.h"
#include "core/ChannelOps.h"
#include "core/SharedState.h"
#include "eq/EQBandRow.h"
#include "shell/LoadDisplayDlg.h"
#include "widgets/AskLoop.h"
#include "widgets/CustomSlider.h"
#include "widgets/NumSpin.h"
#include "widgets/TypedTextRule.h"
#include "widgets/WindowState.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QWheelEvent>
#include <functional>

namespace {

// The keys a box of the tuning would step, commit or leave by.
bool IsEditKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

void FocusBox(QWidget *box)
{
    box->setFocus(Qt::OtherFocusReason);
}

// A box the focus can go to: a hidden or disabled one (the frequency and Q of
// a GEQ band) would take no key, and the ring would stop there.
bool CanTakeFocus(const QWidget *box)
{
    return box && box->isVisible() && box->isEnabled();
}

// The box a move along a ring of n places lands on: next gives the place after
// a place, and the move goes on past boxes that cannot take the focus. None
// can: the focus stays where it is.
template <class Next>
QWidget *Along(QWidget *from, int at, int n, Next next, const std::function<QWidget *(int)> &boxAt)
{
    for (int k = 0; k < n; ++k) {
        at = next(at);
        if (QWidget *box = boxAt(at); CanTakeFocus(box)) return box;
    }
    return from;
}

// A key press reaches the grabber, the popup or the focus widget first, then
// travels up to the window while it is ignored; the filter sees every stop.
bool IsFirstReceiver(QObject *watched)
{
    QWidget *first = QWidget::keyboardGrabber();
    if (!first) {
        if (QWidget *popup = QApplication::activePopupWidget())
            first = popup->focusWidget() ? popup->focusWidget() : popup;
    }
    if (!first) first = QApplication::focusWidget();
    if (!first) return static_cast<QWidget *>(watched)->isWindow();
    return watched == first;
}

// The file and print dialogs were the platform's own windows where the
// program was first made, out of this filter's sight; here they are the
// toolkit's widgets. Their keys and presses stay theirs, or Return would save
// nothing, Escape cancel nothing and Ctrl+V paste a channel.
bool IsToolkitDialog(const QWidget *w)
{
    return qobject_cast<const QFileDialog *>(w) || qobject_cast<const QAbstractPrintDialog *>(w);
}

bool InToolkitDialog(QObject *watched)
{
    for (auto *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget())
        if (IsToolkitDialog(w)) return true;
    // Its popups (the name completer) are windows of their own.
    return IsToolkitDialog(QApplication::activeModalWidget());
}

bool Consume(QEvent *event)
{
    // Accepted as well: an ignored wheel event goes on to the parent, and the
    // filter would step the box again there.
    event->accept();
    return true;
}

} // namespace

bool Zentor::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Every open window shows the model before an input reaches it: a step
    // starts from the value stored now, a press acts on what is shown.
    if (type == QEvent::KeyPress || type == QEvent::Wheel || type == QEvent::MouseButtonPress ||
        type == QEvent::MouseButtonDblClick)
        ModelChanges::Flush();
    if ((type == QEvent::KeyPress || type == QEvent::Wheel || type == QEvent::MouseButtonPress) &&
        InToolkitDialog(watched))
        return QDialog::eventFilter(watched, event);
    switch (type) {
    case QEvent::KeyPress:
        // The window object hands the key on to its focus widget; handle it there.
        if (watched->isWidgetType())
            return HandleKey(static_cast<QKeyEvent *>(event), IsFirstReceiver(watched));
        break;
    case QEvent::Wheel:
        if (watched->isWidgetType()) return HandleWheel(static_cast<QWheelEvent *>(event), watched);
        break;
    case QEvent::MouseButtonPress:
        if (sheetDlg && (static_cast<QMouseEvent *>(event)->buttons() & Qt::RightButton)) return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool Zentor::HandleKeyPress(QKeyEvent *event)
{
    return HandleKey(event, true);
}

Zentor::KeyOwner Zentor::KeyOwnerOf(QWidget *focus) const
{
    if (!focus) return KeyOwner::None;
    if (auto *gain = qobject_cast<CHGainSpin *>(focus))
        return gainSpins.contains(gain) ? KeyOwner::Gain : KeyOwner::None;
    QWidget *win = focus->window();
    if (qobject_cast<NumSpin *>(focus)) {
        if (auto *eq = qobject_cast<EQDlgBase *>(win))
            return eqDialog(eq->Kind(), eq->Channel()) == eq ? KeyOwner::EQ : KeyOwner::None;
        if (auto *x = qobject_cast<HLPFDlgBase *>(win)) {
            const int ch = x->Channel();
            return crossoverDialog(CHKindIn, ch) == x || crossoverDialog(CHKindOut, ch) == x
                       ? KeyOwner::Crossover
                       : KeyOwner::None;
        }
        if (delayDlg && win == delayDlg) return KeyOwner::Delay;
        if (mixerDlg && win == mixerDlg) return KeyOwner::Mixer;
        if (signalGen && win == signalGen) return KeyOwner::Generator;
    }
    if (advancedDlg && win == advancedDlg && qobject_cast<QSpinBox *>(focus)) return KeyOwner::Advanced;
    if (qobject_cast<CustomSlider *>(focus) && isAncestorOf(focus)) return KeyOwner::Slider;
    return KeyOwner::None;
}

const QList<NumSpin *> &Zentor::keyRing(QWidget *window)
{
    auto it = keyRings.find(window);
    if (it != keyRings.end()) return *it;
    QList<NumSpin *> ring;
    if (auto *eq = qobject_cast<EQDlgBase *>(window)) {
        // Frequency, Q and gain band after band, whatever order the form made them in.
        for (int b = 0; EQBandRow *row = eq->Row(b); ++b)
            ring << row->FreqSpin() << row->QSpin() << row->GainSpin();
    } else {
        ring = window->findChildren<NumSpin *>();
    }
    connect(window, &QObject::destroyed, this, [this](QObject *o) { keyRings.remove(o); });
    return *keyRings.insert(window, ring);
}

bool Zentor::HoldsChannelKeys() const
{
    // A window that waits (a page, the mixer, a message) or the loading
    // overlay has the keyboard; the main window may still keep its focus child.
    if (QApplication::activeModalWidget() || !AskLoop::openSites().isEmpty()) return false;
    if (loadDlg && loadDlg->isVisible()) return false;
    return QApplication::activeWindow() == this;
}

bool Zentor::HandleKey(QKeyEvent *event, bool firstReceiver)
{
    const int key = event->key();
    // With a menu open the keys are the menu's, though the box keeps its focus.
    QWidget *focus = QApplication::activePopupWidget() ? nullptr : QApplication::focusWidget();
    const KeyOwner owner = KeyOwnerOf(focus);
    // The main window's own keys (a strip's knob or slider, the channel
    // copy and paste) act only while it has the keyboard.
    const bool mainKeys = HoldsChannelKeys();
    if (!mainKeys && focus && focus->window() == this && IsEditKey(key)) return Consume(event);

    if (owner != KeyOwner::None && owner != KeyOwner::Advanced && owner != KeyOwner::Slider) {
        // Locked tuning: a box that kept the focus under the overlay neither
        // steps, commits nor hands on its text by losing the focus.
        if (DataLockFlg.load() && IsEditKey(key)) return Consume(event);
        bool done = false;
        switch (owner) {
        case KeyOwner::Gain:
            done = GainBoxKey(static_cast<CHGainSpin *>(focus), key);
            break;
        case KeyOwner::EQ:
        case KeyOwner::Crossover:
            done = RingKey(owner, static_cast<NumSpin *>(focus), key);
            break;
        case KeyOwner::Delay:
            done = DelayKey(static_cast<NumSpin *>(focus), key);
            break;
        case KeyOwner::Mixer:
            done = mixerDlg->KeyMoveSpinFocus(event);
            break;
        default:
            break;
        }
        if (done) return Consume(event);
    }

    if (firstReceiver && sheetDlg && TypedTextRule::IsEnter(key)) sheetDlg->On_EnterKey();

    if (owner == KeyOwner::Generator && TypedTextRule::IsEnter(key)) {
        if (DataLockFlg.load()) return Consume(event);
        auto *box = static_cast<NumSpin *>(focus);
        const QList<NumSpin *> &ring = keyRing(signalGen);
        const int i = ring.indexOf(box);
        if (i >= 0) {
            box->commitText();
            const int n = ring.size();
            FocusBox(Along(
                box, i, n, [n](int at) { return (at + 1) % n; }, [&](int at) { return ring.value(at); }));
            return Consume(event);
        }
    }

    // In a text field (a name, a title, a password, a box's own text) Ctrl+C
    // and Ctrl+V are the field's copy and paste, never a channel's.
    if (firstReceiver && mainKeys && (event->modifiers() & Qt::ControlModifier) &&
        !TypedTextRule::IsTextField(QApplication::focusWidget())) {
        if (key == Qt::Key_C) CopySelCH();
        if (key == Qt::Key_V) PasteSelCH();
    }

    if (KeyStatus == 0) return false;
    // Return and Enter stop here: a box of a window without a key ring (the
    // advanced settings) takes its typed text as the box itself would.
    if (firstReceiver && TypedTextRule::IsEnter(key)) TypedTextRule::TakePending();
    return TypedTextRule::IsEnter(key) || key == Qt::Key_Escape;
}

bool Zentor::GainBoxKey(CHGainSpin *box, int key)
{
    const int n = gainSpins.size();
    const int i = gainSpins.indexOf(box);
    // The ring skips the knobs of hidden strips: a hidden knob could take the
    // focus and the typed value would go to a channel nobody sees.
    auto shownFrom = [&](int step) {
        return Along(
            box, i, n, [n, step](int at) { return ((at + step) % n + n) % n; },
            [&](int at) { return gainSpins.value(at); });
    };
    switch (key) {
    case Qt::Key_Up:
        box->stepUpValue();
        return true;
    case Qt::Key_Down:
        box->stepDownValue();
        return true;
    case Qt::Key_Left:
        FocusBox(shownFrom(-1));
        return true;
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        box->commitText();
        FocusBox(shownFrom(1));
        return true;
    default:
        return false;
    }
}

bool Zentor::RingKey(KeyOwner owner, NumSpin *box, int key)
{
    const QList<NumSpin *> &ring = keyRing(box->window());
    const int n = ring.size();
    const int i = ring.indexOf(box);
    if (i < 0) return false;
    const auto move = [&](auto next) {
        FocusBox(Along(box, i, n, next, [&](int at) { return ring.value(at); }));
    };
    switch (key) {
    case Qt::Key_Up:
        box->stepValueUp();
        return true;
    case Qt::Key_Down:
        box->stepValueDown();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        box->commitText();
        move([n](int at) { return (at + 1) % n; });
        return true;
    case Qt::Key_Right:
    case Qt::Key_Left:
        if (owner == KeyOwner::Crossover) // two boxes: either key goes to the other one
            move([n](int at) { return at == 1 || n < 2 ? 0 : 1; });
        else if (key == Qt::Key_Right) // the same quantity of the next band; past the last, the next quantity
            move([n](int at) { return at + 3 < n ? at + 3 : (at + 1) % 3; });
        else
            move([n](int at) { return at >= 3 ? at - 3 : n - 3 + (at + 2) % 3; });
        return true;
    default:
        return false;
    }
}

bool Zentor::DelayKey(NumSpin *box, int key)
{
    const QList<NumSpin *> &boxes = delayDlg->controls().boxes;
    const int n = DelayFocusOrder.size();
    int k = 0;
    while (k < n && boxes.value(DelayFocusOrder[k]) != box) ++k;
    if (k == n) return false;
    const auto boxAt = [&](int pos) -> QWidget * { return boxes.value(DelayFocusOrder[(pos % n + n) % n]); };
    const auto move = [&](int step) {
        FocusBox(Along(
            box, k, n, [step](int pos) { return pos + step; }, boxAt));
    };
    switch (key) {
    case Qt::Key_Up:
        box->stepValueUp();
        return true;
    case Qt::Key_Down:
        box->stepValueDown();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        box->commitText();
        move(1);
        return true;
    case Qt::Key_Right:
        move(1);
        return true;
    case Qt::Key_Left:
        move(-1);
        return true;
    default:
        return false;
    }
}

bool Zentor::HandleWheel(QWheelEvent *event, QObject *over)
{
    QWidget *focus = QApplication::focusWidget();
    const KeyOwner owner = KeyOwnerOf(focus);
    if (owner == KeyOwner::None) return false; // the widget under the cursor scrolls
    // Only a turn over the focused box steps it; elsewhere the pane or the
    // control under the pointer has it.
    QWidget *under = over && over->isWidgetType() ? static_cast<QWidget *>(over)
                                                  : QApplication::widgetAt(event->globalPosition().toPoint());
    if (!under || (under != focus && !focus->isAncestorOf(under))) return false;
    const QPoint d = event->angleDelta();
    const int delta = d.y() != 0 ? d.y() : d.x();
    // A turn without a delta (the end of a touchpad scroll) steps nothing.
    if (delta == 0) return Consume(event);
    const bool up = delta > 0;
    switch (owner) {
    case KeyOwner::Gain:
        if (DataLockFlg.load()) break;
        up ? static_cast<CHGainSpin *>(focus)->stepUpValue()
           : static_cast<CHGainSpin *>(focus)->stepDownValue();
        break;
    case KeyOwner::EQ:
    case KeyOwner::Crossover:
    case KeyOwner::Delay:
    case KeyOwner::Generator:
    case KeyOwner::Mixer:
        if (DataLockFlg.load()) break;
        up ? static_cast<NumSpin *>(focus)->stepValueUp() : static_cast<NumSpin *>(focus)->stepValueDown();
        break;
    case KeyOwner::Advanced:
        up ? advancedDlg->DelayOffStepUp() : advancedDlg->DelayOffStepDown();
        break;
    case KeyOwner::Slider:
        up ? static_cast<CustomSlider *>(focus)->stepUp() : static_cast<CustomSlider *>(focus)->stepDown();
        break;
    case KeyOwner::None:
        break;
    }
    return Consume(event);
}
