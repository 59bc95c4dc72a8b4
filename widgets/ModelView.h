// A window or pane that shows stored values. Each one registers here and
// follows the model's change signal: when one of the records it shows changed,
// by whatever path, it shows the model again. Following writes nothing, keeps
// the focus and the selection, and replaces typed text only where that field's
// stored value changed.
#pragma once

#include "core/ModelChanges.h"

#include <QList>

class QWidget;

class ModelView
{
public:
    // kind names the view in the table of views (tests take the kinds from it).
    ModelView(QWidget *self, const char *kind);
    virtual ~ModelView();
    ModelView(const ModelView &) = delete;
    ModelView &operator=(const ModelView &) = delete;

    // The records this view shows now.
    virtual ModelChangeSet ShownRecords() const = 0;
    // Shows the model again after the records in changed did change.
    virtual void FollowModelChanges(const ModelChangeSet &changed) = 0;

    QWidget *viewWidget() const { return self; }
    const char *viewKind() const { return kind; }

    // Every view that exists now, in the order they were made.
    static QList<ModelView *> Views();
    // Tells every view whose records meet changed (what the change signal does).
    static void Dispatch(const ModelChangeSet &changed);

private:
    QWidget *self;
    const char *kind;
};
