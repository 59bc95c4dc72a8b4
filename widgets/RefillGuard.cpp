#include "widgets/RefillGuard.h"

#include <QComboBox>
#include <QTimer>

RefillGuard::RefillGuard(QComboBox *box, int ms, std::function<void(int)> take) : QObject(box), ms(ms)
{
    connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, take](int index) {
        if (!raised) take(index);
    });
    connect(box, QOverload<int>::of(&QComboBox::activated), this, [take](int index) { take(index); });
}

void RefillGuard::Raise()
{
    raised = true;
    // A second refill before the first timer ran keeps the guard up for its own full time.
    const int mine = ++generation;
    QTimer::singleShot(ms, this, [this, mine] {
        if (mine == generation) raised = false;
    });
}
