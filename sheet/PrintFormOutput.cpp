// Printing and PDF export of the two sheet pages.
#include "core/GlobalStrings.h"
#include "core/ModelLock.h"
#include "core/StartFolder.h"
#include "sheet/PrintForm.h"
#include "sheet/SheetStore.h"
#include "widgets/AskLoop.h"
#include "widgets/QMsgBox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

std::function<QString(const QString &, const QString &, const QString &)> PrintForm::ChoosePdfFile;

namespace {

const QString PdfExt = QStringLiteral(".pdf");

// The right edge of what stands on a page: the connection drawing reaches
// past 999 px (the speaker symbols end at 1002), and a page is taken whole.
int DrawingWidth(const QWidget *form, const QRect &page)
{
    int right = page.right();
    for (const QWidget *c : form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!c->isHidden() && c->geometry().intersects(page)) right = std::max(right, c->geometry().right());
    return right + 1;
}

} // namespace

QPixmap PrintForm::Page_Picture(int page, bool forPrint)
{
    QRect r(0, 0, 999, 1450);
    if (page == 2) {
        r = forPrint ? QRect(0, 1510, 999, 2960) : QRect(0, 1460, 999, 2050);
        r.setWidth(DrawingWidth(this, r));
    }
    // What lies below the form stays white, not undefined.
    QPixmap picture(r.size());
    picture.fill(Qt::white);
    render(&picture, QPoint(), QRegion(r.intersected(rect())));
    return picture;
}

bool PrintForm::Write_PDF(const QString &fileName)
{
    return Write_PDF(fileName, Page_Picture(1, false), Page_Picture(2, false));
}

bool PrintForm::Write_PDF(const QString &fileName, const QPixmap &page1, const QPixmap &page2)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    bool ok = false;
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter;
        if (painter.begin(&writer)) {
            // The Part's scale, unless the offset and the wider page would then pass the edge.
            const int vw = painter.viewport().width();
            const int widest = 30 + std::max(page1.width(), page2.width());
            const int s = std::max(1, std::min(vw / std::max(1, page1.width()), vw / widest));
            painter.scale(s, s);
            painter.drawPixmap(30, 40, page1);
            writer.newPage();
            painter.drawPixmap(30, 0, page2);
            ok = painter.end();
        }
    }
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok) file.remove(); // no half-written sheet is left behind
    return ok;
}

void PrintForm::Export_PDF()
{
    const QString folder = SheetStore::ReadText(SheetStore::KeyPdfPath);
    const QString title = ui.CFP_Edit_Title->text();
    const QString proposal = DialogStartFolder(folder) + "/" + title;
    const QPixmap page1 = Page_Picture(1, false);
    const QPixmap page2 = Page_Picture(2, false);

    const QString caption = tr("导出PDF文件");
    const QString filter = tr("Text Files (*.pdf)");
    QString fileName;
    if (ChoosePdfFile) {
        fileName = WithFileKind(ChoosePdfFile(caption, proposal, filter), PdfExt);
    } else {
        // On the heap: the sheet (its parent) may go while it is open.
        QPointer<QFileDialog> dialog = new QFileDialog(this, caption, proposal, filter);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        AskLoop::NoReplaceQuestion(dialog);
        // The pages were drawn before the dialog: only the sheet's life counts.
        AskLoop ask("pdf file dialog", this);
        ask.ownerOnly();
        QString chosen;
        ask.run(dialog, [&] {
            if (dialog) chosen = dialog->selectedFiles().value(0);
        });
        delete dialog;
        // Not the dialog's default suffix: it is added only to a name without a dot.
        chosen = WithFileKind(chosen, PdfExt);
        AskLoop::SaveOverExisting(this, chosen, ask.world(), [&] { fileName = chosen; });
    }
    if (fileName.isEmpty()) return;

    if (!Write_PDF(fileName, page1, page2)) {
        ShowMsgBox(tr("无法写入PDF文件！") + "\n" + QDir::toNativeSeparators(fileName), 3, 0, 0, this);
        return;
    }
    SheetStore::WriteText(SheetStore::KeyPdfPath, QFileInfo(fileName).absolutePath());
    ShowMsgBox(tr("成功导出PDF文件！"), 2, 0, 2200, this);
}

QRect PrintForm::Print_Window(const QSize &page1, const QSize &page2)
{
    // One window for both pages, wide enough for the offset and the wider
    // page, in page 1's proportions: neither page loses its right edge.
    const int w = 15 + std::max(page1.width(), page2.width());
    const int h = int(qint64(w) * std::max(1, page1.height()) / std::max(1, page1.width()));
    return QRect(0, 0, w, std::max(h, 40 + page1.height()));
}

bool PrintForm::Print_Pages(QPrinter &printer, const QPixmap &page1, const QPixmap &page2)
{
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect viewport = painter.viewport();
    const QRect window = Print_Window(page1.size(), page2.size());
    QSize size = window.size();
    size.scale(viewport.size(), Qt::KeepAspectRatio);
    painter.setViewport(viewport.x(), viewport.y(), size.width(), size.height());
    painter.setWindow(window);
    painter.drawPixmap(15, 40, page1);
    printer.newPage();
    painter.drawPixmap(15, 0, page2);
    return painter.end();
}

void PrintForm::Print_Sheet()
{
    QPrinter printer(QPrinter::ScreenResolution);
    const QPixmap page1 = Page_Picture(1, true);
    const QPixmap page2 = Page_Picture(2, true);
    QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, this);
    // The pages were drawn before the dialog: only the sheet's life counts.
    AskLoop ask("print dialog", this);
    ask.ownerOnly();
    ask.run(dialog, [&] {
        if (!Print_Pages(printer, page1, page2)) ShowMsgBox(tr("无法打印配置单！"), 3, 0, 0, this);
    });
    delete dialog;
}
