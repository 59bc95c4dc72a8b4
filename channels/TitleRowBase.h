// What the two header rows above the strips share: the pane caption on a
// rule, the placing of the controls both forms have, the lock refusal of the
// set-up button, and the link-settings dialog each row owns.
#pragma once

#include <QPointer>
#include <QWidget>

#include "setup/SetLinkDlg.h" // held by QPointer, which needs the whole class

class QLabel;
class QPushButton;

class TitleRowBase : public QWidget
{
    Q_OBJECT
public:
    ~TitleRowBase() override;

    SetLinkDlg *linkDialog() const { return m_linkDlg; }

public slots:
    void on_QB_SetLink_clicked();
    void On_CloseSetLink();

signals:
    void submitReg();

protected:
    static constexpr int TitleY = 23; // column titles and the link title

    // The controls both forms have, each under its form's own name.
    struct RowControls
    {
        QLabel *caption = nullptr;      // sits in a gap of the rule
        QLabel *gainLimit = nullptr;    // the gain range under the gain title
        QLabel *linkTitle = nullptr;    // over the link column
        QPushButton *setup = nullptr;   // input type or output layout
        QPushButton *setLink = nullptr; // kept hidden: strips and menus open the dialog
    };

    // linkKind: the side of the link settings; ruleStartX: where the rule begins.
    TitleRowBase(int linkKind, int ruleStartX, QWidget *parent);
    // Called once the form is set up.
    void BindControls(const RowControls &controls);
    // Places the shared controls once the row has moved its column titles.
    void PlaceControls(int setupX, int linkX, int captionX, const QWidget *gainTitle);
    // While the tuning is locked: shows the lock message (translated in the
    // row's own context) and returns true.
    bool RefusedWhileLocked(const QString &message, const char *where);

    void paintEvent(QPaintEvent *event) override;

private slots:
    void On_SubmitReg();

private:
    const int m_linkKind;
    const int m_ruleStartX;
    RowControls m_controls;
    QPointer<SetLinkDlg> m_linkDlg; // top level, no parent; null when none is open
};
