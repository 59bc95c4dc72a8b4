// Caption beside a linked channel pair (2k, 2k + 1): the side of each channel
// and the driver kind of the first, from their speaker roles.
#pragma once

#include "widgets/ModelView.h"

#include <QWidget>

namespace Ui {
class CH_LinkDlg;
}

class CH_LinkDlg : public QWidget, public ModelView
{
    Q_OBJECT
public:
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;
    explicit CH_LinkDlg(QWidget *parent = nullptr);
    ~CH_LinkDlg() override;

    void UpdateLinkName();
    void Retranslate() { UpdateLinkName(); }

    // Captions of a role code; codes without a caption (and any code above
    // 31 from a file or the processor) read "空".
    static QString SideCaption(int role);
    static QString DriverCaption(int role);

    // Whether the main window presents pair k of kind type (3 inputs, 4
    // outputs) as a linked pair with a caption: outputs of a layout template
    // within the output count, inputs of a template-fixed pair within the
    // visible pairs, and in both cases two roles of the same kind.
    static bool IsPairShown(int type, int k);

    int mIndex = 0; // pair k, 0..7
    int mType = 3;  // 3 input pair, 4 output pair

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::CH_LinkDlg *ui; // owned
};
