/*
 * Builds a combo box that opens from a click anywhere in its text field. PopupLineEdit turns each
 * mouse release into clicked(), which the constructor wires to popupTop(); ComboBoxDelegate
 * centres the list entries.
 */
#include "widgets/ComBoxBtn.h"

PopupLineEdit::PopupLineEdit(QWidget *parent) : QLineEdit(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void PopupLineEdit::mouseReleaseEvent(QMouseEvent *)
{
    emit clicked();
}

// Swallowed so that a double click does not select a word in the field.
void PopupLineEdit::mouseDoubleClickEvent(QMouseEvent *) {}

void ComboBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem centred(option);
    centred.displayAlignment = Qt::AlignCenter;
    QStyledItemDelegate::paint(painter, centred, index);
}

ComBoxBtn::ComBoxBtn(QWidget *parent) : QComboBox(parent)
{
    setCursor(Qt::PointingHandCursor);
    auto *edit = new PopupLineEdit(this);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignCenter);
    setLineEdit(edit);
    // The field only shows texts; Return in it must not add one to the list.
    setInsertPolicy(QComboBox::NoInsert);
    connect(edit, &PopupLineEdit::clicked, this, &ComBoxBtn::popupTop);
    setItemDelegate(new ComboBoxDelegate(this));
    setMaxVisibleItems(20);
}

void ComBoxBtn::popupTop()
{
    // With one entry or none there is nothing to choose.
    if (count() >= 2) showPopup();
}
