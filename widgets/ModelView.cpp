#include "widgets/ModelView.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QSignalBlocker>
#include <QWidget>

namespace {

QList<ModelView *> &Registry()
{
    static QList<ModelView *> views;
    return views;
}

void ConnectOnce()
{
    static bool connected = false;
    if (connected) return;
    connected = true;
    QObject::connect(ModelChanges::Instance(), &ModelChanges::changed, ModelChanges::Instance(),
                     &ModelView::Dispatch);
}

} // namespace

ModelView::ModelView(QWidget *self, const char *kind) : self(self), kind(kind)
{
    ConnectOnce();
    Registry().append(this);
}

ModelView::~ModelView()
{
    Registry().removeOne(this);
}

QList<ModelView *> ModelView::Views()
{
    return Registry();
}

namespace {

// The focused box's text, cursor and selection. A view that shows its stored
// value again sets the box's text; unless that value itself changed, what the
// installer typed or selected there is put back, so the next key still acts on it.
class TypedText
{
public:
    TypedText()
    {
        box = qobject_cast<QAbstractSpinBox *>(QApplication::focusWidget());
        edit = box ? box->findChild<QLineEdit *>() : nullptr;
        if (!edit) return;
        text = edit->text();
        cursor = edit->cursorPosition();
        selStart = edit->selectionStart();
        selLength = edit->selectedText().size();
        modified = edit->isModified();
        value = box->property("value");
    }
    ~TypedText()
    {
        if (!box || !edit || box->property("value") != value) return;
        const QSignalBlocker quiet(edit); // put back, not typed again
        if (edit->text() != text) edit->setText(text);
        if (selStart >= 0)
            edit->setSelection(selStart, selLength);
        else
            edit->setCursorPosition(cursor);
        edit->setModified(modified);
    }
    TypedText(const TypedText &) = delete;
    TypedText &operator=(const TypedText &) = delete;

private:
    QPointer<QAbstractSpinBox> box;
    QPointer<QLineEdit> edit;
    QString text;
    int cursor = 0, selStart = -1, selLength = 0;
    bool modified = false;
    QVariant value;
};

} // namespace

void ModelView::Dispatch(const ModelChangeSet &changed)
{
    const TypedText typed;
    // A view may close another while it follows: each is looked up again.
    const QList<ModelView *> views = Registry();
    for (ModelView *v : views) {
        if (!Registry().contains(v)) continue;
        if (v->ShownRecords().meets(changed)) v->FollowModelChanges(changed);
    }
}
