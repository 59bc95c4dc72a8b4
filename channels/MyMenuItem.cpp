/*
 * Fills a widget without margins with one label, named so that a style sheet can address it.
 */
#include "channels/MyMenuItem.h"

#include <QHBoxLayout>
#include <QLabel>

MyMenuItem::MyMenuItem(const QString &title) : QWidget(nullptr), label(new QLabel(title, this))
{
    label->setObjectName("MyQMenuTitle");
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(label);
}
