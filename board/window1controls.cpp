// The caller window's controls, made once in a fixed order at their design places. Each
// control gets its design values before its event is connected, so setting a design value
// (the slider's value, the chooser's entry) never runs a handler.

#include "board/window1.h"

#include "board/boardplace.h"
#include "platform/controls.h"
#include "platform/rectangle.h"
#include "platform/rubberviews.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace
{

const QString kHelveticaNeue = QStringLiteral("Helvetica Neue");

// The display font; where Helvetica Neue is missing the nearest sans serif stands in.
QFont helveticaNeue(int pixelSize)
{
    // The lambda runs once, on the first call, so the substitutes are registered before any font
    // with this family is built. The registration holds for the whole process.
    static const bool substituted = [] {
        QFont::insertSubstitutions(kHelveticaNeue,
                                   {QStringLiteral("Helvetica"), QStringLiteral("Nimbus Sans"),
                                    QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font(kHelveticaNeue);
    // A size of 0 keeps the family's default size; makeButton asks for this.
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// "System" at its default size: the application's own font.
QFont systemFont(bool bold)
{
    QFont font;
    font.setBold(bold);
    return font;
}

// One label's design values, given in this field order by the brace lists below. `transparent`
// false means the label paints its own background.
struct LabelDesign {
    const char *name;
    int left, top, width, height;
    const char *text;
    int textSize; // pixels; 0 for the font's default size
    bool helvetica;
    QColor colour;
    bool transparent;
    bool visible;
};

// A label already made, such as a BoardPlace, can be passed in to receive the design. With none, a
// plain QLabel is made on `content`.
QLabel *makeLabel(QWidget *content, const LabelDesign &d, QLabel *label = nullptr)
{
    if (!label)
        label = new QLabel(content);
    label->setObjectName(QString::fromLatin1(d.name));
    label->setGeometry(d.left, d.top, d.width, d.height);
    label->setText(QString::fromUtf8(d.text));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFont(d.helvetica ? helveticaNeue(d.textSize) : systemFont(true));
    SetTextColor(label, d.colour);
    // A transparent label fills no background, so whatever lies behind it shows through.
    label->setAutoFillBackground(!d.transparent);
    label->setVisible(d.visible);
    return label;
}

QPushButton *makeButton(QWidget *content, const char *name, QRect geometry, const char *caption,
                        bool visible)
{
    auto *button = new QPushButton(content);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setText(QString::fromUtf8(caption));
    button->setFont(helveticaNeue(0));
    // Both default flags are cleared, so no button acts as the window's default button.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setVisible(visible);
    return button;
}

// The timer is owned by `owner` and deleted with it. It is made stopped; the period is in
// milliseconds.
QTimer *makeTimer(QObject *owner, const char *name, int period, bool singleShot)
{
    auto *timer = new QTimer(owner);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(period);
    timer->setSingleShot(singleShot);
    return timer;
}

// The three pattern rows share left edge 226 and size 100 x 20, and differ only in top. The tops
// 441, 464 and 487 are 23 apart, which leaves a 3-point gap between rows 20 high.
Rectangle *makeRow(QWidget *content, const char *name, int top)
{
    auto *row = new Rectangle(content);
    row->setObjectName(QString::fromLatin1(name));
    row->setGeometry(226, top, 100, 20);
    row->SetFillColor(QColor(255, 255, 255));
    row->SetBorderWidth(2);
    row->SetTopLeftColor(QColor(0, 0, 0));
    row->SetBottomRightColor(QColor(0, 0, 0));
    return row;
}

const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

// The board's rows are closer than its places are high: each place's lower part lies under
// the place below.
constexpr int kPlaceHeight = 52;
// Places 52 high on a 37 pitch overlap by 15 points. Row r's top is 32 + 37 r, so row 8 spans 328
// to 380.
constexpr int kRowPitch = 37;

} // namespace

// Index 34 gives column 4 and row 3: left 51 + 71 × 4 = 335, top 32 + 37 × 3 = 143, caption "35".
// The design text is empty and is replaced by the number.
void Window1::makeDigit(int index)
{
    const int column = index % 10;
    const int row = index / 10;
    // The place of 81 stands one point right of the rest of its column.
    const int left = index == 80 ? 52 : 51 + 71 * column;
    auto *label = makeLabel(
        content_,
        {"Digit", left, 32 + kRowPitch * row, 50, kPlaceHeight, "", 30, true, kBlack, false, true},
        new BoardPlace(content_, kPlaceHeight, kRowPitch));
    label->setText(QString::number(index + 1));
    // The place's index is kept as a property on the label itself.
    label->setProperty("Index", index);
    digits_[size_t(index)] = label;
}

void Window1::CreateControls()
{
    CreateControls0();
    CreateControls1();
    CreateControls2();
    CreateControls3();
    // The Tab chain runs from Start Game to Pause, Clear Game, the slider, the hidden chooser and
    // the pattern chooser.
    setTabOrder(startGame_, pauseContinue_);
    setTabOrder(pauseContinue_, clearGame_);
    setTabOrder(clearGame_, slider1_);
    setTabOrder(slider1_, dummy_);
    setTabOrder(dummy_, popupMenu1_);
}

void Window1::CreateControls0()
{
    noBalls_ =
        makeLabel(content_, {"NoBalls", 72, 430, 100, 77, "88", 60, true, kBlue, false, true});

    startGame_ = makeButton(content_, "StartGame", {497, 408, 120, 21}, "Start Game", true);
    pauseContinue_ = makeButton(content_, "PauseContinue", {584, 445, 82, 21}, "Pause", false);
    clearGame_ = makeButton(content_, "ClearGame", {629, 408, 120, 21}, "Clear Game", true);
    // The timer repeats every 5000 ms. No handler runs during creation, so this period stays until
    // the slider's value next changes.
    timer1_ = makeTimer(this, "Timer1", 5000, false);

    slider1_ = new QSlider(Qt::Horizontal, content_);
    slider1_->setObjectName(QStringLiteral("Slider1"));
    slider1_->setGeometry(529, 480, 195, 21);
    // Slider1_ValueChanged sets the call period to 31000 − value. The range therefore gives 30000
    // ms at 1000 down to 5000 ms at 26000.
    slider1_->setRange(1000, 26000);
    slider1_->setValue(7000);
    slider1_->setSingleStep(1);
    slider1_->setPageStep(20);
    slider1_->setTracking(true);
    slider1_->setFocusPolicy(Qt::StrongFocus);

    staticText8_ = makeLabel(
        content_, {"StaticText8", 516, 456, 40, 20, "Slow", 0, false, kBlack, false, true});
    staticText9_ = makeLabel(
        content_, {"StaticText9", 700, 456, 40, 20, "Fast", 0, false, kBlack, false, true});
    staticText10_ = makeLabel(content_, {"StaticText10", 516, 506, 100, 20, "Calling Speed", 0,
                                         false, kBlack, false, true});
    speed_ =
        makeLabel(content_, {"Speed", 658, 503, 122, 28, "10 Sec", 24, true, kBlue, false, true});
    thisCall_ =
        makeLabel(content_, {"ThisCall", 355, 430, 134, 77, "88", 60, true, kBlue, false, true});

    // Lies wholly left of the visible area, so it can hold the keyboard focus unseen.
    dummy_ = new QComboBox(content_);
    dummy_->setObjectName(QStringLiteral("Dummy"));
    dummy_->setEditable(true);
    dummy_->setGeometry(-119, 510, 80, 20);
    dummy_->setFont(systemFont(false));
    dummy_->setFocusPolicy(Qt::StrongFocus);
    // With no completer, text typed into the hidden chooser is not completed from its entries.
    dummy_->setCompleter(nullptr);

    // Single shot: the timer fires once, 1000 ms after each start.
    bloomTimer_ = makeTimer(this, "BloomTimer", 1000, true);
    staticText13_ = makeLabel(content_, {"StaticText13", 49, 410, 149, 30, "Numbers Called", 16,
                                         true, kBlack, true, true});

    rubberViews1_ = new RubberViews(content_);
    rubberViews1_->setObjectName(QStringLiteral("RubberViews1"));
    rubberViews1_->setGeometry(20, 513, 20, 20);

    // Indexes 0 to 10 and then 20 to 50 by tens begin the first row and the first column. Later
    // siblings stack above earlier ones, and this order puts each place under the one below it.
    for (int i = 0; i <= 10; ++i)
        makeDigit(i);
    for (int i = 20; i <= 50; i += 10)
        makeDigit(i);

    connect(startGame_, &QPushButton::clicked, this, [this] { StartGame_Action(); });
    connect(pauseContinue_, &QPushButton::clicked, this, [this] { PauseContinue_Action(); });
    connect(clearGame_, &QPushButton::clicked, this, [this] { ClearGame_Action(); });
    connect(timer1_, &QTimer::timeout, this, [this] { Timer1_Action(); });
    // The handler ignores the signal's value and rereads the slider.
    connect(slider1_, &QSlider::valueChanged, this, [this] { Slider1_ValueChanged(); });
    connect(bloomTimer_, &QTimer::timeout, this, [this] { BloomTimer_Action(); });
}

// Every board place is made after the place above it: the first column, then each row.
void Window1::CreateControls1()
{
    // Indexes 60, 70 and 80 finish the first column. The loop then fills rows 1 to 3, skipping the
    // tens already made.
    for (int i : {60, 70, 80})
        makeDigit(i);
    for (int i = 11; i <= 39; ++i) {
        if (i % 10 != 0)
            makeDigit(i);
    }
}

void Window1::CreateControls2()
{
    // Rows 4 to 6 and the start of row 7 (71 to 73) are made here; 50, 60 and 70 are skipped.
    for (int i = 41; i <= 73; ++i) {
        if (i % 10 != 0)
            makeDigit(i);
    }
}

void Window1::CreateControls3()
{
    // This finishes rows 7 and 8, skipping 80, so each index 0 to 89 is made exactly once across
    // the four parts.
    for (int i = 74; i <= 89; ++i) {
        if (i != 80)
            makeDigit(i);
    }

    // The label is made hidden (`visible` false).
    staticText2_ = makeLabel(content_, {"StaticText2", 349, 392, 149, 48, "Called Number", 16, true,
                                        kBlack, true, false});

    popupMenu1_ = new PopupMenu(content_);
    popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    popupMenu1_->setGeometry(226, 415, 100, 20);
    popupMenu1_->setFont(systemFont(false));
    popupMenu1_->setFocusPolicy(Qt::StrongFocus);
    popupMenu1_->addItems(
        {QStringLiteral("None"), QStringLiteral("Any One Line"), QStringLiteral("Any Two Lines"),
         QStringLiteral("Three Lines"), QStringLiteral("Line One"), QStringLiteral("Line Two"),
         QStringLiteral("Line Three"), QStringLiteral("Lines One and Two"),
         QStringLiteral("Lines One and Three"), QStringLiteral("Lines Two and Three")});
    // Entry 0, "None", is chosen before the change event is connected, so PopupMenu1_Change does
    // not run here.
    popupMenu1_->setCurrentIndex(0);

    staticText131_ = makeLabel(
        content_, {"StaticText131", 233, 388, 87, 30, "Patterns", 16, true, kBlack, true, true});
    row1_ = makeRow(content_, "Row1", 441);
    row2_ = makeRow(content_, "Row2", 464);
    row3_ = makeRow(content_, "Row3", 487);
    // The timer repeats every 1000 ms once started.
    patternTimer_ = makeTimer(this, "PatternTimer", 1000, false);

    connect(popupMenu1_, &QComboBox::currentIndexChanged, this, [this] { PopupMenu1_Change(); });
    connect(patternTimer_, &QTimer::timeout, this, [this] { PatternTimer_Action(); });
}
