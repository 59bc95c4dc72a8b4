// What the input and output strips of the main window share: the gain, mute,
// phase and link controls and their edits, the thumbnails, the right-click
// relay and the running light. The kind (CHKindIn or CHKindOut) picks the
// channel records and the dot list; the strips add what only they have.
#pragma once

#include "widgets/ModelView.h"

#include <QList>
#include <QPoint>
#include <QWidget>

class CHGainSpin;
class myPushButton;
class CustomButton;
class CH_Map_Button;
class EQButton;

class StripBase : public QWidget, public ModelView
{
    Q_OBJECT
public:
    int Route() const { return m_route; }
    // Every control from the model again.
    virtual void UpdateAllCtrls() = 0;
    // Whether the role button may be used: from the layout and the links
    // (RoleChoosable) and, for an input, whether the strip is shown.
    virtual void UpdateTypeLock() = 0;
    void UpdateGainMutePhase();
    void UpdatePhaseFont();
    void SetMarqueeStep(int step);
    int MarqueeStep() const { return m_marqueeStep; }
    // The dots the next paint draws lit (for the running light's callers and tests).
    QList<int> LitDots() const;

    // The controls, for the main window's key handling and the tests.
    CHGainSpin *Knob() const { return m_controls.knob; }
    myPushButton *MuteButton() const { return m_controls.mute; }
    myPushButton *PhaseButton() const { return m_controls.phase; }
    CustomButton *LinkButton() const { return m_controls.link; }
    CH_Map_Button *RoleButton() const { return m_controls.role; }
    EQButton *EQThumb() const { return m_controls.eq; }
    EQButton *XoverThumb() const { return m_controls.xover; }

    // The channel's record, the roles, the links, the lock and the language.
    ModelChangeSet ShownRecords() const override;
    void FollowModelChanges(const ModelChangeSet &changed) override;

    bool firstStripFlg = false; // topmost visible strip: no top edge dot
    bool lastStripFlg = false;  // lowest visible strip: no bottom edge dot

signals:
    void Update_Controls(int ch);
    void CHPormpt_Clicked(int ch);
    void enteredPhase(int ch);
    void leavedPhase();
    void rightButtonClicked(int ch, QPoint globalPos);
    void showSetLink();

public slots:
    void UpdataEQButton();

protected:
    // The form's controls both strips have; they stay owned by the form.
    struct Controls
    {
        CHGainSpin *knob = nullptr;
        myPushButton *mute = nullptr;
        myPushButton *phase = nullptr;
        CustomButton *link = nullptr;
        CH_Map_Button *role = nullptr;
        EQButton *eq = nullptr;
        EQButton *xover = nullptr;
    };

    StripBase(int kind, QWidget *parent);
    // After setupUi: the shared looks and connections.
    void BindControls(const Controls &controls);
    // Loads the thumbnails' engines and the link button for route.
    void BindRoute(int route);
    bool HasRole() const;
    // Places the strip's controls for its geometry now, shown or not: the
    // column positions are read only after this.
    void RunLayout();
    // The shared controls follow whether the channel has a role.
    void SetControlsEnabled(bool on);
    // The column a control stands in, for the title rows above the strips.
    static int CentreX(const QWidget *w) { return (w->x() + w->x() + w->width() - 1) / 2; }

    // Whether a running-light step may light this strip.
    virtual bool LightAllowed() const;
    // Where the two edge dots stand that join the strips above and below.
    virtual QPoint TopEdgeDot() const = 0;
    virtual QPoint BottomEdgeDot() const = 0;
    // Run after a mute edit and after a link click, once the strip is updated.
    virtual void MuteEdited() {}
    virtual void LinkClicked() {}
    void paintEvent(QPaintEvent *event) override;

    const QList<QPoint> &Dots() const;
    int Split() const;

    const int m_kind;
    int m_route = 0;
    int m_marqueeStep = -1;
    Controls m_controls;

protected slots:
    void CHGain_Changed();
    void On_CHGain_Clicked();
    void on_QB_Mute_clicked();
    void on_QB_Phase_clicked();
    void MouseEenterd_Phase();
    void MouseLeaved_Phase();
    void on_QB_Link_mouseClicked();
    void on_QB_Link_doubleClicked();
    void On_RightButton_Clicked(QPoint globalPos);
};
