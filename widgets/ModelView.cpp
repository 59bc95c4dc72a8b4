#include "widgets/ModelView.h"

#include <QObject>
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

void ModelView::Dispatch(const ModelChangeSet &changed)
{
    // A view may close another while it follows: each is looked up again.
    const QList<ModelView *> views = Registry();
    for (ModelView *v : views) {
        if (!Registry().contains(v)) continue;
        if (v->ShownRecords().meets(changed)) v->FollowModelChanges(changed);
    }
}
