/*
 * Builds the Self Test window, a fixed-size window showing the running version and a button that
 * brings up the update window. The constructor calls Layout for the title, frame and size, then
 * CreateControls, then shows the window. The labels and button are created in CreateControls0 and
 * found again by object name. The version label's design text is replaced by the application's
 * long version before the window appears. One window is held by gInstance, and WA_DeleteOnClose
 * deletes it on close.
 */
#include "info/selftest.h"

#include "app/app.h"
#include "info/updatewindow.h"
#include "platform/defaultbutton.h"
#include "platform/implicitinstance.h"

#include <QLabel>
#include <QPushButton>

namespace
{
ImplicitInstance<class selfTest> gInstance;

// A default-constructed QFont is the application's default font, so every control here uses that
// font in bold.
QFont boldSystemFont()
{
    QFont font;
    font.setBold(true);
    return font;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &text,
                  Qt::Alignment align)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    // Plain text format means the version text is shown as it stands, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(boldSystemFont());
    label->setAlignment(align | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    label->setPalette(palette);
    return label;
}
} // namespace

selfTest::selfTest()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("selfTest"));
    Layout();
    CreateControls();
    show();
}

void selfTest::Layout()
{
    setWindowTitle(QStringLiteral("Self Test"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(212, 91);
}

void selfTest::CreateControls()
{
    CreateControls0();
}

void selfTest::CreateControls0()
{
    makeLabel(this, "Label1", QRect(48, 9, 61, 20), QStringLiteral("Version:"), Qt::AlignLeft);
    QLabel *version =
        makeLabel(this, "Label2", QRect(121, 9, 44, 20), QStringLiteral("1.0.0"), Qt::AlignRight);

    auto *button = new QPushButton(QStringLiteral("Check for Updates"), this);
    button->setObjectName(QStringLiteral("PushButton1"));
    button->setGeometry(28, 50, 157, 21);
    button->setFont(boldSystemFont());
    // With auto-default off, the button does not take the default role just by gaining focus. Its
    // default state comes only from the SetDefaultButton call.
    button->setAutoDefault(false);
    SetDefaultButton(button, true);
    connect(button, &QPushButton::clicked, this, [this, button] { PushButton1_Action(button); });

    // This runs after both labels exist and before the constructor calls show, so the design text
    // "1.0.0" is never seen.
    Label2_Open(version);
}

QLabel *selfTest::Label1() const
{
    return findChild<QLabel *>(QStringLiteral("Label1"));
}

QLabel *selfTest::Label2() const
{
    return findChild<QLabel *>(QStringLiteral("Label2"));
}

QPushButton *selfTest::PushButton1() const
{
    return findChild<QPushButton *>(QStringLiteral("PushButton1"));
}

void selfTest::Label2_Open(QLabel *label)
{
    label->setText(::App()->LongVersion);
}

void selfTest::PushButton1_Action(QPushButton * /*button*/)
{
    // The update window is shown, raised and activated each time, so a second press brings an
    // already open window back to the front.
    QWidget *update = updateWindow();
    update->show();
    update->raise();
    update->activateWindow();
}

void selfTest::setVisible(bool visible)
{
    // Visibility is read before the base call changes it. Only a repeated show raises and
    // activates the window.
    const bool wasVisible = isVisible();
    QWidget::setVisible(visible);
    if (visible && wasVisible) {
        raise();
        activateWindow();
    }
}

// The function has the class's name and hides it, so the return type must be written as "class
// selfTest".
class selfTest *selfTest()
{
    return gInstance.Get();
}

class selfTest *selfTestIfOpen()
{
    return gInstance.IfOpen();
}
