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

AlertButton Dialogs::Alert(QWidget *parent, const AlertContent &alert)
{
    QScopedPointer<QMessageBox> box(plainBox(parent, alert.message));
    box->setWindowTitle(alert.title);
    box->setInformativeText(alert.explanation);
    // QMessageBox gives the explanation a label of its own that guesses rich text and opens
    // links; setTextFormat does not reach it, so every label of the box is made plain here.
    for (QLabel *label : box->findChildren<QLabel *>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
    switch (alert.icon) {
    case AlertContent::Icon::Note:
        box->setIcon(QMessageBox::Information);
        break;
    case AlertContent::Icon::Caution:
        box->setIcon(QMessageBox::Warning);
        break;
    case AlertContent::Icon::Stop:
        box->setIcon(QMessageBox::Critical);
        break;
    }
    QPushButton *action = box->addButton(alert.actionCaption, QMessageBox::AcceptRole);
    QPushButton *cancel = alert.cancelCaption.isEmpty()
                              ? nullptr
                              : box->addButton(alert.cancelCaption, QMessageBox::RejectRole);
    QPushButton *alternate =
        alert.alternateCaption.isEmpty()
            ? nullptr
            : box->addButton(alert.alternateCaption, QMessageBox::DestructiveRole);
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
