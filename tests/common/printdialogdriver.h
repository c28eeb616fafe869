#pragma once
// Drives the platform's own print dialog as a user would: each time a print dialog shows, a
// step of the test runs on it (reads it, fills it in, presses Print or Cancel); each time the
// printer's properties show, a properties step runs on them; and the questions the dialog asks
// (a file that is there already) are noted and answered. The widgets are found by the object
// names Qt gives them.

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>

class PrintDialogDriver final : public QObject
{
public:
    using Step = std::function<void(QPrintDialog *)>;
    using PropertiesStep = std::function<void(QDialog *)>;
    explicit PrintDialogDriver(Step step, PropertiesStep propertiesStep = {})
        : step_(std::move(step)), propertiesStep_(std::move(propertiesStep))
    {
        qApp->installEventFilter(this);
    }
    ~PrintDialogDriver() override { qApp->removeEventFilter(this); }

    int shown = 0;
    int propertiesShown = 0;
    // The dialog's questions, and the button that answers them (none: the test answers).
    QStringList questions;
    std::optional<QMessageBox::StandardButton> answer;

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

    // Presses Print, or OK in the printer's properties.
    static void Print(QDialog *dialog)
    {
        dialog->findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly)
            ->button(QDialogButtonBox::Ok)
            ->click();
    }

    // Opens the printer's properties, where the paper is chosen; the properties step runs on
    // them, and this returns once they have closed.
    static void OpenProperties(QPrintDialog *dialog)
    {
        dialog->findChild<QPushButton *>(QStringLiteral("properties"))->click();
    }

    // The paper the printer's properties show.
    static QPageSize ShownPaper(QDialog *properties)
    {
        const auto *sizes = properties->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
        return qvariant_cast<QPageSize>(sizes->currentData());
    }

    // Picks a paper in the printer's properties; false when they do not offer it.
    static bool PickPaper(QDialog *properties, const QPageSize &paper)
    {
        auto *sizes = properties->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
        for (int i = 0; i < sizes->count(); ++i) {
            if (qvariant_cast<QPageSize>(sizes->itemData(i)).isEquivalentTo(paper)) {
                sizes->setCurrentIndex(i);
                return true;
            }
        }
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QDialog *>(watched);
        if (!window || event->type() != QEvent::Show || !window->isWindow())
            return false;
        if (auto *dialog = qobject_cast<QPrintDialog *>(window)) {
            ++shown;
            later(dialog, [this, dialog] { step_(dialog); });
        } else if (auto *box = qobject_cast<QMessageBox *>(window);
                   box && qobject_cast<QPrintDialog *>(box->parentWidget())) {
            questions << box->text();
            if (answer)
                later(box, [this, box] { box->button(*answer)->click(); });
        } else if (window->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))) {
            ++propertiesShown;
            later(window, [this, window] {
                if (propertiesStep_)
                    propertiesStep_(window);
            });
        }
        return false;
    }

private:
    // Runs step once the window is up and its own event loop runs. A step that stopped early
    // (a failed check) must not leave the test waiting on an open window.
    static void later(QDialog *window, std::function<void()> step)
    {
        QPointer<QDialog> open = window;
        QTimer::singleShot(0, window, [open, step = std::move(step)] {
            if (open)
                step();
            if (open && open->isVisible())
                open->reject();
        });
    }

    Step step_;
    PropertiesStep propertiesStep_;
};
