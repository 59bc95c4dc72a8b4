// A language change refills a drop-down list, and for a while afterwards its
// index changes are the program's own. The guard ignores those index changes,
// but never the installer's own pick (the list's activated signal): a unit or
// channel chosen right after a language switch takes.
#pragma once

#include <QObject>
#include <functional>

class QComboBox;

class RefillGuard : public QObject
{
public:
    // take(index) runs for an index change of box while the guard is down,
    // and for the installer's pick always (take ignores an index it holds).
    RefillGuard(QComboBox *box, int ms, std::function<void(int)> take);

    // The program refills the list now: its index changes are ignored until
    // ms have passed.
    void Raise();
    bool isRaised() const { return raised; }

private:
    int ms;
    int generation = 0;
    bool raised = false;
};
