// Time from the start of main() to the first painted caller window, and the process's peak
// memory, through the program's own start-up road. Run it with a private HOME (bench/run
// does), since opening the window creates the settings file.
//
//   bench_startup              the program's caller window
//   bench_startup --reference  for reference, a look-alike of the caller window built with
//                              plain Qt widgets straight from main(), none of the program's
//                              code: a menu bar with the same menus and items, the 90 board
//                              labels and the other labels, buttons, slider, pop-ups and
//                              frames at their places, in the same fonts and sizes. What a
//                              Qt Widgets program with this window pays on this machine
//                              before it draws it.

#include "app/app.h"
#include "app/module1.h"
#include "app/startup.h"
#include "bench/benchutil.h"
#include "board/window1.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>

namespace
{
QElapsedTimer gClock;

// Notes the first paint of the watched window; the figure is taken once that paint and
// everything queued with it has run.
class FirstPaint final : public QObject
{
public:
    explicit FirstPaint(std::function<QWidget *()> watched) : watched_(std::move(watched)) {}
    qint64 nanoseconds = -1;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            auto *widget = qobject_cast<QWidget *>(object);
            QWidget *watched = watched_();
            if (widget && watched && widget->window() == watched) {
                seen_ = true;
                QTimer::singleShot(0, [this] {
                    nanoseconds = gClock.nsecsElapsed();
                    QCoreApplication::exit(0);
                });
            }
        }
        return false;
    }

private:
    std::function<QWidget *()> watched_;
    bool seen_ = false;
};

// Runs the event loop until the watched window's first paint, then prints the figures; the
// exit status.
int measure(QApplication &application, FirstPaint &probe, const char *what)
{
    application.installEventFilter(&probe);
    QTimer::singleShot(30000, [] { QCoreApplication::exit(1); });
    const int status = QApplication::exec();
    application.removeEventFilter(&probe);
    if (status != 0 || probe.nanoseconds < 0) {
        std::fprintf(stderr, "%s was not painted within 30 s\n", what);
        return 1;
    }
    std::printf("start to first paint:  %.1f ms\n", probe.nanoseconds / 1e6);
    std::printf("peak memory:           %.1f MiB\n", Bench::peakMiB());
    return 0;
}

// The look-alike of the caller window as it first shows: the menu bar, board places showing
// a grey bullet, the count and called-number displays, the speed, the captions, Start Game
// (Pause and Clear Game hidden), the slider, the pattern chooser, the focus holder left of
// the window and the three rows of the pattern picture.

struct MenuDesign {
    const char *title;
    std::initializer_list<std::pair<const char *, const char *>> items; // text, shortcut
};

const MenuDesign kMenus[] = {
    {"&File",
     {{"Print Help (US Letter)", ""},
      {"Print Help (A4)", ""},
      {"Print Bingo Strip Batch", ""},
      {"Quit", "Ctrl+Q"}}},
    {"&Edit",
     {{"&Undo", "Ctrl+Z"},
      {"-", ""},
      {"Cu&t", "Ctrl+X"},
      {"&Copy", "Ctrl+C"},
      {"&Paste", "Ctrl+V"},
      {"Clear", ""},
      {"-", ""},
      {"Select &All", "Ctrl+A"}}},
    {"Print Batch Size",
     {{"1 Bingo Strip", ""},
      {"5 Bingo Strips", ""},
      {"10 Bingo Strips", ""},
      {"20 Bingo Strips", ""},
      {"50 Bingo Strips", ""},
      {"100 Bingo Strips", ""}}},
    {"Font Color",
     {{"Blue", ""}, {"Green", ""}, {"Red", ""}, {"Orange", ""}, {"Purple", ""}, {"Black", ""}}},
    {"Sound", {{"On", ""}, {"Off", ""}}},
    {"Check for Update", {{"Check Now", ""}}},
    {"QV Help ", {{"Show Help", ""}, {"About...", ""}}},
};

struct LabelDesign {
    int left, top, width, height;
    const char *text;
    int pixelSize; // Helvetica Neue at this size; 0 for the application font
    QColor colour;
    bool visible;
};

const QColor kBlue(0, 0, 255);
const QColor kGrey(100, 100, 100);

