// The titles that the window manager is given for the program's windows and boxes, read
// back from the X server: runs under the X11 platform on an X server of its own.

#include "app/app.h"
#include "app/startup.h"
#include "board/window1.h"
#include "common/appfixture.h"
#include "info/aboutbox.h"
#include "info/help.h"
#include "info/selftest.h"
#include "info/updatewindow.h"
#include "platform/http.h"
#include "platform/printing.h"

#include <QDialog>
#include <QTcpServer>
#include <QWindow>
#include <QtTest>

#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>

namespace
{
xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// A text property of the window's native window, as the X server holds it; nothing when the
// window has no such property.
std::optional<QString> property(const QWidget *window, const char *name)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection(), 0, xcb_window_t(window->winId()), atom(name),
                         XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection(), cookie, nullptr);
    std::optional<QString> value;
    if (reply && reply->type != XCB_ATOM_NONE) {
        value = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                  xcb_get_property_value_length(reply));
    }
    std::free(reply);
    return value;
}

// The title the window manager shows: _NET_WM_NAME, or WM_NAME where that is missing.
QString shownTitle(const QWidget *window)
{
    if (const std::optional<QString> title = property(window, "_NET_WM_NAME"))
        return *title;
    return property(window, "WM_NAME").value_or(QStringLiteral("(no title property)"));
}

// Records the title that the window manager is given for every dialog that opens while it
// lives, and dismisses the dialog.
class DialogTitles final : public QObject
{
public:
    DialogTitles() { qApp->installEventFilter(this); }
    QStringList titles;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && event->type() == QEvent::Show && dialog->isWindow()) {
            QPointer<QDialog> open = dialog;
            // Once the show has run its course, with the native window mapped.
            QMetaObject::invokeMethod(
                this,
                [this, open] {
                    if (!open)
                        return;
                    titles << shownTitle(open);
                    open->reject();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

class TestWindowTitles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windows_data();
    void windows();
    void upgradeOffer();
    void printDialog();

private:
    // Takes the update check's connection and never answers.
    QTcpServer silentServer_;
    std::unique_ptr<FixedHttpTarget> target_;
};

void TestWindowTitles::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(connection());
    SetUpApplication();
    StartTestApp();
    QVERIFY(silentServer_.listen(QHostAddress::LocalHost));
    target_ =
        std::make_unique<FixedHttpTarget>(QStringLiteral("127.0.0.1"), silentServer_.serverPort());
    Seam<HttpTarget>::set(target_.get());
}

void TestWindowTitles::windows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    // The caller window has no title: not even the application's name.
    QTest::newRow("caller window") << "Window1"
                                   << "";
    QTest::newRow("help") << "Help"
                          << "Quorvel Help";
    QTest::newRow("About box") << "AboutBox"
                               << "About...";
    QTest::newRow("version window") << "selfTest"
                                    << "Self Test";
    QTest::newRow("update window") << "updateWindow"
                                   << "Update";
}

void TestWindowTitles::windows()
{
    QFETCH(QString, window);
    QFETCH(QString, title);
    QWidget *shown = nullptr;
    if (window == "Window1")
        shown = Window1();
    else if (window == "Help")
        shown = Help();
    else if (window == "AboutBox")
        shown = AboutBox();
    else if (window == "selfTest")
        shown = selfTest();
    else if (window == "updateWindow")
        shown = updateWindow();
    QVERIFY(shown);
    shown->show();
    QTRY_VERIFY_WITH_TIMEOUT(shown->windowHandle() && shown->windowHandle()->isExposed(), 60000);

    QCOMPARE(shown->windowHandle()->title(), title);
    QCOMPARE(shownTitle(shown), title);
    // The same after the window is hidden and shown again.
    shown->hide();
    shown->show();
    QTRY_VERIFY_WITH_TIMEOUT(shown->windowHandle()->isExposed(), 60000);
    QCOMPARE(shownTitle(shown), title);
}

void TestWindowTitles::upgradeOffer()
{
    DialogTitles dialogs;
    updateWindow()->askUpgrade(QStringLiteral("2.1.0"), QStringLiteral("Faster"), QString(), true);
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("New version available!")});
}

void TestWindowTitles::printDialog()
{
    DialogTitles dialogs;
    PrinterSetup setup;
    QVERIFY(!printing().OpenPrinterDialog(setup, nullptr));
    // The platform's own dialog, under its own title alone.
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Print")});
}

QTEST_MAIN(TestWindowTitles)
#include "tst_windowtitles.moc"
