#include "platform/printer/PrinterSystem.h"

#include "platform/printer/QtCanvas_p.h"

#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The printer object over Qt: one QPrinter for the current printer, painted on by one QPainter.
class QtPrinterSystem final : public PrinterSystem {
public:
    explicit QtPrinterSystem(std::function<void()> prepare) : prepare_(std::move(prepare)) {}

    ~QtPrinterSystem() override
    {
        canvas_.reset();
        if (painter_.isActive())
            painter_.end();
    }

    std::vector<std::string> printerNames() override
    {
        prepare_();
        std::vector<std::string> names;
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            names.push_back(name.toStdString());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::size_t currentPrinter() override
    {
        prepare_();
        if (selected_)
            return *selected_;
        const std::vector<std::string> names = printerNames();
        const std::optional<std::size_t> found = defaultPrinter(names);
        if (!found)
            throw PrinterError(names.empty() ? noPrinterInstalled : noDefaultPrinter);
        return *found;
    }

    void selectPrinter(std::int64_t index) override
    {
        prepare_();
        if (painter_.isActive())
            throw PrinterError("Během tisku nelze zvolit jinou tiskárnu");
        const std::vector<std::string> names = printerNames();
        if (index < 0 || static_cast<std::size_t>(index) >= names.size())
            throw PrinterError("Tiskárna číslo " + std::to_string(index + 1)
                               + " neexistuje (počet tiskáren: " + std::to_string(names.size()) + ")");
        if (selected_ == static_cast<std::size_t>(index) && printer_)
            return;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPrinterName(QString::fromStdString(names[index]));
        printer_ = std::move(printer);
        selected_ = static_cast<std::size_t>(index);
    }

    std::optional<PrintDialogChoice> printDialog() override
    {
        selectPrinter(static_cast<std::int64_t>(offeredPrinter()));
        QPrintDialog dialog(printer_.get(), QApplication::activeWindow());
        dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const std::vector<std::string> names = printerNames();
        const auto found = std::find(names.begin(), names.end(), printer_->printerName().toStdString());
        if (found == names.end())
            throw PrinterError("Zvolená tiskárna " + printer_->printerName().toStdString()
                               + " není v seznamu tiskáren");
        selected_ = static_cast<std::size_t>(found - names.begin());
        return PrintDialogChoice{*selected_, printer_->copyCount()};
    }

    Canvas& beginDocument(const std::string& title) override
    {
        if (painter_.isActive())
            throw PrinterError("Tisk už probíhá");
        selectPrinter(static_cast<std::int64_t>(currentPrinter()));
        printer_->setDocName(QString::fromStdString(title));
        if (!painter_.begin(printer_.get()))
            throw PrinterError("Tisk na tiskárně " + printer_->printerName().toStdString() + " nelze zahájit");
        const QRectF page = printer_->pageRect(QPrinter::DevicePixel);
        const Rect clip{0, 0, static_cast<int>(std::lround(page.width())),
                        static_cast<int>(std::lround(page.height()))};
        canvas_ = std::make_unique<QtCanvas>(painter_, printer_->logicalDpiX(), printer_->logicalDpiY(), clip);
        return *canvas_;
    }

    void newPage() override
    {
        prepare_();
        requirePrinting();
        if (!printer_->newPage())
            throw PrinterError("Na tiskárně " + printer_->printerName().toStdString() + " nelze začít novou stránku");
    }

    void endDocument() override
    {
        prepare_();
        requirePrinting();
        canvas_.reset();
        if (!painter_.end())
            throw PrinterError("Tiskárna " + printer_->printerName().toStdString() + " dokument nepřijala");
    }

private:
    // The default printer's index in `names`; none when there is no default printer.
    static std::optional<std::size_t> defaultPrinter(const std::vector<std::string>& names)
    {
        const auto found = std::find(names.begin(), names.end(), QPrinterInfo::defaultPrinterName().toStdString());
        if (found == names.end())
            return std::nullopt;
        return static_cast<std::size_t>(found - names.begin());
    }

    // The printer the print dialog opens on: the current one, else the first of the list.
    std::size_t offeredPrinter()
    {
        prepare_();
        if (selected_)
            return *selected_;
        const std::vector<std::string> names = printerNames();
        if (names.empty())
            throw PrinterError(noPrinterInstalled);
        return defaultPrinter(names).value_or(0);
    }

    void requirePrinting() const
    {
        if (!painter_.isActive())
            throw PrinterError("Žádný dokument se netiskne");
    }

    std::function<void()> prepare_;
    std::optional<std::size_t> selected_;
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    std::unique_ptr<QtCanvas> canvas_;
};

} // namespace

std::unique_ptr<PrinterSystem> qtPrinterSystem(std::function<void()> prepare)
{
    return std::make_unique<QtPrinterSystem>(std::move(prepare));
}

} // namespace platform
