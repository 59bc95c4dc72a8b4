// The one frameless-window mechanism every dialog of the program uses: the
// window flags, moving by a title band, and for the large windows resizing at
// the edges and maximising by a double click, by the maximise button or by
// dragging the title to the top of the screen. It watches the window's own
// mouse events through an event filter, so a dialog only constructs it.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <functional>

class QWidget;
class QMouseEvent;
class myPushButton;

class FramelessFrame : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        int titleTop = 0;       // a left press with titleTop <= y <= titleBottom moves the window
        int titleBottom = 24;   //
        int titleSideInset = 0; // ... and titleSideInset <= x <= width - 1 - titleSideInset
        bool resizable = false; // edge zones resize; maximising is possible
        int doubleClickTop = 3; // with resizable: a double click in this band toggles maximised
        int doubleClickBottom = 49;
        const char *tipContext = "FramelessFrame"; // translation context of the maximise tips
    };

    // Edge zones, as the region member of the large dialogs counts them.
    enum Region
    {
        TopEdge = 0,
        BottomEdge = 1,
        LeftEdge = 2,
        RightEdge = 3,
        BottomRight = 6,
        NoEdge = 8
    };

    FramelessFrame(QWidget *window, const Options &options);

    // Frameless top-level window with system menu, minimise and maximise hints.
    static void SetWindowFlags(QWidget *window);
    // Puts a top-level window centred over anchor's window, within the
    // available area of the screen that window is on.
    static void PlaceOver(QWidget *window, const QWidget *anchor);

    // The button that shows the maximised state (selected while maximised) and
    // carries the tool tip "最大化" / "还原" once it has been used.
    void setMaxButton(myPushButton *button) { maxButton = button; }
    void toggleMaximised();
    bool isMaximised() const { return maximised; }
    bool isMoving() const { return moving; }
    bool isResizing() const { return resizing; }
    // The window manager moves the window (after startSystemMove) until the pointer comes back.
    bool isSystemMoving() const { return systemMoving; }
    Region region() const { return edgeRegion; }
    QRect normalGeometry() const { return normalGeom; }

    // Runs on the window's LanguageChange event, after the form's retranslation.
    std::function<void()> onLanguageChange;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool press(QMouseEvent *event);
    bool move(QMouseEvent *event);
    void release();
    void endSystemMove();
    void syncPosition(const QPoint &local, const QPoint &global);
    bool doubleClick(QMouseEvent *event);
    bool edgeTest(const QPoint &global);

    QWidget *win;
    Options opt;
    myPushButton *maxButton = nullptr;
    bool moving = false;
    bool resizing = false;
    bool systemMoving = false;
    bool maximised = false;
    Region edgeRegion = NoEdge;
    QRect normalGeom;
    QPoint pressPos;   // window position at the title press
    QPoint pressPoint; // global cursor position at the title press
    int restoreOffset = 0;
    int maximiseCount = 0;
};
