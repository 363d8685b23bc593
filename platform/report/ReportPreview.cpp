#include "platform/report/ReportPreview_p.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

#include "platform/printer/PrinterSystem.h"
#include "platform/report/PagePainter.h"
#include "platform/ui/DialogParent.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UiAction.h"
#include "platform/ui/UiError.h"

namespace platform {

// The page drawn on white paper at the preview's scale.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) {}

    void show(const PreparedPage* page, double scale)
    {
        page_ = page;
        scale_ = scale;
        if (page_)
            setFixedSize(std::max(1, qRound(page_->width * scale_)), std::max(1, qRound(page_->height * scale_)));
        else
            setFixedSize(1, 1);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!page_)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.scale(scale_, scale_);
        paintPage(painter, *page_);
    }

private:
    const PreparedPage* page_ = nullptr;
    double scale_ = 1;
};

namespace {

// Zoom choices: a factor, or a fit to the viewport.
constexpr double fitPage = -1;
constexpr double fitWidth = -2;
// The space kept around the page in the viewport, in screen pixels.
constexpr int pageMargin = 16;

QToolButton* navigationButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

// The title as a file name with the extension: a character that no file name may hold ("/"),
// and one that other systems refuse, become "-".
std::string proposedFileName(std::string title)
{
    if (title.empty())
        return title;
    std::replace_if(title.begin(), title.end(), [](char c) { return std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos; }, '-');
    return title + ".pdf";
}

} // namespace

