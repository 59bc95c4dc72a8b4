// The EQ dialog of one channel: response graph, one band row per band, reset,
// bypass of all bands and the PEQ / GEQ mode. InputEQDlg and OutputEQDlg give
// it their forms, rows and texts; the behaviour is written once here. Every
// edit goes straight into CurGroup (and into EQ-linked channels); the change
// tracker sends it.
#pragma once

#include "widgets/ModelView.h"

#include <QDialog>
#include <QRect>
#include <QVector>

class CCFStatic;
class EQBandRow;
class FramelessFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QPushButton;
class QRadioButton;
class myPushButton;

class EQDlgBase : public QDialog, public ModelView
{
    Q_OBJECT
public:
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;
    ~EQDlgBase() override;
    void SetRoute(int mRoute);
    void UpdateCtrls();
    // The channel changed by another path: shows the model again and keeps
    // the selected band and the highlighted row. Writes nothing.
    void FollowModel();
    void Retranslate();

    int Channel() const { return channel; }
    int Kind() const { return kind; }
    bool GEQ() const { return geq; }
    bool ByPassAllEnabled() const { return bypassAllEnabled; }
    CCFStatic *Graph() const { return w.graph; }
    EQBandRow *Row(int band) const { return rows.value(band); }
    myPushButton *ByPassAllButton() const { return w.bypassAll; }
    FramelessFrame *Frame() const { return frame; }

signals:
    void UpdataEQButton(int channel);
    void closeDlg(int channel);

public slots:
    void SLOT_CheckEQByPass();

private slots:
    void on_QB_Close_clicked();
    void SLOT_UpdateEQData(int mEQ_Num);
    void SLOT_EQ_Changed(int mEQNum);
    void SLOT_ClearLastEQCtlBGCol();
    void on_QRB_GEQ_clicked() { SwitchMode(true); }
    void on_QRB_PEQ_clicked() { SwitchMode(false); }
    void on_QButton_ResetEQ_clicked();
    void on_QButton_AllBYPASS_clicked();
    void on_QB_Mini_clicked();
    void on_QBtn_Max_Window_clicked();

protected:
    // The widgets of the derived form.
    struct Widgets
    {
        QLabel *title = nullptr;
        QLabel *channelName = nullptr;
        QPushButton *mini = nullptr;
        myPushButton *max = nullptr;
        QPushButton *close = nullptr;
        CCFStatic *graph = nullptr;
        QWidget *rowsBox = nullptr;
        QHBoxLayout *rowsLayout = nullptr;
        myPushButton *reset = nullptr;
        myPushButton *bypassAll = nullptr;
        QRadioButton *geq = nullptr;
        QRadioButton *peq = nullptr;
        // The column titles (number, frequency, Q, gain, bypass) and their column.
        QVBoxLayout *titlesLayout = nullptr;
        QList<QLabel *> titles;
    };

    EQDlgBase(int kind, QWidget *parent);
    // Called by the derived constructor once its form is built.
    void Init(const Widgets &widgets);
    virtual EQBandRow *NewRow(QWidget *parent) = 0;
    virtual void RetranslateForm() = 0;
    QString Text(int id) const;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Both refreshes; afresh also clears the row highlight and the graph selection.
    void LoadFromModel(bool afresh);
    void SwitchMode(bool toGEQ);
    bool ApplyMode(bool toGEQ);
    void SetButtonTexts();
    void SetTitle();
    QList<int> Linked() const;
    void UpdateFlatFlag();
    void LevelTitles();
    QList<QWidget *> TitledControls() const;

    const int kind;
    const int bandCount;
    Widgets w;
    QVector<EQBandRow *> rows;
    FramelessFrame *frame = nullptr;
    int lastGraphRow = 0;
    int channel = 0;
    bool geq = false;
    bool bypassAllEnabled = false;
    bool levelPending = false;
    QRect graphRect;
};
