#pragma once
// The help window: the program's help text, styled, in an editable text area, with the help
// window's own menu bar (MenuBar2), whose File menu prints the same text. One help window
// at most is open; closing it forgets any edits.

#include <QMainWindow>

class MenuBar;
class QAction;
class QPushButton;
class QTextEdit;

class Help final : public QMainWindow
{
    Q_OBJECT
public:
    Help();

    // Installs MenuBar2 as the window's bar, then applies the window's design.
    void Layout();
    // Builds the window's controls.
    void CreateControls();
    void CreateControls0();

    QTextEdit *TextArea1() const;
    QPushButton *PushButton1() const;

    // Styles the headings and the passages to stress, then puts the insertion point at the
    // start with nothing selected.
    void TextArea1_Open(QTextEdit *area);
    // Shows the text area's selection as "Start: n Length: n".
    void PushButton1_Action(QPushButton *button);

    // The items of the window's own menu bar, by name.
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
    QAction *FilePrintHelpA4() const;
    QAction *FilePrintHelpUSLetter() const;

    // A second request for the open window brings it to the front.
    void setVisible(bool visible) override;

private:
    QAction *menuItem(const char *name) const;

    MenuBar *menuBar_ = nullptr;
};

// The open window, or a new one when none is open.
class Help *Help();
// The open help window, or nullptr; never makes one.
class Help *HelpIfOpen();

// The help text as the text area holds it at design: 37 lines separated by carriage
// returns (13), with no line feed and no carriage return at the end.
QString HelpText();

// One styled passage of the help text: characters start .. start + length - 1, each carriage
// return counting as one, in colour and bold.
struct HelpStyleRun {
    int start;
    int length;
    QRgb colour;
};
// The fourteen styled passages, in the order they are applied.
QList<HelpStyleRun> HelpStyleRuns();