ReportPreview::ReportPreview(PreparedReport report, QWidget* parent, std::string title)
    : QDialog(parent), report_(std::move(report)), title_(std::move(title))
{
    setWindowTitle(QStringLiteral("Náhled sestavy"));
    setModal(true);

    first_ = navigationButton(this, "firstPage", QStyle::SP_MediaSkipBackward, QStringLiteral("První strana"));
    previous_ =
        navigationButton(this, "previousPage", QStyle::SP_MediaSeekBackward, QStringLiteral("Předchozí strana"));
    next_ = navigationButton(this, "nextPage", QStyle::SP_MediaSeekForward, QStringLiteral("Další strana"));
    last_ = navigationButton(this, "lastPage", QStyle::SP_MediaSkipForward, QStringLiteral("Poslední strana"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));

    zoom_ = new QComboBox(this);
    zoom_->setObjectName(QStringLiteral("zoom"));
    zoom_->addItem(QStringLiteral("Celá stránka"), fitPage);
    zoom_->addItem(QStringLiteral("Šířka stránky"), fitWidth);
    for (const int percent : {50, 75, 100, 150, 200})
        zoom_->addItem(QStringLiteral("%1 %").arg(percent), percent / 100.0);
    zoom_->setCurrentIndex(1);

    print_ = new QPushButton(QStringLiteral("Tisk"), this);
    print_->setObjectName(QStringLiteral("print"));
    export_ = new QPushButton(QStringLiteral("Export do PDF"), this);
    export_->setObjectName(QStringLiteral("exportPdf"));
    auto* close = new QPushButton(QStringLiteral("Zavřít"), this);
    close->setObjectName(QStringLiteral("close"));
    print_->setEnabled(!report_.pages.empty());
    export_->setEnabled(!report_.pages.empty());

    auto* tools = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{first_, previous_, pageLabel_, next_, last_, zoom_})
        tools->addWidget(w);
    tools->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{print_, export_, close})
        tools->addWidget(w);

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setObjectName(QStringLiteral("pageArea"));
    scrollArea_->setAlignment(Qt::AlignCenter);
    scrollArea_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(scrollArea_);
    view_->setObjectName(QStringLiteral("pageView"));
    scrollArea_->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(scrollArea_, 1);

    connect(first_, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(previous_, &QToolButton::clicked, this, [this] { showPage(current_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { showPage(current_ + 1); });
    connect(last_, &QToolButton::clicked, this, [this] { showPage(static_cast<int>(report_.pages.size()) - 1); });
    connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { applyZoom(); });
    connect(print_, &QPushButton::clicked, this, [this] { runUiAction([this] { print(); }); });
    connect(export_, &QPushButton::clicked, this, [this] { runUiAction([this] { exportToPdf(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    const auto shortcut = [this](QKeySequence keys, QToolButton* button) {
        connect(new QShortcut(keys, this), &QShortcut::activated, button, &QToolButton::click);
    };
    shortcut(QKeySequence(Qt::Key_PageUp), previous_);
    shortcut(QKeySequence(Qt::Key_PageDown), next_);
    for (const QKeyCombination home : {QKeyCombination(Qt::Key_Home), Qt::CTRL | Qt::Key_Home})
        shortcut(QKeySequence(home), first_);
    for (const QKeyCombination end : {QKeyCombination(Qt::Key_End), Qt::CTRL | Qt::Key_End})
        shortcut(QKeySequence(end), last_);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableSize() * 0.8);
    showPage(0);

    // The keyboard starts on "Tisk", the default button, or on "Zavřít" when there is nothing
    // to print.
    QPushButton* first = print_->isEnabled() ? print_ : close;
    first->setDefault(true);
    first->setFocus();
}

ReportPreview::~ReportPreview() = default;

double ReportPreview::scale() const
{
    const double chosen = zoom_->currentData().toDouble();
    if (chosen > 0 || current_ < 0)
        return chosen > 0 ? chosen : 1;
    const PreparedPage& page = report_.pages[static_cast<std::size_t>(current_)];
    const QSize room = scrollArea_->viewport()->size() - QSize(pageMargin, pageMargin);
    const double byWidth =
        (room.width() - (chosen == fitWidth ? scrollArea_->verticalScrollBar()->sizeHint().width() : 0)) / page.width;
    if (chosen == fitWidth)
        return std::max(0.05, byWidth);
    return std::max(0.05, std::min(byWidth, room.height() / page.height));
}

void ReportPreview::showPage(int index)
{
    const int count = static_cast<int>(report_.pages.size());
    current_ = count == 0 ? -1 : std::clamp(index, 0, count - 1);
    pageLabel_->setText(QStringLiteral("Strana %1 z %2").arg(current_ + 1).arg(count));
    first_->setEnabled(current_ > 0);
    previous_->setEnabled(current_ > 0);
    next_->setEnabled(current_ + 1 < count);
    last_->setEnabled(current_ + 1 < count);
    applyZoom();
}

void ReportPreview::applyZoom()
{
    view_->show(current_ < 0 ? nullptr : &report_.pages[static_cast<std::size_t>(current_)], scale());
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    applyZoom();
}

void ReportPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyZoom();
}

void ReportPreview::print()
{
    // Qt's dialog would offer only a file to print into.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        throw PrinterError(noPrinterInstalled);
    const int count = static_cast<int>(report_.pages.size());
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(QString::fromStdString(title_));
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, count);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int first = 0;
    int last = count - 1;
    if (printer.printRange() == QPrinter::PageRange) {
        first = std::clamp(printer.fromPage(), 1, count) - 1;
        last = std::clamp(printer.toPage(), first + 1, count) - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = current_;
    }
    paintPages(printer, report_, first, last);
}

void ReportPreview::exportToPdf()
{
    const std::optional<std::string> file =
        dialogs().saveFileName({"Export do PDF", "Dokument PDF (*.pdf)|*.pdf", "pdf", true, proposedFileName(title_)});
    if (file)
        exportPdf(report_, *file);
}

void checkPreviewPossible()
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (qobject_cast<const QApplication*>(application) == nullptr)
        throw UiError("Uživatelské rozhraní není spuštěno");
    if (QThread::currentThread() != application->thread())
        throw UiError("Náhled sestavy lze ukázat jen z vlákna uživatelského rozhraní");
}

void showReportPreview(PreparedReport report, std::string title)
{
    ReportPreview preview(std::move(report), dialogParent(), std::move(title));
    execDialog(preview);
}

} // namespace platform
