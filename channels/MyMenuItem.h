// Section title ("Left" / "Right") inside the role menu's front and rear submenus.
#pragma once

#include <QWidget>

class QLabel;

class MyMenuItem : public QWidget
{
    Q_OBJECT
public:
    explicit MyMenuItem(const QString &title);
    QLabel *Label() const { return label; }

private:
    QLabel *label;
};
