/*
 * Builds the About window in code as a fixed-size window with two buttons and four labels. The
 * constructor calls Layout for the title, frame and size, then CreateControls, then shows the
 * window. The children are created in CreateControls0 and later found again by object name through
 * the accessor methods. The version label starts with a design text and is then set to the
 * application's long version. The two buttons open the mail and home page links through ShowURL. A
 * single window is held by gInstance, and WA_DeleteOnClose deletes it when it closes.
 */
#include "info/aboutbox.h"

#include "app/app.h"
#include "platform/implicitinstance.h"
#include "platform/urls.h"
#include "quorvel_build.h"

#include <QLabel>
#include <QPushButton>

namespace
{
ImplicitInstance<class AboutBox> gInstance;

// Roles rather than people: the program is made and tried out by its team.
const char *const kCredits = "Developed by\nThe QV team\n\nSr. Beta Tester\nThe QV testers";

QFont designFont(const QString &family, int size, bool bold)
{
    // An empty family keeps the application's default font. makeButton passes an empty family and
    // size 0, so its buttons differ from the default only by being bold.
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    // Sizes are given in the window's own units, like its geometry.
    if (size > 0)
        font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &text,
                  const QFont &font, Qt::Alignment align, bool multiline)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    // Every text here is shown as it stands, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    // The caller's horizontal alignment is kept. Multi-line labels are pinned to the top and wrap,
    // while single-line labels are centred vertically.
    label->setAlignment(align | (multiline ? Qt::AlignTop : Qt::AlignVCenter));
    label->setWordWrap(multiline);
    // The text colour is set to black on the label's own palette, so the system theme's text
    // colour does not apply to these labels.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    label->setPalette(palette);
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QRect &geometry,
                        const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFont(designFont(QString(), 0, true));
    // Neither the default nor the cancel button: Return and Escape press neither.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}
} // namespace

QString AuthorMailLink()
{
    return QStringLiteral("mailto:") + QLatin1String(QuorvelBuild::AuthorMail);
}

QString HomePageLink()
{
    return QLatin1String(QuorvelBuild::HomePage);
}

AboutBox::AboutBox()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("AboutBox"));
    Layout();
    CreateControls();
    show();
}

void AboutBox::Layout()
{
    setWindowTitle(QStringLiteral("About..."));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(264, 258);
}

void AboutBox::CreateControls()
{
    CreateControls0();
}

void AboutBox::CreateControls0()
{
    auto *mail =
        makeButton(this, "PushButton1", QRect(72, 180, 120, 21), QStringLiteral("Email Author"));
    // The window is the connection's context, so the connection ends when the window is deleted.
    // The button pointer passed to the action is the one just created.
    connect(mail, &QPushButton::clicked, this, [this, mail] { PushButton1_Action(mail); });
    auto *web =
        makeButton(this, "PushButton2", QRect(72, 217, 120, 21), QStringLiteral("Visit Web Site"));
    connect(web, &QPushButton::clicked, this, [this, web] { PushButton2_Action(web); });

    // The line feeds in kCredits start new lines, and word wrap breaks any line wider than the
    // label's 104 points.
    makeLabel(this, "StaticText2", QRect(80, 86, 104, 87), QLatin1String(kCredits),
              designFont(QString(), 0, false), Qt::AlignHCenter, true);
    makeLabel(this, "StaticText1", QRect(20, 20, 224, 45), QStringLiteral("Quorvel"),
              designFont(QStringLiteral("Arial"), 30, true), Qt::AlignHCenter, false);
    makeLabel(this, "StaticText3", QRect(87, 60, 56, 20), QStringLiteral("Version:"),
              designFont(QStringLiteral("Arial"), 12, true), Qt::AlignLeft, false);
    // "1.0.0" is only the design text; StaticText4_Open replaces it a few lines below, before the
    // window is shown.
    QLabel *version =
        makeLabel(this, "StaticText4", QRect(146, 60, 31, 20), QStringLiteral("1.0.0"),
                  designFont(QStringLiteral("Arial"), 12, true), Qt::AlignRight, false);
    StaticText4_Open(version);
}

// Each accessor looks up a child by the object name set in CreateControls0, so the two names must
// match. If no child has the name, it returns nullptr.
QPushButton *AboutBox::PushButton1() const
{
    return findChild<QPushButton *>(QStringLiteral("PushButton1"));
}

QPushButton *AboutBox::PushButton2() const
{
    return findChild<QPushButton *>(QStringLiteral("PushButton2"));
}

QLabel *AboutBox::StaticText2() const
{
    return findChild<QLabel *>(QStringLiteral("StaticText2"));
}

QLabel *AboutBox::StaticText1() const
{
    return findChild<QLabel *>(QStringLiteral("StaticText1"));
}

QLabel *AboutBox::StaticText3() const
{
    return findChild<QLabel *>(QStringLiteral("StaticText3"));
}

QLabel *AboutBox::StaticText4() const
{
    return findChild<QLabel *>(QStringLiteral("StaticText4"));
}

void AboutBox::PushButton1_Action(QPushButton * /*button*/)
{
    ShowURL(AuthorMailLink());
}

void AboutBox::PushButton2_Action(QPushButton * /*button*/)
{
    ShowURL(HomePageLink());
}

void AboutBox::StaticText4_Open(QLabel *label)
{
    label->setText(::App()->LongVersion);
}

void AboutBox::setVisible(bool visible)
{
    // Visibility is read before the base call, which would make it true. That way only a show
    // request for a window already on screen raises and activates it.
    const bool wasVisible = isVisible();
    QWidget::setVisible(visible);
    if (visible && wasVisible) {
        raise();
        activateWindow();
    }
}

// The function has the same name as the class and so hides it. The elaborated "class AboutBox" is
// needed to name the type.
class AboutBox *AboutBox()
{
    return gInstance.Get();
}

class AboutBox *AboutBoxIfOpen()
{
    return gInstance.IfOpen();
}
