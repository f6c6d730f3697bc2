#pragma once
// Which rows and columns of a sheet land on which printed page: the paper,
// its orientation and margins, the scale or 调整为, manual breaks, the print
// area, repeated title rows and columns and the printing order. Sizes are the
// sheet view's pixels at 100% (96 to the inch), so a page holds what the view
// shows between its break lines.
#include "Workbook.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace velmora::formula {

struct PaperSize {
    QString name;   // as the 纸张大小 list shows it and the page facts write it
    double width;   // cm, portrait
    double height;
};
const std::vector<PaperSize> &paperSizes();
std::optional<PaperSize> paperSize(const QString &name);

// A page's margins in cm, read from the page setup (defaults filled in).
struct PageMargins {
    double top = 2.5, bottom = 2.5, left = 1.9, right = 1.9, header = 1.3, footer = 1.3;
};
PageMargins pageMargins(const PageSetup &page);

struct PrintedPage {
    int number = 1; // as printed: from 起始页码 on
    int rowBand = 0;
    int columnBand = 0;
    Range cells;    // the body's cells, title rows and columns not included
    bool titleRows = false;    // the repeated title rows print above the body
    bool titleColumns = false; // and the title columns left of it
};

struct PageLayout {
    bool empty = true;     // nothing to print ("未发现打印内容")
    Range area;            // the print area, or the used part of the sheet
    int scale = 100;       // percent the pages print at (调整为 works it out)
    double paperWidth = 21.0, paperHeight = 29.7; // cm, as oriented
    PageMargins margins;
    // Bands: the first row (column) of each band of pages, in order.
    std::vector<int> rowStarts;
    std::vector<int> columnStarts;
    std::vector<PrintedPage> pages; // in printing order
    // The repeated titles, -1 when none.
    int titleFirstRow = -1, titleLastRow = -1;
    int titleFirstColumn = -1, titleLastColumn = -1;

    int rowBandEnd(int band) const;
    int columnBandEnd(int band) const;
    // The page (index into pages) printing `cell`, -1 when it does not print.
    int pageOf(CellRef cell) const;
};

// The sheet's size in pixels at 100% for a row and a column: 0 when hidden.
int printRowPixels(const Worksheet &ws, int row);
int printColumnPixels(const Worksheet &ws, int column);

PageLayout layoutPages(const Worksheet &ws);

// What the header or footer section prints, its codes resolved:
// &[页码] &[总页数] &[日期] &[时间] &[路径] &[文件] &[标签] (&& is an ampersand).
struct PrintContext {
    int page = 1;
    int pages = 1;
    QString sheet;
    QString file = QStringLiteral("Book1");
    QString path;
    QDateTime now;
};
QString resolveHeaderFooter(const QString &text, const PrintContext &context);
// A section cut where its font codes change (&"宋体,加粗", &12, &B, &I, &U,
// &S), each piece's codes resolved; face "" and size 0 are the default.
struct HeaderFooterRun {
    QString text;
    QString face;
    double size = 0;
    bool bold = false, italic = false, underline = false, strike = false;
};
std::vector<HeaderFooterRun> headerFooterRuns(const QString &text, const PrintContext &context);

// The 页眉/页脚 drop-downs' presets for a sheet and book: the texts they
// show, then the centre (or left;centre;right) codes they set.
struct HeaderFooterPreset {
    QString shown;
    QString left, centre, right;
};
std::vector<HeaderFooterPreset> headerFooterPresets(const QString &sheet, const QString &book, const QDate &today);

} // namespace velmora::formula
