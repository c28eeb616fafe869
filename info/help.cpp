#include "info/help.h"

#include "app/menubars.h"
#include "platform/dialogs.h"
#include "platform/implicitinstance.h"
#include "platform/text.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace
{
ImplicitInstance<class Help> gInstance;

const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kRed = qRgb(255, 0, 0);
} // namespace

QString HelpText()
{
    // The resource keeps one line per text line, ended by line feeds, so that it reads and
    // diffs as ordinary text; the text area's lines are separated by carriage returns.
    static const QString text = [] {
        QFile file(QStringLiteral(":/help/helptext.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        QString content = QString::fromUtf8(file.readAll());
        content.remove(u'\r');
        if (content.endsWith(u'\n'))
            content.chop(1);
        content.replace(u'\n', u'\r');
        return content;
    }();
    return text;
}

QList<HelpStyleRun> HelpStyleRuns()
{
    // The closing line runs red from its first character to the end of the text.
    const QString text = HelpText();
    const int lastLine = int(text.lastIndexOf(u'\r')) + 1;
    return {
        {0, 53, kBlue},                                // the title line
        {23, 20, kRed},                                // "also known as Housie"
        {406, 13, kBlue},                              // "Display Size:"
        {540, 17, kBlue},                              // "Winning Patterns:"
        {712, 19, kBlue},                              // "Font Color Schemes:"
        {882, 10, kBlue},                              // "Game Play:"
        {1349, 6, kBlue},                              // "Sound:"
        {1435, 6, kBlue},                              // "Voice:"
        {1540, 10, kBlue},                             // "QV Strips:"
        {2202, 139, kRed},                             // the caution about the number of copies
        {2360, 5, kBlue},                              // "Help:"
        {2459, 17, kBlue},                             // "Game Preferences:"
        {2632, 12, kBlue},                             // "Icon Credit:"
        {lastLine, int(text.size()) - lastLine, kRed}, // the closing line
    };
}

Help::Help()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Help"));
    Layout();
    CreateControls();
    TextArea1_Open(TextArea1());
    show();
}

void Help::Layout()
{
    menuBar_ = MenuBar2();
    menuBar_->InstallOn(this);

    setWindowTitle(QStringLiteral("Quorvel Help"));
    // A document window with a close button only; its size is fixed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setFixedSize(546, 491);
    setCentralWidget(content);
}

void Help::CreateControls()
{
    CreateControls0();
    // The window cannot be resized: fix it at its content plus the bar, where the bar is
    // part of the window.
    adjustSize();
    setFixedSize(size());
}

void Help::CreateControls0()
{
    QWidget *content = centralWidget();

    auto *area = new QTextEdit(content);
    area->setObjectName(QStringLiteral("TextArea1"));
    area->setGeometry(20, 20, 506, 451);
    // The help text is the program's own; what the user pastes in stays plain text.
    area->setAcceptRichText(false);
    area->setReadOnly(false);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setLineWrapMode(QTextEdit::WidgetWidth);
    area->setFrameShape(QFrame::StyledPanel);
    area->setTabChangesFocus(true);
    area->setAlignment(Qt::AlignLeft);
    area->setFont(QApplication::font());
    QPalette palette = area->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 0));
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    area->setPalette(palette);
    area->setFocusPolicy(Qt::StrongFocus);

    // The design text, in the area's plain style: black, not bold. It is put in without
    // undo, so Undo cannot take the help text away.
    QTextDocument *doc = area->document();
    doc->setUndoRedoEnabled(false);
    QTextCharFormat plain;
    plain.setForeground(QColor(0, 0, 0));
    plain.setFontWeight(QFont::Normal);
    QTextCursor cursor(doc);
    cursor.insertText(HelpText(), plain);

    auto *button = new QPushButton(content);
    button->setObjectName(QStringLiteral("PushButton1"));
    // Right of the window's edge: never on screen. It takes no keyboard focus either, so
    // Tab cannot move the focus to a control the user cannot see.
    button->setGeometry(561, 470, 13, 11);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, button] { PushButton1_Action(button); });
}

QTextEdit *Help::TextArea1() const
{
    return findChild<QTextEdit *>(QStringLiteral("TextArea1"));
}

QPushButton *Help::PushButton1() const
{
    return findChild<QPushButton *>(QStringLiteral("PushButton1"));
}

void Help::TextArea1_Open(QTextEdit *area)
{
    QTextDocument *doc = area->document();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    for (const HelpStyleRun &run : HelpStyleRuns()) {
        cursor.setPosition(run.start);
        cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
        QTextCharFormat style;
        style.setForeground(QColor(run.colour));
        style.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(style);
    }
    cursor.setPosition(0);
    area->setTextCursor(cursor);
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
}

void Help::PushButton1_Action(QPushButton * /*button*/)
{
    const QTextCursor cursor = TextArea1()->textCursor();
    const int start = cursor.selectionStart();
    const int length = cursor.selectionEnd() - cursor.selectionStart();
    dialogs().Message(this, QStringLiteral("Start: ") + Str(start) + QStringLiteral(" Length: ") +
                                Str(length));
}

QAction *Help::menuItem(const char *name) const
{
    return menuBar_->Lookup(QLatin1String(name));
}

QAction *Help::EditMenu() const
{
    return menuItem("EditMenu");
}
QAction *Help::EditSelectAll() const
{
    return menuItem("EditSelectAll");
}
QAction *Help::UntitledMenu0() const
{
    return menuItem("UntitledMenu0");
}
QAction *Help::EditClear() const
{
    return menuItem("EditClear");
}
QAction *Help::EditPaste() const
{
    return menuItem("EditPaste");
}
QAction *Help::EditCopy() const
{
    return menuItem("EditCopy");
}
QAction *Help::EditCut() const
{
    return menuItem("EditCut");
}
QAction *Help::UntitledMenu1() const
{
    return menuItem("UntitledMenu1");
}
QAction *Help::EditUndo() const
{
    return menuItem("EditUndo");
}
QAction *Help::FileMenu() const
{
    return menuItem("FileMenu");
}
QAction *Help::FilePrintHelpA4() const
{
    return menuItem("FilePrintHelpA4");
}
QAction *Help::FilePrintHelpUSLetter() const
{
    return menuItem("FilePrintHelpUSLetter");
}

void Help::setVisible(bool visible)
{
    const bool wasVisible = isVisible();
    QMainWindow::setVisible(visible);
    if (visible && wasVisible) {
        raise();
        activateWindow();
    }
}

class Help *Help()
{
    return gInstance.Get();
}

class Help *HelpIfOpen()
{
    return gInstance.IfOpen();
}
