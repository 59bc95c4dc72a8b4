// Drop-down box for short fixed lists that looks like a button: the current
// choice sits in a centred read-only field; clicking it opens the list.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QStyledItemDelegate>

class PopupLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit PopupLineEdit(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

class ComboBoxDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

class ComBoxBtn : public QComboBox
{
    Q_OBJECT
public:
    explicit ComBoxBtn(QWidget *parent = nullptr);

public slots:
    void popupTop();
};
