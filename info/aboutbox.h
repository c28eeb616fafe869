#pragma once
// The About box: the product's name, the running version, the credits, and two links, a
// mail to the author and the maker's home page. One About box at most is open.

#include <QWidget>

class QLabel;
class QPushButton;

class AboutBox final : public QWidget
{
    Q_OBJECT
public:
    AboutBox();

    // Applies the window's design.
    void Layout();
    // Builds the six controls, in tab order.
    void CreateControls();
    void CreateControls0();

    QPushButton *PushButton1() const;
    QPushButton *PushButton2() const;
    QLabel *StaticText2() const;
    QLabel *StaticText1() const;
    QLabel *StaticText3() const;
    QLabel *StaticText4() const;

    // "Email Author": opens a mail to the author.
    void PushButton1_Action(QPushButton *button);
    // "Visit Web Site": opens the maker's home page.
    void PushButton2_Action(QPushButton *button);
    // Shows the application's long version.
    void StaticText4_Open(QLabel *label);

    // A second request for the open window brings it to the front.
    void setVisible(bool visible) override;
};

// The open window, or a new one when none is open.
class AboutBox *AboutBox();
// The open About box, or nullptr; never makes one.
class AboutBox *AboutBoxIfOpen();

// The links the two buttons open.
QString AuthorMailLink();
QString HomePageLink();
