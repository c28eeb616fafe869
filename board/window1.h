#pragma once
// The caller window: the flash board of 90 numbers, the game buttons, the calling speed, the
// pattern picture and the three timers. Closing it saves the settings and ends the program.
//
// The game keeps no state in the window object: it lives in Module1 and in the controls'
// captions, texts and flags, which every member reads through the accessors below.

#include <QMainWindow>
#include <QMargins>
#include <QRect>

#include <array>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class Rectangle;
class RubberViews;

class Window1 final : public QMainWindow
{
    Q_OBJECT
public:
    Window1();

    // Controls.
    QLabel *NoBalls() const { return noBalls_; }
    QPushButton *StartGame() const { return startGame_; }
    QPushButton *PauseContinue() const { return pauseContinue_; }
    QPushButton *ClearGame() const { return clearGame_; }
    QTimer *Timer1() const { return timer1_; }
    QSlider *Slider1() const { return slider1_; }
    QLabel *StaticText8() const { return staticText8_; }
    QLabel *StaticText9() const { return staticText9_; }
    QLabel *StaticText10() const { return staticText10_; }
    QLabel *Speed() const { return speed_; }
    QLabel *ThisCall() const { return thisCall_; }
    QComboBox *Dummy() const { return dummy_; }
    QTimer *BloomTimer() const { return bloomTimer_; }
    QLabel *StaticText13() const { return staticText13_; }
    class RubberViews *RubberViews1() const { return rubberViews1_; }
    // The board place of the number index + 1; index 0..89, anything else gives nullptr.
    QLabel *Digit(int index) const;
    QLabel *StaticText2() const { return staticText2_; }
    QComboBox *PopupMenu1() const { return popupMenu1_; }
    QLabel *StaticText131() const { return staticText131_; }
    class Rectangle *Row1() const { return row1_; }
    class Rectangle *Row2() const { return row2_; }
    class Rectangle *Row3() const { return row3_; }
    QTimer *PatternTimer() const { return patternTimer_; }

    // The area the controls are placed in, 800 x 552 at design size (the window without its
    // menu bar).
    QWidget *Content() const { return content_; }

    // Control events.
    void StartGame_Action();
    void PauseContinue_Action();
    void ClearGame_Action();
    void Timer1_Action();
    void Slider1_ValueChanged();
    void BloomTimer_Action();
    void PopupMenu1_Change();
    void PatternTimer_Action();

    // The items of the window's menu bar (MenuBar1), found by name on every call.
    QAction *HelpMenu() const;
    QAction *QuorvelHelpAbout() const;
    QAction *Helpshow() const;
    QAction *CheckforUpdateMenu() const;
    QAction *CheckforUpdateCheckNow() const;
    QAction *SoundMenu() const;
    QAction *SoundOff() const;
    QAction *SoundOn() const;
    QAction *FontColorMenu() const;
    QAction *FontColorBlack() const;
    QAction *FontColorPurple() const;
    QAction *FontColorOrange() const;
    QAction *FontColorRed() const;
    QAction *FontColorGreen() const;
    QAction *FontColorBlue() const;
    QAction *PrintBatchSizeMenu() const;
    QAction *PrintBatchSizeBingoSheets5() const;
    QAction *PrintBatchSizeBingoSheets4() const;
    QAction *PrintBatchSizeBingoSheets3() const;
    QAction *PrintBatchSizeBingoSheets2() const;
    QAction *PrintBatchSizeBingoSheets1() const;
    QAction *PrintBatchSizeBingoSheets() const;
    QAction *EditMenu() const;
    QAction *EditSelectAll() const;
    QAction *UntitledMenu0() const;
    QAction *EditClear() const;
    QAction *EditPaste() const;
    QAction *EditCopy() const;
    QAction *EditCut() const;
    QAction *UntitledMenu1() const;
    QAction *EditUndo() const;
    QAction *FileMenu() const;
    QAction *FileQuit() const;
    QAction *FilePrint() const;
    QAction *FilePrintHelpA4() const;
    QAction *FilePrintHelpUSLetter() const;

    // The window's own events: shown for the first time, closed, resized.
    void Event_Open();
    void Event_Close();
    void Event_Resized();
    // Closes the window as Quit does, for a program told to end with no one perhaps at the
    // screen: a failed save is told on stderr only, and a close already waiting on the
    // operator ends the program at once.
    void CloseUnattended();

    // Sets up a new game: board to bullets, a new draw order, counters, buttons, colours.
    void Initialize();
    // Who is told when a save fails: stderr always, and the operator in a message box too,
    // unless no one may be there to read it.
    enum class SaveFailures { Shown, OnStderrOnly };
    // Writes the settings file from the current values; the previous file stays whole when
    // the write fails, and the failure is told as asked.
    void savePlist(SaveFailures failures = SaveFailures::Shown);
    // Reads the settings file (creating it with the defaults when missing) into Module1, the
    // slider and the check marks of the menu groups.
    void getPlist();
    // Calls the next number.
    void GetNumber();
    // Recolours the displays from FontColor.
    void UpdateFont();
    // Puts a bullet in every place of the board.
    void FillBoard();

    // Puts the whole window, frame included, with its top-left corner on the area's, its size
    // unchanged as far as the area holds it: a window that the user maximized, or that is
    // otherwise larger than the area, is made smaller so that its frame ends inside.
    void MoveBoundsInto(const QRect &area);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateControls();
    void CreateControls0();
    void CreateControls1();
    void CreateControls2();
    void CreateControls3();
    void makeDigit(int index);
    QAction *menuItem(const char *name) const;
    // The frame the window wears when it is not maximized (a window manager may frame a
    // maximized window more thinly): read afresh unless the window is maximized now.
    QMargins normalFrame();
    // Sets the window's geometry, frame not included, in one change; a maximized window is
    // restored first.
    void setClientGeometry(const QRect &client);

    QWidget *content_ = nullptr;
    QLabel *noBalls_ = nullptr;
    QPushButton *startGame_ = nullptr;
    QPushButton *pauseContinue_ = nullptr;
    QPushButton *clearGame_ = nullptr;
    QTimer *timer1_ = nullptr;
    QSlider *slider1_ = nullptr;
    QLabel *staticText8_ = nullptr;
    QLabel *staticText9_ = nullptr;
    QLabel *staticText10_ = nullptr;
    QLabel *speed_ = nullptr;
    QLabel *thisCall_ = nullptr;
    QComboBox *dummy_ = nullptr;
    QTimer *bloomTimer_ = nullptr;
    QLabel *staticText13_ = nullptr;
    class RubberViews *rubberViews1_ = nullptr;
    std::array<QLabel *, 90> digits_{};
    QLabel *staticText2_ = nullptr;
    QComboBox *popupMenu1_ = nullptr;
    QLabel *staticText131_ = nullptr;
    class Rectangle *row1_ = nullptr;
    class Rectangle *row2_ = nullptr;
    class Rectangle *row3_ = nullptr;
    QTimer *patternTimer_ = nullptr;
    QMargins normalFrame_;
    bool opened_ = false;
    bool closing_ = false;
    bool unattended_ = false;
};

// The client area (everything inside the frame) that, with a frame of these margins, covers
// the available area exactly: the frame's top edge on the area's top edge, frame and client
// filling it to its bottom and to both sides.
QRect ScreenFitGeometry(const QRect &available, const QMargins &frame);

// The open caller window, or a new one when none is open.
class Window1 *Window1();
// The open caller window, or nullptr; never makes one.
class Window1 *Window1IfOpen();