const LabelDesign kLabels[] = {
    {72, 430, 100, 77, "0", 60, kBlue, true},
    {516, 456, 40, 20, "Slow", 0, Qt::black, true},
    {700, 456, 40, 20, "Fast", 0, Qt::black, true},
    {516, 506, 100, 20, "Calling Speed", 0, Qt::black, true},
    {658, 503, 122, 28, "10 Sec", 24, kBlue, true},
    {355, 430, 134, 77, "OK", 60, kBlue, true},
    {49, 410, 149, 30, "Numbers Called", 16, Qt::black, true},
    {349, 392, 149, 48, "Called Number", 16, Qt::black, false},
    {233, 388, 87, 30, "Patterns", 16, Qt::black, true},
};

QFont helveticaNeue(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Helvetica Neue"));
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QLabel *makeLabel(QWidget *parent, const LabelDesign &d, bool bold)
{
    auto *label = new QLabel(QString::fromUtf8(d.text), parent);
    label->setGeometry(d.left, d.top, d.width, d.height);
    label->setAlignment(Qt::AlignCenter);
    QFont font = d.pixelSize > 0 ? helveticaNeue(d.pixelSize, bold) : QFont();
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, d.colour);
    label->setPalette(palette);
    label->setVisible(d.visible);
    return label;
}

QMainWindow *makeLookAlike()
{
    QFont::insertSubstitutions(QStringLiteral("Helvetica Neue"),
                               {QStringLiteral("Helvetica"), QStringLiteral("Nimbus Sans"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    auto *window = new QMainWindow;
    for (const MenuDesign &design : kMenus) {
        QMenu *menu = window->menuBar()->addMenu(QString::fromUtf8(design.title));
        for (const auto &[text, shortcut] : design.items) {
            if (std::strcmp(text, "-") == 0)
                menu->addSeparator();
            else
                menu->addAction(QString::fromUtf8(text))->setShortcut(QKeySequence(shortcut));
        }
    }

    auto *content = new QWidget(window);
    content->setMinimumSize(800, 552);
    window->setCentralWidget(content);
    for (int i = 0; i < 90; ++i) {
        const int column = i % 10;
        const int row = i / 10;
        auto *place = makeLabel(
            content, {51 + 71 * column, 32 + 37 * row, 50, 52, "\u2022", 30, kGrey, true}, false);
        place->setAutoFillBackground(true);
    }
    for (const LabelDesign &design : kLabels)
        makeLabel(content, design, true);

    const auto makeButton = [content](const char *caption, QRect geometry) {
        auto *button = new QPushButton(QString::fromUtf8(caption), content);
        button->setGeometry(geometry);
        button->setFont(helveticaNeue(0, true));
        return button;
    };
    makeButton("Start Game", {497, 408, 120, 21})->setDefault(true);
    makeButton("Pause", {584, 445, 82, 21})->hide();
    makeButton("Clear Game", {629, 408, 120, 21})->hide();
    auto *slider = new QSlider(Qt::Horizontal, content);
    slider->setGeometry(529, 480, 195, 21);
    slider->setRange(1000, 26000);
    slider->setValue(7000);

    auto *focusHolder = new QComboBox(content);
    focusHolder->setEditable(true);
    focusHolder->setGeometry(-119, 510, 80, 20);
    auto *patterns = new QComboBox(content);
    patterns->setGeometry(226, 415, 100, 20);
    for (const char *item :
         {"None", "Any One Line", "Any Two Lines", "Three Lines", "Line One", "Line Two",
          "Line Three", "Lines One and Two", "Lines One and Three", "Lines Two and Three"})
        patterns->addItem(QString::fromUtf8(item));
    for (int top : {441, 464, 487}) {
        auto *row = new QFrame(content);
        row->setGeometry(226, top, 100, 20);
        row->setFrameStyle(QFrame::Box | QFrame::Plain);
        row->setLineWidth(2);
        row->setAutoFillBackground(true);
        row->setPalette(QPalette(Qt::black, Qt::white));
    }
    focusHolder->setFocus();
    window->adjustSize();
    return window;
}
} // namespace

int main(int argc, char **argv)
{
    gClock.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    if (argc > 1 && std::strcmp(argv[1], "--reference") == 0) {
        QApplication application(argc, argv);
        QMainWindow *window = makeLookAlike();
        window->show();
        FirstPaint probe([window] { return window; });
        const int status = measure(application, probe, "the look-alike window");
        delete window;
        return status;
    }

    Module1::CreateArrays();
    QApplication application(argc, argv);
    SetUpApplication();
    class App app;
    NewAppInstance(app);
    QTimer::singleShot(0, &app, &App::Event_Open);
    FirstPaint probe([] { return static_cast<QWidget *>(Window1IfOpen()); });
    const int status = measure(application, probe, "the caller window");
    RegisterAppObject(nullptr);
    return status;
}
