// The titles and icons that the window manager is given for the program's windows and boxes,
// read back from the X server: runs under the X11 platform on an X server of its own.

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
#include "platform/x11.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTcpServer>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <xcb/xcb.h>

namespace
{
// A text property of the window's native window, as the X server holds it; nothing when the
// window has no such property.
std::optional<QString> property(const QWidget *window, const char *name)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(X11Connection(), 0, xcb_window_t(window->winId()),
                         X11Atom(X11Connection(), name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(X11Connection(), cookie, nullptr);
    std::optional<QString> value;
    if (reply && reply->type != XCB_ATOM_NONE) {
        value = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                  xcb_get_property_value_length(reply));
    }
    std::free(reply);
    return value;
}

// The program's window of this name, made if it is not open.
QWidget *windowNamed(const QString &window)
{
    if (window == "Window1")
        return Window1();
    if (window == "Help")
        return Help();
    if (window == "AboutBox")
        return AboutBox();
    if (window == "selfTest")
        return selfTest();
    if (window == "updateWindow")
        return updateWindow();
    return nullptr;
}

// The title the window manager shows: _NET_WM_NAME, or WM_NAME where that is missing.
QString shownTitle(const QWidget *window)
{
    if (const std::optional<QString> title = property(window, "_NET_WM_NAME"))
        return *title;
    return property(window, "WM_NAME").value_or(QStringLiteral("(no title property)"));
}

// The pictures of the window's icon as the X server holds them (_NET_WM_ICON: for each size its
// width, its height and its non-premultiplied ARGB pixels, row by row), smallest first.
QList<QImage> shownIcon(const QWidget *window)
{
    // Room for far more than the drawn sizes.
    const uint32_t maxValues = 1 << 20;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(X11Connection(), 0, xcb_window_t(window->winId()),
                         X11Atom(X11Connection(), "_NET_WM_ICON"), XCB_ATOM_CARDINAL, 0, maxValues);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(X11Connection(), cookie, nullptr);
    QList<QImage> pictures;
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32) {
        const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply));
        const qsizetype count = xcb_get_property_value_length(reply) / 4;
        for (qsizetype at = 0; at + 2 <= count;) {
            const qsizetype width = values[at];
            const qsizetype height = values[at + 1];
            at += 2;
            if (width <= 0 || height <= 0 || width * height > count - at) {
                pictures << QImage(); // not a picture: fails the comparison that reads it
                break;
            }
            QImage picture(int(width), int(height), QImage::Format_ARGB32);
            for (int row = 0; row < height; ++row, at += width)
                std::memcpy(picture.scanLine(row), values + at, size_t(width) * 4);
            pictures << picture;
        }
    }
    std::free(reply);
    std::sort(pictures.begin(), pictures.end(),
              [](const QImage &a, const QImage &b) { return a.width() < b.width(); });
    return pictures;
}

// The sizes in which Quorvel's icon is drawn, as the build lists them.
const QList<int> drawnSizes = [] {
    QList<int> sizes;
    for (const QString &size : QStringLiteral(QUORVEL_ICON_SIZES).split(u','))
        sizes << size.toInt();
    return sizes;
}();

// The value of a key in the main group of the desktop entry that the build makes.
QString desktopEntryValue(const QString &key)
{
    QFile entry(QStringLiteral(QUORVEL_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("(no desktop entry at %1)").arg(entry.fileName());
    bool inMain = false;
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith(u'['))
            inMain = line == QLatin1String("[Desktop Entry]");
        else if (inMain && line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return QStringLiteral("(no %1 in the desktop entry)").arg(key);
}

// Quorvel's icon as drawn in this size, as the program carries it.
QImage drawnIcon(int size)
{
    return QImage(QStringLiteral(":/icons/%1x%1/quorvel.png").arg(size))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Whether these are the pictures of Quorvel's icon, one in each drawn size: the failure says
// where they are not.
void verifyDrawnIcon(const QList<QImage> &pictures)
{
    QList<QSize> sizes;
    for (const QImage &picture : pictures)
        sizes << picture.size();
    QList<QSize> drawn;
    for (int size : drawnSizes)
        drawn << QSize(size, size);
    QCOMPARE(sizes, drawn);
    for (const QImage &picture : pictures) {
        // Compared premultiplied, as Qt holds window icons: the round trip through the
        // non-premultiplied form of the property keeps those values.
        QVERIFY2(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                     drawnIcon(picture.width()),
                 qPrintable(QStringLiteral("the %1 pixel picture differs from the drawn one")
                                .arg(picture.width())));
    }
}

// Records the title and the icon that the window manager is given for every dialog that opens
// while it lives, and dismisses the dialog.
class ShownDialogs final : public QObject
{
public:
    ShownDialogs() { qApp->installEventFilter(this); }
    QStringList titles;
    QList<QList<QImage>> icons;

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
                    icons << shownIcon(open);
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
    void icons_data();
    void icons();
    void belongsToTheDesktopEntry();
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
    QVERIFY(X11Connection());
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
    QWidget *shown = windowNamed(window);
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

void TestWindowTitles::icons_data()
{
    windows_data();
}

// Every window carries Quorvel's icon in each drawn size on the X server, where the window
// manager takes it for the title bar, the task switcher and the dock.
void TestWindowTitles::icons()
{
    QFETCH(QString, window);
    QWidget *shown = windowNamed(window);
    QVERIFY(shown);
    shown->show();
    QTRY_VERIFY_WITH_TIMEOUT(shown->windowHandle() && shown->windowHandle()->isExposed(), 60000);

    verifyDrawnIcon(shownIcon(shown));
}

// The desktop knows the running windows as Quorvel's entry, to show its name and icon for them
// in the dock: on X11 by their class, which the entry names as StartupWMClass; on Wayland by
// their application id, which is the entry's file name without ".desktop".
void TestWindowTitles::belongsToTheDesktopEntry()
{
    QWidget *shown = Window1();
    shown->show();
    QTRY_VERIFY_WITH_TIMEOUT(shown->windowHandle() && shown->windowHandle()->isExposed(), 60000);

    // WM_CLASS holds the instance's name and then the class, each ended by a zero.
    const QStringList wmClass = ::property(shown, "WM_CLASS").value_or(QString()).split(u'\0');
    QCOMPARE(wmClass.size(), 3);
    QCOMPARE(wmClass[1], desktopEntryValue(QStringLiteral("StartupWMClass")));
    QCOMPARE(QGuiApplication::desktopFileName() + QLatin1String(".desktop"),
             QFileInfo(QStringLiteral(QUORVEL_DESKTOP_ENTRY)).fileName());
    QCOMPARE(desktopEntryValue(QStringLiteral("Icon")), QGuiApplication::desktopFileName());
}

void TestWindowTitles::upgradeOffer()
{
    ShownDialogs dialogs;
    updateWindow()->askUpgrade(QStringLiteral("2.1.0"), QStringLiteral("Faster"), QString(), true);
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("New version available!")});
    // A message box, too, carries the program's icon.
    QCOMPARE(dialogs.icons.size(), 1);
    verifyDrawnIcon(dialogs.icons.first());
}

void TestWindowTitles::printDialog()
{
    ShownDialogs dialogs;
    PrinterSetup setup;
    QVERIFY(!printing().OpenPrinterDialog(setup, nullptr));
    // The platform's own dialog, under its own title alone.
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Print")});
}

QTEST_MAIN(TestWindowTitles)
#include "tst_windowtitles.moc"
