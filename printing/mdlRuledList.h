#pragma once
// Ruled list pages: tables of one row per record under the page header, in the body font, with
// the column, cell and page-number rules that every list layout shares, and the run of a paged
// list (rows per page, the preview's single page, the fill-up of the last page, the question on
// an empty list).

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

class Database;
class PrintTarget;
class Statement;
struct PrintJob;

enum class CellAlign { Left, Right, Centre };

struct RuledColumn {
    QString title;
    QString sample; // its width is the width of this text in the body font
    CellAlign align = CellAlign::Left;
    int width = 0;  // measured by gsbMeasureColumns
};

// n × "Ｗ" followed by one "N" (wide) or n × "N".
QString gfnsWideSample(int n);
QString gfnsNarrowSample(int n);

// Measures of the body font, taken after it is set on the target.
struct RuledMetrics {
    int charWidth = 0;  // text width of "1"
    int rowHeight = 0;  // 1.4 × text height of "1"
    int halfChar = 0;   // 0.5 × charWidth
    int textOffset = 0; // 0.2 × rowHeight: gap above the cell texts
};
RuledMetrics gfnRuledMetrics(const PrintTarget &target);
void gsbMeasureColumns(const PrintTarget &target, std::vector<RuledColumn> &columns);

// x of a text in a cell from x of width w.
double gfndCellTextX(const PrintTarget &target, const RuledMetrics &m, double x, int w, CellAlign align,
                     const QString &text);

// The title row at y0: each column's box of height `height` from y0 and its title centred.
// Returns the table width.
int gfniRuledTitleRow(PrintTarget &target, const RuledMetrics &m, const std::vector<RuledColumn> &columns,
                      int left, int y0, int height);
// A framed row at row top y: the rule across the table, then the cells.
void gsbRuledFramedRow(PrintTarget &target, const RuledMetrics &m, const std::vector<RuledColumn> &columns,
                       int left, int tableWidth, int y, const QStringList &cells);
// A boxed row at row top y: each cell in its own box.
void gsbRuledBoxedRow(PrintTarget &target, const RuledMetrics &m, const std::vector<RuledColumn> &columns,
                      int left, int y, const QStringList &cells);

// The header of every page after the page is started: the job's title at the top-left margin
// corner in 14 pt, and ending at the right limit in 9 pt "ファイル名：" with the first 60 bytes
// of `fileName` on the title's line and "印刷日時 " with the time on the next (both under the
// title where they would run into it; a text wider than the printing width on as many lines as
// it needs); the y at which the body starts, a line below the time. The font is left at 9 pt.
int printPageHeader(PrintJob &job, const QString &fileName);

// "1／2": the page number centred on the paper above the bottom edge, in the current font.
QString gfnsPageNumberText(int page, int count);
void gsbPrintPageNumber(PrintTarget &target, int page, int count, int paperWidth, int bottomEdge);

// A page's body, from where its header ends (y0) to above its page number, never runs off the
// page: it is drawn between beginPageBody and fitPageBody, and where it would leave the frame
// (smaller paper, wider margins) it is scaled down as a whole about the frame's top-left corner
// (left margin, y0) until it fits. Header and page number keep their size and place.
void beginPageBody(PrintJob &job);
// Call it just before the page number, in the page number's font.
void fitPageBody(PrintJob &job, int y0);

// The run of a job's pages: every page, or in a preview page giPageNo only; each with the
// progress call, the page header, the body (`drawBody(page, y0)`, y0 where the header ends,
// leaving the font the page number takes; fitted to the page), the progress call again and the
// page number, then a new sheet when printing.
void gsbPrintPagePlan(PrintJob &job, int pageCount, const std::function<void(int page, int y0)> &drawBody);

// A paged list in the framed style.
struct RuledPagedList {
    double fontPoints = 10;
    std::vector<RuledColumn> columns;
    int rowsPerPage = 1;
    int numberColumn = -1;   // the "No." column, numbered 1… across pages; -1 none
    bool fillUp = true;      // rules (and numbers) down to the page's capacity
    bool askWhenEmpty = true;
    int rowCount = 0;
    std::function<QStringList(int row)> cells; // row 0…rowCount-1
};

// The rows of a query, each turned into its cells.
std::vector<QStringList> gfnRuledRows(Database &db, const QString &sql,
                                      const std::function<QStringList(const Statement &row)> &cells,
                                      const QVariantList &params = {});
// A list of rows read beforehand.
void gsbSetRuledRows(RuledPagedList &list, std::vector<QStringList> rows);

// Draws the list through the job (every page, or in a preview page giPageNo only); false when
// the list is empty and the operator declined message 28.
bool gfnfPrintRuledPages(PrintJob &job, const RuledPagedList &list);
