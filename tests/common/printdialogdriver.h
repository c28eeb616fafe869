#pragma once
// Drives the platform's own print dialog as a user would: each time a print dialog shows, a
// step of the test runs on it (reads it, fills it in, presses Print or Cancel). The widgets are
// found by the object names Qt gives them.

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

#include <functional>

class PrintDialogDriver final : public QObject
{
public:
    using Step = std::function<void(QPrintDialog *)>;
    explicit PrintDialogDriver(Step step) : step_(std::move(step))
    {
        qApp->installEventFilter(this);
    }
    ~PrintDialogDriver() override { qApp->removeEventFilter(this); }

    int shown = 0;

    // Opens the lower part of the dialog ("Options >>"), where the copies and the page
    // choices are.
    static void ShowOptions(QPrintDialog *dialog)
    {
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text().contains(QStringLiteral("Options >>")))
                button->click();
        }
    }

    // Chooses "Print to File (PDF)", the last printer of the list, writing to path.
    static void PrintToFile(QPrintDialog *dialog, const QString &path)
    {
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->count() - 1);
        dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(path);
    }

    // Chooses the printer of that name; false when the dialog does not list it.
    static bool ChoosePrinter(QPrintDialog *dialog, const QString &name)
    {
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        const int index = printers->findText(name);
        if (index < 0)
            return false;
        printers->setCurrentIndex(index);
        return true;
    }

    // Presses Print.
    static void Print(QPrintDialog *dialog)
    {
        dialog->findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly)
            ->button(QDialogButtonBox::Ok)
            ->click();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QPrintDialog *>(watched);
        if (dialog && event->type() == QEvent::Show && dialog->isWindow()) {
            ++shown;
            QPointer<QPrintDialog> open = dialog;
            // Once the dialog is up and its own event loop runs.
            QTimer::singleShot(0, dialog, [this, open] {
                if (open)
                    step_(open);
                // A step that stopped early (a failed check) must not leave the test waiting
                // on an open dialog.
                if (open && open->isVisible())
                    open->reject();
            });
        }
        return false;
    }

private:
    Step step_;
};
