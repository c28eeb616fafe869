#include "platform/dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace
{
QMessageBox *plainBox(QWidget *parent, const QString &text)
{
    auto *box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setWindowTitle(QApplication::applicationDisplayName());
    return box;
}
} // namespace

bool Dialogs::OkCancel(QWidget *parent, const QString &text)
{
    QScopedPointer<QMessageBox> box(plainBox(parent, text));
    box->setIcon(QMessageBox::Warning);
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    return box->exec() == QMessageBox::Ok;
}

void Dialogs::Message(QWidget *parent, const QString &text)
{
    QScopedPointer<QMessageBox> box(plainBox(parent, text));
    box->setStandardButtons(QMessageBox::Ok);
    box->exec();
}

AlertButton Dialogs::Alert(QWidget *parent, const AlertSpec &spec)
{
    QScopedPointer<QMessageBox> box(plainBox(parent, spec.message));
    box->setWindowTitle(spec.title);
    box->setInformativeText(spec.explanation);
    // QMessageBox gives the explanation a label of its own that guesses rich text and opens
    // links; setTextFormat does not reach it, so every label of the box is made plain here.
    for (QLabel *label : box->findChildren<QLabel *>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
    switch (spec.icon) {
    case AlertSpec::Icon::Note:
        box->setIcon(QMessageBox::Information);
        break;
    case AlertSpec::Icon::Caution:
        box->setIcon(QMessageBox::Warning);
        break;
    case AlertSpec::Icon::Stop:
        box->setIcon(QMessageBox::Critical);
        break;
    }
    QPushButton *action = box->addButton(spec.actionCaption, QMessageBox::AcceptRole);
    QPushButton *cancel = spec.cancelCaption.isEmpty()
                              ? nullptr
                              : box->addButton(spec.cancelCaption, QMessageBox::RejectRole);
    QPushButton *alternate =
        spec.alternateCaption.isEmpty()
            ? nullptr
            : box->addButton(spec.alternateCaption, QMessageBox::DestructiveRole);
    box->setDefaultButton(action);
    if (cancel)
        box->setEscapeButton(cancel);
    box->exec();
    QAbstractButton *clicked = box->clickedButton();
    if (clicked && clicked == action)
        return AlertButton::Action;
    if (clicked && alternate && clicked == alternate)
        return AlertButton::Alternate;
    return AlertButton::Cancel;
}

void Dialogs::Beep()
{
    QApplication::beep();
}
