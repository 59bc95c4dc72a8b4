#include "widgets/TypedTextRule.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// The value box a focus widget belongs to: the box itself, or the box whose
// line edit has the focus.
QAbstractSpinBox *ValueBoxOf(QWidget *focus)
{
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (auto *box = qobject_cast<QAbstractSpinBox *>(w)) return box;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// The item view whose cell editor has the focus.
QAbstractItemView *CellViewOf(QWidget *focus)
{
    if (!qobject_cast<QLineEdit *>(focus)) return nullptr;
    for (QWidget *w = focus->parentWidget(); w; w = w->parentWidget()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) return view;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// Where the focus holds text that an action would otherwise pass by.
QWidget *PendingHolder()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus) return nullptr;
    if (QAbstractSpinBox *box = ValueBoxOf(focus)) return box;
    if (CellViewOf(focus)) return focus;
    return nullptr;
}

void Take(QWidget *holder)
{
    if (auto *box = qobject_cast<QAbstractSpinBox *>(holder)) {
        // The program's own boxes take text only through commitText, which tells their owner.
        const QMetaObject *mo = box->metaObject();
        if (mo->indexOfMethod("commitText()") >= 0)
            QMetaObject::invokeMethod(box, "commitText", Qt::DirectConnection);
        else
            box->interpretText();
        return;
    }
    if (QAbstractItemView *view = CellViewOf(holder)) {
        // A cell editor hands its text to the table as leaving it would.
        if (QAbstractItemDelegate *d = view->itemDelegate(view->currentIndex())) emit d->commitData(holder);
    }
}

bool IsPress(QEvent::Type t)
{
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::TabletPress ||
           t == QEvent::TouchBegin;
}

// A widget of Qt's that answers a right click or the Menu key with a menu of
// its own, run by QMenu::exec inside the event: a text box, a spin box, a
// scroll bar, a label with selectable text or links.
bool RunsOwnMenu(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->textInteractionFlags() != Qt::NoTextInteraction;
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QScrollBar *>(w);
}

class Rule : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (t == QEvent::ContextMenu && watched->isWidgetType()) {
            // No loop of Qt's own: such a widget offers no menu, and the
            // request goes on to its parent, as with Qt::NoContextMenu. A
            // widget the program gives a menu has a policy of its own. A text
            // box's viewport asks its box.
            auto *w = static_cast<QWidget *>(watched);
            if (!RunsOwnMenu(w) && w->parentWidget() && RunsOwnMenu(w->parentWidget())) w = w->parentWidget();
            if (w->contextMenuPolicy() == Qt::DefaultContextMenu && RunsOwnMenu(w))
                w->setContextMenuPolicy(Qt::NoContextMenu);
            return false;
        }
        if (IsPress(t) && watched->isWidgetType()) {
            // A press that reaches the box itself (or its line edit) is the
            // box's own: placing the cursor takes nothing.
            auto *w = static_cast<QWidget *>(watched);
            QWidget *holder = PendingHolder();
            if (holder && w != holder && !holder->isAncestorOf(w)) Take(holder);
        } else if (t == QEvent::Shortcut) {
            // A shortcut acts on the window (save, next, a channel): the typed value goes first.
            if (QWidget *holder = PendingHolder()) Take(holder);
        } else if (t == QEvent::WindowDeactivate && watched->isWidgetType()) {
            QWidget *holder = PendingHolder();
            if (holder && holder->window() == watched) Take(holder);
        } else if (t == QEvent::ShortcutOverride) {
            // An open list (a drop-down, a completer, a menu) owns Return and
            // Enter: asking for the key here keeps a window shortcut (a page's
            // Next) from taking it as well.
            auto *k = static_cast<QKeyEvent *>(event);
            if (TypedTextRule::IsEnter(k->key()) && QApplication::activePopupWidget()) {
                event->accept();
                return false;
            }
        }
        return false;
    }
};

QPointer<Rule> Installed;

} // namespace

namespace TypedTextRule {

void Install()
{
    if (Installed || !qApp) return;
    Installed = new Rule(qApp);
    qApp->installEventFilter(Installed);
}

void TakePending()
{
    if (QWidget *holder = PendingHolder()) Take(holder);
}

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsTextField(const QWidget *w)
{
    if (!w) return false;
    if (auto *line = qobject_cast<const QLineEdit *>(w)) {
        // The shown choice of a drop-down list is no text to type into.
        return !(line->isReadOnly() && qobject_cast<const QComboBox *>(w->parentWidget()));
    }
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->isEditable() && combo->lineEdit() && !combo->lineEdit()->isReadOnly();
    return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w);
}

} // namespace TypedTextRule
