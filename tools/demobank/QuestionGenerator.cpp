#include "QuestionGenerator.h"

#include "NumberCategories.h"
#include "Sheet.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

namespace velmora::demobank {

using formula::CellRef;
using formula::cellName;
using formula::Task;

namespace {

const char *const kSyllabus[] = {
    "Excel 2003基础知识", "工作簿与工作表操作", "数据输入与编辑", "格式设置",
    "公式与函数",         "图表",               "数据管理与分析", "打印与页面设置",
};
constexpr int kSyllabusSize = int(std::size(kSyllabus));

const char *const kPeople[] = {
    "张伟", "王芳", "李娜", "刘洋", "陈静", "杨磊", "赵敏", "黄强",
    "周杰", "吴霞", "徐明", "孙丽", "马超", "朱红", "胡军", "郭婷",
};
const char *const kDepartments[] = {"销售部", "财务部", "人事部", "技术部", "市场部", "行政部"};
const char *const kPosts[] = {"经理", "主管", "职员", "助理", "专员"};
const char *const kGoods[] = {
    "打印纸", "墨盒", "订书机", "文件夹", "签字笔", "计算器", "笔记本", "档案盒", "胶水", "剪刀",
};
const char *const kMonths[] = {"一月", "二月", "三月"};
const char *const kSubjects[] = {"语文", "数学", "英语"};
const char *const kPasswords[] = {"abc", "123", "kaoshi", "a1b2", "888"};

enum class Kind {
    Entry, Sum, Average, Max, Min, Count, Percent, Round, If, Join, Product,
    // 公式与函数: a function of each category of 插入函数.
    CountIf, SumIf, NestedIf, Lookup, DateOf, TextOf, Financial, Logical, Information, Ranking, MathOf, DaysSince,
    // Operations, checked on the workbook they leave.
    RenameSheet, InsertSheet, TabColour, DeleteRow, HideColumn, MoveSheet, HideSheet, CopySheet,
    Replace, ClearRange, Series, PasteValues, Transpose,
    FontFill, NumberFormat, MergeTitle, ColumnWidth, Currency, Conditional,
    ChartCreate, ChartTitle, ChartChangeType,
    SortOne, SortTwo, Filter,
    PageOrientation, PageScaleHeader, PrintArea, PageBreak,
    AbsoluteFill, Subtotal, Freeze, Zoom, Comment, Margins,
    NamedRange, CrossSheet, Validation, ValidationList, AdvancedFilter, AutoFormat, ChartSubtype, ChartSheet, Pivot,
    Select, GoTo, Toolbar, Bar, Unfreeze, InsertRow, InsertColumn, DeleteSheet, FillHandle, RowHeight, Border, Painter, Font,
    TitleRows, Align, FontFace, BorderStyle, Pattern, Protect,
    DateFormat, Accounting, CustomCode, ChineseNumerals,
    ProtectSheet, UnprotectSheet, ProtectBook, ProtectInput, OptionsView, OptionsGeneral, OptionsEdit, OptionsLists,
    SeriesStop, PasteOperation, PasteSkipBlanks, GroupEntry, FindWhole, Split, TaskPane, FullScreen,
    StyleApply, StyleNew, BestFit,
    SortCustomOrder, SortStrokes, FilterCustom, FilterTop, AdvancedUnique, DataFormAdd,
    PageFit, PageCenter, FooterPreset, CustomHeader, SheetPrintOptions, PrintOrder, PrintJob, RemoveBreak, MoveBreak,
    PreviewMargin,
    SaveAsPassword, SaveAsType, FileProperties, SaveAsWeb,
    ChartAxisTitles, ChartLegendPlace, ChartLabels, ChartGridlines, ChartDataTable, ChartAxisScale, ChartAreaFill, ChartMove,
    ChartTitleFont, ChartNewSheet, ChartGap,
    LinkWeb, LinkPlace, LinkMail, CommentShow,
    ValidationRangeList, ValidationLength, ValidationDates, ValidationWarning, ValidationInput,
    TextColumns, TextColumnsFixed, ImportText,
    SubtotalItems, SubtotalNested, OutlineGroup, Consolidate,
    ShapeFill, ShapeGroup,
    PictureFile, ClipArt, WordArt, TextBox, SheetBackground,
    PictureCrop, PictureTransparent, PictureCompress, OrgChart, ShapeDefault,
    WindowArrange, WindowHide, SaveBackup, ShareBook, SecurityPassword,
    PivotCross, PivotAverage, PivotExisting, PivotRefresh,
    PivotFields,
    PivotOptions, PivotDetail, PivotFormat, PivotChart, PivotCalc,
    MacroRecord,
    ManualRecalc, ShowFormulas, TracePrecedents, TextToNumber, Spelling,
    ChartSeriesAdd, ChartSeriesRemove, ChartAreas,
    Chart3DView, ChartSlant, HeaderFont,
    EvaluateFormula, WatchCells,
    DataTableOne, DataTableTwo,
    ChartAddData, ChartTrendline,
    CustomizeShow, CustomizeNew, CustomizeAdd,
};

bool isOperation(Kind kind)
{
    return kind >= Kind::RenameSheet;
}

// Which kinds of task each syllabus chapter asks; mixed practice asks all.
std::vector<Kind> kindsOf(int chapter)
{
    switch (chapter) {
    // In this order question 1 is the product the practice walk-through types, and the first paper's
    // five from this chapter (numbers 1, 11, 21, 31, 41) are a product, 冻结窗格, 显示比例, 定位 and a
    // toolbar: what a candidate does there by keyboard alone.
    case 0: return {Kind::Entry, Kind::Product, Kind::OptionsView, Kind::OptionsGeneral, Kind::Zoom, Kind::OptionsEdit,
                    Kind::OptionsLists, Kind::Toolbar, Kind::Split, Kind::TaskPane, Kind::FullScreen, Kind::Freeze,
                    Kind::Sum, Kind::Select, Kind::GoTo, Kind::Bar, Kind::Unfreeze};
    case 1: return {Kind::RenameSheet, Kind::InsertSheet, Kind::TabColour, Kind::DeleteRow, Kind::HideColumn, Kind::MoveSheet,
                    Kind::HideSheet, Kind::CopySheet, Kind::InsertRow, Kind::InsertColumn, Kind::DeleteSheet,
                    Kind::ProtectSheet, Kind::UnprotectSheet, Kind::ProtectBook, Kind::ProtectInput,
                    Kind::SaveAsPassword, Kind::SaveAsType, Kind::FileProperties, Kind::SaveAsWeb,
                    Kind::WindowArrange, Kind::WindowHide, Kind::SaveBackup, Kind::ShareBook, Kind::SecurityPassword,
                    Kind::MacroRecord,
                    Kind::EvaluateFormula, Kind::WatchCells,
                    Kind::CustomizeShow, Kind::CustomizeNew, Kind::CustomizeAdd};
    case 2: return {Kind::Entry, Kind::Replace, Kind::ClearRange, Kind::Series, Kind::PasteValues, Kind::Transpose, Kind::Comment,
                    Kind::Validation, Kind::ValidationList, Kind::FillHandle,
                    Kind::SeriesStop, Kind::PasteOperation, Kind::PasteSkipBlanks, Kind::GroupEntry, Kind::FindWhole,
                    Kind::LinkWeb, Kind::LinkPlace, Kind::LinkMail, Kind::CommentShow,
                    Kind::ValidationRangeList, Kind::ValidationLength, Kind::ValidationDates, Kind::ValidationWarning,
                    Kind::ValidationInput,
                    Kind::ShapeFill, Kind::ShapeGroup,
                    Kind::TextToNumber, Kind::Spelling,
                    Kind::PictureFile, Kind::ClipArt, Kind::WordArt, Kind::TextBox, Kind::SheetBackground,
                    Kind::OrgChart};
    case 3: return {Kind::FontFill, Kind::NumberFormat, Kind::MergeTitle, Kind::ColumnWidth, Kind::Currency, Kind::Conditional,
                    Kind::AutoFormat, Kind::RowHeight, Kind::Border, Kind::Painter, Kind::Font,
                    Kind::DateFormat, Kind::Accounting, Kind::CustomCode, Kind::ChineseNumerals,
                    Kind::Align, Kind::FontFace, Kind::BorderStyle, Kind::Pattern, Kind::Protect,
                    Kind::StyleApply, Kind::StyleNew, Kind::BestFit,
                    // 设置图片格式 and the drawing objects' looks
                    Kind::PictureCrop, Kind::PictureTransparent, Kind::PictureCompress, Kind::ShapeDefault};
    case 4: return {Kind::Sum, Kind::Average, Kind::Max, Kind::Min, Kind::Product, Kind::Count, Kind::Round, Kind::If, Kind::Percent,
                    Kind::Join, Kind::AbsoluteFill, Kind::NamedRange, Kind::CrossSheet,
                    Kind::CountIf, Kind::SumIf, Kind::NestedIf, Kind::Lookup, Kind::DateOf, Kind::TextOf, Kind::Financial,
                    Kind::Logical, Kind::Information, Kind::Ranking, Kind::MathOf, Kind::DaysSince};
    case 5: return {Kind::ChartCreate, Kind::ChartTitle, Kind::ChartChangeType, Kind::ChartSubtype, Kind::ChartSheet,
                    Kind::ChartAxisTitles, Kind::ChartLegendPlace, Kind::ChartLabels, Kind::ChartGridlines, Kind::ChartDataTable,
                    Kind::ChartAxisScale, Kind::ChartAreaFill, Kind::ChartMove, Kind::ChartTitleFont, Kind::ChartNewSheet, Kind::ChartGap,
                    Kind::ChartSeriesAdd, Kind::ChartSeriesRemove, Kind::ChartAreas,
                    Kind::Chart3DView, Kind::ChartSlant,
                    Kind::ChartAddData, Kind::ChartTrendline};
    case 6: return {Kind::SortOne, Kind::SortTwo, Kind::Filter, Kind::Subtotal, Kind::AdvancedFilter, Kind::Pivot,
                    Kind::SortCustomOrder, Kind::SortStrokes, Kind::FilterCustom, Kind::FilterTop, Kind::AdvancedUnique,
                    Kind::DataFormAdd,
                    Kind::TextColumns, Kind::TextColumnsFixed, Kind::ImportText,
                    Kind::SubtotalItems, Kind::SubtotalNested, Kind::OutlineGroup, Kind::Consolidate,
                    Kind::PivotCross, Kind::PivotAverage, Kind::PivotExisting, Kind::PivotRefresh,
                    Kind::PivotFields,
                    Kind::PivotOptions, Kind::PivotDetail, Kind::PivotFormat, Kind::PivotChart, Kind::PivotCalc,
                    Kind::DataTableOne, Kind::DataTableTwo};
    case 7: return {Kind::PageOrientation, Kind::PageScaleHeader, Kind::PrintArea, Kind::PageBreak, Kind::Margins, Kind::TitleRows,
                    Kind::PageFit, Kind::PageCenter, Kind::FooterPreset, Kind::CustomHeader, Kind::SheetPrintOptions,
                    Kind::PrintOrder, Kind::PrintJob, Kind::RemoveBreak, Kind::MoveBreak, Kind::PreviewMargin,
                    Kind::HeaderFont};
    default:
        return {Kind::Entry, Kind::Sum, Kind::Average, Kind::Max, Kind::Min, Kind::Count,
                Kind::Percent, Kind::Round, Kind::If, Kind::Join, Kind::Product,
                Kind::RenameSheet, Kind::InsertSheet, Kind::TabColour, Kind::DeleteRow, Kind::HideColumn, Kind::MoveSheet,
                Kind::HideSheet, Kind::CopySheet, Kind::Replace, Kind::ClearRange, Kind::Series, Kind::PasteValues,
                Kind::Transpose, Kind::FontFill, Kind::NumberFormat, Kind::MergeTitle, Kind::ColumnWidth, Kind::Currency,
                Kind::Conditional, Kind::ChartCreate, Kind::ChartTitle, Kind::ChartChangeType, Kind::SortOne, Kind::SortTwo,
                Kind::Filter, Kind::PageOrientation, Kind::PageScaleHeader, Kind::PrintArea, Kind::PageBreak,
                Kind::AbsoluteFill, Kind::Subtotal, Kind::Freeze, Kind::Zoom, Kind::Comment, Kind::Margins,
                Kind::NamedRange, Kind::CrossSheet, Kind::Validation, Kind::ValidationList, Kind::AdvancedFilter, Kind::AutoFormat, Kind::ChartSubtype, Kind::ChartSheet, Kind::Pivot,
                Kind::Select, Kind::GoTo, Kind::Toolbar, Kind::Bar, Kind::Unfreeze, Kind::InsertRow, Kind::InsertColumn,
                Kind::DeleteSheet, Kind::FillHandle, Kind::RowHeight, Kind::Border, Kind::Painter, Kind::Font, Kind::TitleRows,
                Kind::Align, Kind::FontFace, Kind::BorderStyle, Kind::Pattern, Kind::Protect,
                Kind::DateFormat, Kind::Accounting, Kind::CustomCode, Kind::ChineseNumerals,
                Kind::CountIf, Kind::SumIf, Kind::NestedIf, Kind::Lookup, Kind::DateOf, Kind::TextOf, Kind::Financial,
                Kind::Logical, Kind::Information, Kind::Ranking, Kind::MathOf, Kind::DaysSince,
                Kind::ProtectSheet, Kind::UnprotectSheet, Kind::ProtectBook, Kind::ProtectInput,
                Kind::OptionsView, Kind::OptionsGeneral, Kind::OptionsEdit, Kind::OptionsLists,
                Kind::SeriesStop, Kind::PasteOperation, Kind::PasteSkipBlanks, Kind::GroupEntry, Kind::FindWhole,
                Kind::Split, Kind::TaskPane, Kind::FullScreen, Kind::StyleApply, Kind::StyleNew, Kind::BestFit,
                Kind::SortCustomOrder, Kind::SortStrokes, Kind::FilterCustom, Kind::FilterTop, Kind::AdvancedUnique,
                Kind::SaveAsPassword, Kind::SaveAsType, Kind::FileProperties, Kind::SaveAsWeb,
                Kind::DataFormAdd,
                Kind::LinkWeb, Kind::LinkPlace, Kind::LinkMail, Kind::CommentShow,
                Kind::ValidationRangeList, Kind::ValidationLength, Kind::ValidationDates, Kind::ValidationWarning,
                Kind::ValidationInput, Kind::TextColumns, Kind::TextColumnsFixed, Kind::ImportText,
                Kind::ShapeFill, Kind::ShapeGroup,
                Kind::PictureFile, Kind::ClipArt, Kind::WordArt, Kind::TextBox, Kind::SheetBackground,
                Kind::PictureCrop, Kind::PictureTransparent, Kind::PictureCompress, Kind::OrgChart, Kind::ShapeDefault,
                Kind::WindowArrange, Kind::WindowHide, Kind::SaveBackup, Kind::ShareBook, Kind::SecurityPassword,
                Kind::ManualRecalc, Kind::ShowFormulas, Kind::TracePrecedents, Kind::TextToNumber, Kind::Spelling,
                Kind::EvaluateFormula, Kind::WatchCells,
                Kind::CustomizeShow, Kind::CustomizeNew, Kind::CustomizeAdd};
    }
}


// splitmix64: tiny, fast to seed, and the same sequence on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint32_t operator()()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return std::uint32_t((z ^ (z >> 31)) >> 32);
    }

private:
    std::uint64_t m_state;
};


std::uint64_t seedOf(int number)
{
    return 20030101ull * 1000003ull + std::uint64_t(number);
}

class Builder {
public:
    Builder(int number, int chapter)
        : m_rng(seedOf(number)), m_number(number), m_chapter(chapter)
    {
    }

    Question build(bool withExpected)
    {
        const std::vector<Kind> kinds = kindsOf(m_chapter);
        // A chapter's questions take its kinds in turn, so every kind is asked
        // however many a chapter has; the draw keeps the data's sequence.
        pick(int(kinds.size()));
        const Kind kind = kinds[size_t(m_number) % kinds.size()];
        // Data that already answers the task (a table already sorted) is drawn again.
        for (int attempt = 0;; ++attempt) {
            Question q = buildOnce(kind, withExpected);
            if (!isOperation(kind) || !q.task.expect.isEmpty() || attempt == 20)
                return q;
            m_task = Task{};
        }
    }

    Question buildOnce(Kind kind, bool withExpected)
    {
        m_rows = 5 + pick(4); // data rows 2..m_rows+1
        QString wording;
        switch (kind) {
        case Kind::Entry: wording = entry(); break;
        case Kind::Sum: wording = aggregate(QStringLiteral("SUM"), QStringLiteral("合计"), QStringLiteral("合计")); break;
        case Kind::Average: wording = aggregate(QStringLiteral("AVERAGE"), QStringLiteral("平均值"), QStringLiteral("平均值")); break;
        case Kind::Max: wording = aggregate(QStringLiteral("MAX"), QStringLiteral("最大值"), QStringLiteral("最高值")); break;
        case Kind::Min: wording = aggregate(QStringLiteral("MIN"), QStringLiteral("最小值"), QStringLiteral("最低值")); break;
        case Kind::Count: wording = count(); break;
        case Kind::Percent: wording = percent(); break;
        case Kind::Round: wording = round(); break;
        case Kind::If: wording = condition(); break;
        case Kind::Join: wording = join(); break;
        case Kind::Product: wording = product(); break;
        case Kind::CountIf: wording = countIf(); break;
        case Kind::SumIf: wording = sumIf(); break;
        case Kind::NestedIf: wording = nestedIf(); break;
        case Kind::Lookup: wording = lookup(); break;
        case Kind::DateOf: wording = dateOf(); break;
        case Kind::TextOf: wording = textOf(); break;
        case Kind::Financial: wording = financial(); break;
        case Kind::Logical: wording = logical(); break;
        case Kind::Information: wording = information(); break;
        case Kind::Ranking: wording = ranking(); break;
        case Kind::MathOf: wording = mathOf(); break;
        case Kind::DaysSince: wording = daysSince(); break;
        default: wording = operation(kind); break;
        }
        Question q;
        q.ti = wording;
        m_task.text = q.ti;
        if (isOperation(kind)) {
            m_task.answer = QStringLiteral("@solution");
            // The expected state: what the model solution changes.
            QString error;
            auto book = formula::startingBook(m_task, &error);
            if (book) {
                formula::Workbook solved = *book;
                for (const QString &step : m_task.solution)
                    solved.run(step, &error);
                m_task.expect = formula::diffFacts(book->facts(), solved.facts());
                // A drawing object is placed and sized by hand: where and how big count only where the wording says.
                for (auto it = m_task.expect.begin(); it != m_task.expect.end(); ++it) {
                    if (it.key().startsWith(QLatin1String("object ")))
                        it.value().remove(QRegularExpression(QStringLiteral(";(cell|offset|size)=[^;]*")));
                }
            }
        } else if (withExpected) {
            formula::Sheet sheet;
            formula::fillSheet(m_task, sheet);
            sheet.setInput(m_task.target, m_task.answer);
            m_task.expected = sheet.value(m_task.target);
        }
        q.task = m_task;
        return q;
    }

private:
    int pick(int n) { return int(m_rng() % std::uint32_t(n)); }
    // A picture folder with the asked picture and a decoy beside it: {folder, name, decoy's name}.
    std::tuple<QString, QString, QString> placePictures()
    {
        const char *const folders[] = {"D:\\图片", "D:\\素材", "我的文档\\我的图片"};
        const char *const names[] = {"风景.jpg", "标志.bmp", "花卉.gif", "校园.png", "产品.jpg"};
        const char *const colours[] = {"#6699cc", "#cc6633", "#99cc66", "#cc99cc", "#ffcc33"};
        const QString folder = pickOf(folders, 3);
        const int n = pick(5), other = (n + 1 + pick(4)) % 5;
        m_task.start << QStringLiteral("folder %1").arg(folder)
                     << QStringLiteral("file %1\\%2 picture %3 %4x%5").arg(folder, QString::fromUtf8(names[n]), QLatin1String(colours[n])).arg(80 + 16 * n).arg(60 + 8 * n)
                     << QStringLiteral("file %1\\%2 picture %3 64x64").arg(folder, QString::fromUtf8(names[other]), QLatin1String(colours[other]));
        return {folder, QString::fromUtf8(names[n]), QString::fromUtf8(names[other])};
    }
    QString pickOf(const char *const *list, int n) { return QString::fromUtf8(list[pick(n)]); }

    void set(int row, int column, const QString &input) { m_task.cells.emplace_back(CellRef{row, column}, input); }
    static QString at(int row, int column) { return cellName(CellRef{row, column}); }
    QString range(int column) const { return at(1, column) + QLatin1Char(':') + at(m_rows, column); }

    // Distinct names for the data rows.
    QStringList names(const char *const *list, int n)
    {
        QStringList all;
        for (int i = 0; i < n; ++i)
            all << QString::fromUtf8(list[i]);
        QStringList chosen;
        while (chosen.size() < m_rows) {
            const QString name = all.takeAt(pick(int(all.size())));
            chosen << name;
        }
        return chosen;
    }

    // Sales sheet: 姓名 | 一月 | 二月 | 三月.
    void salesSheet()
    {
        m_table = QStringLiteral("销售统计表");
        set(0, 0, QStringLiteral("姓名"));
        for (int m = 0; m < 3; ++m)
            set(0, 1 + m, QString::fromUtf8(kMonths[m]));
        m_names = names(kPeople, int(std::size(kPeople)));
        for (int r = 1; r <= m_rows; ++r) {
            set(r, 0, m_names[r - 1]);
            for (int m = 0; m < 3; ++m)
                set(r, 1 + m, QString::number(800 + 10 * pick(900)));
        }
    }

    // Department sales: 部门 | 姓名 | 销售额, three departments mixed.
    void departmentSalesSheet()
    {
        m_table = QStringLiteral("部门销售表");
        set(0, 0, QStringLiteral("部门"));
        set(0, 1, QStringLiteral("姓名"));
        set(0, 2, QStringLiteral("销售额"));
        m_names = names(kPeople, int(std::size(kPeople)));
        for (int r = 1; r <= m_rows; ++r) {
            set(r, 0, pickOf(kDepartments, 3));
            set(r, 1, m_names[r - 1]);
            set(r, 2, QString::number(1000 + 10 * pick(900)));
        }
    }

    // Regional sales: 地区 | 季度 | 产品 | 销售额, every region and quarter present.
    void regionSalesSheet()
    {
        static const char *const regions[] = {"华东", "华北", "华南"};
        static const char *const quarters[] = {"一季度", "二季度"};
        static const char *const products[] = {"电视", "冰箱"};
        m_table = QStringLiteral("地区销售表");
        set(0, 0, QStringLiteral("地区"));
        set(0, 1, QStringLiteral("季度"));
        set(0, 2, QStringLiteral("产品"));
        set(0, 3, QStringLiteral("销售额"));
        for (int r = 1; r <= m_rows; ++r) {
            set(r, 0, QString::fromUtf8(r <= 3 ? regions[r - 1] : regions[pick(3)]));
            set(r, 1, QString::fromUtf8(r <= 2 ? quarters[r - 1] : quarters[pick(2)]));
            set(r, 2, QString::fromUtf8(products[pick(2)]));
            set(r, 3, QString::number(100 + 10 * pick(90)));
        }
    }

    // Marks sheet: 姓名 | 语文 | 数学 | 英语, with some marks below 60.
    void marksSheet(bool absentees = false)
    {
        m_table = QStringLiteral("期末成绩表");
        set(0, 0, QStringLiteral("姓名"));
        for (int s = 0; s < 3; ++s)
            set(0, 1 + s, QString::fromUtf8(kSubjects[s]));
        m_names = names(kPeople, int(std::size(kPeople)));
        const int absentRow = absentees ? 1 + pick(m_rows) : -1;
        const int absentColumn = 1 + pick(3);
        for (int r = 1; r <= m_rows; ++r) {
            set(r, 0, m_names[r - 1]);
            for (int s = 0; s < 3; ++s) {
                if (r == absentRow && 1 + s == absentColumn)
                    set(r, 1 + s, QStringLiteral("缺考"));
                else
                    set(r, 1 + s, QString::number(35 + pick(66)));
            }
        }
        m_absentColumn = absentColumn;
    }

    // Purchase sheet: 商品名称 | 单价 | 数量.
    void goodsSheet()
    {
        m_table = QStringLiteral("办公用品采购表");
        set(0, 0, QStringLiteral("商品名称"));
        set(0, 1, QStringLiteral("单价"));
        set(0, 2, QStringLiteral("数量"));
        m_names = names(kGoods, int(std::size(kGoods)));
        for (int r = 1; r <= m_rows; ++r) {
            set(r, 0, m_names[r - 1]);
            set(r, 1, QString::number((25 + pick(1175)) / 10.0, 'f', 1));
            set(r, 2, QString::number(1 + pick(50)));
        }
    }

    // Staff list: 姓名 | 部门 | 职务.
    void staffSheet()
    {
        m_table = QStringLiteral("员工通讯录");
        set(0, 0, QStringLiteral("姓名"));
        set(0, 1, QStringLiteral("部门"));
        set(0, 2, QStringLiteral("职务"));
        m_names = names(kPeople, int(std::size(kPeople)));
        for (int r = 1; r <= m_rows; ++r) {
            set(r, 0, m_names[r - 1]);
            set(r, 1, pickOf(kDepartments, int(std::size(kDepartments))));
            set(r, 2, pickOf(kPosts, int(std::size(kPosts))));
        }
    }

    QString entry()
    {
        salesSheet();
        if (pick(2) == 0) {
            const int row = m_rows + 1;
            m_task.target = CellRef{row, 0};
            m_task.answer = QStringLiteral("合计");
            return QStringLiteral("在“%1”的%2单元格中输入文字“合计”。").arg(m_table, at(row, 0));
        }
        // One sales figure is still missing.
        const int row = 1 + pick(m_rows);
        const int column = 1 + pick(3);
        const QString value = m_task.cells.back().second; // any figure of the sheet will do
        auto &cells = m_task.cells;
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            if (it->first == CellRef{row, column}) {
                cells.erase(it);
                break;
            }
        }
        m_task.target = CellRef{row, column};
        m_task.answer = value;
        return QStringLiteral("在“%1”的%2单元格中输入%3%4份的销售额%5。")
            .arg(m_table, at(row, column), m_names[row - 1], QString::fromUtf8(kMonths[column - 1]), value);
    }

    QString aggregate(const QString &function, const QString &what, const QString &label)
    {
        QString subject;
        int column = 1 + pick(3);
        switch (pick(2)) {
        case 0:
            salesSheet();
            subject = QStringLiteral("所有员工%1份销售额").arg(QString::fromUtf8(kMonths[column - 1]));
            break;
        default:
            marksSheet();
            subject = QStringLiteral("全班%1成绩").arg(QString::fromUtf8(kSubjects[column - 1]));
            break;
        }
        const int row = m_rows + 1;
        set(row, 0, label);
        m_task.target = CellRef{row, column};
        m_task.function = function;
        m_task.answer = QStringLiteral("=%1(%2)").arg(function, range(column));
        return QStringLiteral("在“%1”的%2单元格中，使用%3函数计算%4的%5。")
            .arg(m_table, at(row, column), function, subject, what);
    }

    QString count()
    {
        marksSheet(true);
        const int column = m_absentColumn;
        const int row = m_rows + 1;
        set(row, 0, QStringLiteral("参考人数"));
        m_task.target = CellRef{row, column};
        m_task.function = QStringLiteral("COUNT");
        m_task.answer = QStringLiteral("=COUNT(%1)").arg(range(column));
        return QStringLiteral("在“%1”的%2单元格中，使用COUNT函数统计%3参加考试的人数（缺考者不计）。")
            .arg(m_table, at(row, column), QString::fromUtf8(kSubjects[column - 1]));
    }

    QString percent()
    {
        salesSheet();
        const int column = 1 + pick(3);
        const int totalRow = m_rows + 1;
        set(totalRow, 0, QStringLiteral("合计"));
        set(totalRow, column, QStringLiteral("=SUM(%1)").arg(range(column)));
        set(0, 4, QStringLiteral("所占比例"));
        const int row = 1 + pick(m_rows);
        m_task.target = CellRef{row, 4};
        m_task.formulaRequired = true;
        m_task.answer = QStringLiteral("=%1/%2").arg(at(row, column), at(totalRow, column));
        return QStringLiteral("在“%1”的%2单元格中用公式计算%3%4份的销售额占%4份合计（%5单元格）的比例（销售额÷合计，结果保留小数形式）。")
            .arg(m_table, at(row, 4), m_names[row - 1], QString::fromUtf8(kMonths[column - 1]), at(totalRow, column));
    }

    QString round()
    {
        marksSheet();
        set(0, 4, QStringLiteral("平均分"));
        for (int r = 1; r <= m_rows; ++r)
            set(r, 4, QStringLiteral("=AVERAGE(%1:%2)").arg(at(r, 1), at(r, 3)));
        set(0, 5, QStringLiteral("保留小数"));
        const int row = 1 + pick(m_rows);
        const int digits = pick(3);
        m_task.target = CellRef{row, 5};
        m_task.function = QStringLiteral("ROUND");
        m_task.answer = QStringLiteral("=ROUND(%1,%2)").arg(at(row, 4)).arg(digits);
        m_task.tolerance = 1e-9;
        const QString how = digits == 0 ? QStringLiteral("取整（保留0位小数）") : QStringLiteral("保留%1位小数").arg(digits);
        return QStringLiteral("在“%1”的%2单元格中，使用ROUND函数将%3的平均分（%4单元格）%5。")
            .arg(m_table, at(row, 5), m_names[row - 1], at(row, 4), how);
    }

    QString condition()
    {
        marksSheet();
        const int subject = 1 + pick(3);
        set(0, 4, QStringLiteral("是否及格"));
        const int row = 1 + pick(m_rows);
        m_task.target = CellRef{row, 4};
        m_task.function = QStringLiteral("IF");
        m_task.answer = QStringLiteral("=IF(%1>=60,\"及格\",\"不及格\")").arg(at(row, subject));
        return QStringLiteral("在“%1”的%2单元格中，使用IF函数判断%3的%4成绩：大于或等于60分显示“及格”，否则显示“不及格”。")
            .arg(m_table, at(row, 4), m_names[row - 1], QString::fromUtf8(kSubjects[subject - 1]));
    }

    QString join()
    {
        staffSheet();
        set(0, 3, QStringLiteral("部门与职务"));
        const int row = 1 + pick(m_rows);
        m_task.target = CellRef{row, 3};
        m_task.formulaRequired = true;
        m_task.answer = QStringLiteral("=%1&%2").arg(at(row, 1), at(row, 2));
        QString example;
        for (const auto &[ref, input] : m_task.cells) {
            if (ref == CellRef{row, 1})
                example.prepend(input);
            else if (ref == CellRef{row, 2})
                example.append(input);
        }
        return QStringLiteral("在“%1”的%2单元格中，使用“&”运算符将%3单元格的部门与%4单元格的职务连接起来（如“%5”）。")
            .arg(m_table, at(row, 3), at(row, 1), at(row, 2), example);
    }

    QString product()
    {
        goodsSheet();
        set(0, 3, QStringLiteral("金额"));
        const int row = 1 + pick(m_rows);
        m_task.target = CellRef{row, 3};
        m_task.formulaRequired = true;
        m_task.answer = QStringLiteral("=%1*%2").arg(at(row, 1), at(row, 2));
        return QStringLiteral("在“%1”的%2单元格中用公式计算%3的金额（金额=单价×数量）。")
            .arg(m_table, at(row, 3), m_names[row - 1]);
    }

    // The function asked for in `cell`; half the time the way there is named too.
    QString functionTask(int row, int column, const QString &function, const QString &answer, const QString &category,
                         const QString &what)
    {
        m_task.target = CellRef{row, column};
        m_task.function = function;
        m_task.answer = answer;
        switch (pick(3)) {
        case 0:
            return QStringLiteral("在“%1”的%2单元格中，使用%3函数%4。").arg(m_table, at(row, column), function, what);
        case 1:
            return QStringLiteral("选中“%1”的%2单元格，通过“插入→函数”打开“插入函数”对话框，在“%3”类别中选择%4函数，%5。")
                .arg(m_table, at(row, column), category, function, what);
        default:
            return QStringLiteral("利用编辑栏左侧的“插入函数”按钮，在%1单元格中用%2函数%3（%2函数属于“%4”类别）。")
                .arg(at(row, column), function, what, category);
        }
    }

    QString countIf()
    {
        if (pick(2) == 0) {
            marksSheet();
            const int subject = 1 + pick(3);
            const int bar = 60 + 10 * pick(3);
            set(m_rows + 1, 0, QStringLiteral("人数"));
            return functionTask(m_rows + 1, subject, QStringLiteral("COUNTIF"),
                                QStringLiteral("=COUNTIF(%1,\">=%2\")").arg(range(subject)).arg(bar), QStringLiteral("统计"),
                                QStringLiteral("统计%1成绩在%2分及以上的人数").arg(QString::fromUtf8(kSubjects[subject - 1])).arg(bar));
        }
        departmentSalesSheet();
        const QString department = pickOf(kDepartments, 3);
        set(0, 4, department + QStringLiteral("人数"));
        return functionTask(1, 4, QStringLiteral("COUNTIF"), QStringLiteral("=COUNTIF(%1,\"%2\")").arg(range(0), department),
                            QStringLiteral("统计"), QStringLiteral("统计%1的人数").arg(department));
    }

    QString sumIf()
    {
        departmentSalesSheet();
        const QString department = pickOf(kDepartments, 3);
        set(0, 4, department + QStringLiteral("销售额"));
        if (pick(2) == 0)
            return functionTask(1, 4, QStringLiteral("SUMIF"),
                                QStringLiteral("=SUMIF(%1,\"%2\",%3)").arg(range(0), department, range(2)), QStringLiteral("数学与三角函数"),
                                QStringLiteral("计算%1的销售额合计").arg(department));
        const int bar = 1000 + 1000 * pick(5);
        return functionTask(1, 4, QStringLiteral("SUMIF"), QStringLiteral("=SUMIF(%1,\">%2\")").arg(range(2)).arg(bar),
                            QStringLiteral("数学与三角函数"), QStringLiteral("计算销售额大于%1的销售额之和").arg(bar));
    }

    QString nestedIf()
    {
        marksSheet();
        const int subject = 1 + pick(3);
        set(0, 4, QStringLiteral("等级"));
        const int row = 1 + pick(m_rows);
        const QString mark = at(row, subject);
        m_task.target = CellRef{row, 4};
        m_task.function = QStringLiteral("IF");
        m_task.answer = QStringLiteral("=IF(%1>=85,\"优秀\",IF(%1>=60,\"及格\",\"不及格\"))").arg(mark);
        return QStringLiteral("在“%1”的%2单元格中，用嵌套的IF函数按%3的%4成绩（%5单元格）评定等级：85分及以上为“优秀”，"
                              "60至84分为“及格”，60分以下为“不及格”。")
            .arg(m_table, at(row, 4), m_names[row - 1], QString::fromUtf8(kSubjects[subject - 1]), mark);
    }

    QString lookup()
    {
        departmentSalesSheet();
        const int row = 1 + pick(m_rows);
        set(0, 4, QStringLiteral("查询姓名"));
        set(1, 4, m_names[row - 1]);
        set(0, 5, QStringLiteral("销售额"));
        const QString table = QStringLiteral("%1:%2").arg(at(1, 1), at(m_rows, 2));
        if (pick(2) == 0)
            return functionTask(1, 5, QStringLiteral("VLOOKUP"), QStringLiteral("=VLOOKUP(%1,%2,2,FALSE)").arg(at(1, 4), table),
                                QStringLiteral("查找与引用"),
                                QStringLiteral("按%1单元格中的姓名，在%2中精确查找此人的销售额").arg(at(1, 4), table));
        return functionTask(1, 5, QStringLiteral("INDEX"), QStringLiteral("=INDEX(%1,%2)").arg(range(2)).arg(row),
                            QStringLiteral("查找与引用"),
                            QStringLiteral("返回%1区域中第%2个销售额（%3的销售额）").arg(range(2)).arg(row).arg(m_names[row - 1]));
    }

    // Staff with the day each joined: 姓名 | 部门 | 入职日期.
    void joinedSheet()
    {
        m_table = QStringLiteral("员工档案");
        set(0, 0, QStringLiteral("姓名"));
        set(0, 1, QStringLiteral("部门"));
        set(0, 2, QStringLiteral("入职日期"));
        m_names = names(kPeople, int(std::size(kPeople)));
        for (int r = 1; r <= m_rows; ++r) {
            set(r, 0, m_names[r - 1]);
            set(r, 1, pickOf(kDepartments, int(std::size(kDepartments))));
            set(r, 2, QStringLiteral("%1-%2-%3").arg(1990 + pick(15)).arg(1 + pick(12)).arg(1 + pick(28)));
        }
    }

    QString dateOf()
    {
        joinedSheet();
        const int row = 1 + pick(m_rows);
        if (pick(2) == 0) {
            set(0, 3, QStringLiteral("入职年份"));
            return functionTask(row, 3, QStringLiteral("YEAR"), QStringLiteral("=YEAR(%1)").arg(at(row, 2)), QStringLiteral("日期与时间"),
                                QStringLiteral("求出%1的入职年份").arg(m_names[row - 1]));
        }
        set(0, 3, QStringLiteral("入职月份"));
        return functionTask(row, 3, QStringLiteral("MONTH"), QStringLiteral("=MONTH(%1)").arg(at(row, 2)), QStringLiteral("日期与时间"),
                            QStringLiteral("求出%1入职的月份").arg(m_names[row - 1]));
    }

    // Volatile: judged against the day it is answered.
    QString daysSince()
    {
        joinedSheet();
        const int row = 1 + pick(m_rows);
        set(0, 3, QStringLiteral("工龄"));
        return functionTask(row, 3, QStringLiteral("TODAY"), QStringLiteral("=YEAR(TODAY())-YEAR(%1)").arg(at(row, 2)),
                            QStringLiteral("日期与时间"),
                            QStringLiteral("（与YEAR函数一起）计算%1的工龄：今年的年份减去入职年份").arg(m_names[row - 1]));
    }

    QString textOf()
    {
        staffSheet();
        const int row = 1 + pick(m_rows);
        if (pick(2) == 0) {
            set(0, 3, QStringLiteral("姓氏"));
            return functionTask(row, 3, QStringLiteral("LEFT"), QStringLiteral("=LEFT(%1,1)").arg(at(row, 0)), QStringLiteral("文本"),
                                QStringLiteral("取出%1单元格中姓名的第一个字（姓氏）").arg(at(row, 0)));
        }
        set(0, 3, QStringLiteral("姓名字数"));
        return functionTask(row, 3, QStringLiteral("LEN"), QStringLiteral("=LEN(%1)").arg(at(row, 0)), QStringLiteral("文本"),
                            QStringLiteral("计算%1单元格中姓名的字数").arg(at(row, 0)));
    }

    QString financial()
    {
        m_rows = 3;
        const bool loan = pick(2) == 0;
        m_table = loan ? QStringLiteral("贷款计算表") : QStringLiteral("储蓄计算表");
        set(0, 0, loan ? QStringLiteral("贷款金额") : QStringLiteral("每月存款"));
        set(0, 1, QString::number(loan ? 10000 * (5 + pick(46)) : 100 * (5 + pick(46))));
        set(1, 0, QStringLiteral("年利率"));
        set(1, 1, QStringLiteral("%1%").arg(QString::number((30 + 5 * pick(9)) / 10.0)));
        set(2, 0, QStringLiteral("年限"));
        set(2, 1, QString::number(1 + pick(20)));
        set(3, 0, loan ? QStringLiteral("每月还款额") : QStringLiteral("到期金额"));
        m_task.tolerance = 0.005;
        if (loan)
            return functionTask(3, 1, QStringLiteral("PMT"), QStringLiteral("=PMT(B2/12,B3*12,B1)"), QStringLiteral("财务"),
                                QStringLiteral("按月计算等额还款的每月还款额（月利率为年利率/12，期数为年限×12，贷款金额为现值）"));
        return functionTask(3, 1, QStringLiteral("FV"), QStringLiteral("=FV(B2/12,B3*12,-B1)"), QStringLiteral("财务"),
                            QStringLiteral("计算每月月末存入B1的金额、到期时的本利和（月利率为年利率/12，期数为年限×12）"));
    }

    QString logical()
    {
        marksSheet();
        const int row = 1 + pick(m_rows);
        if (pick(2) == 0) {
            set(0, 4, QStringLiteral("全部及格"));
            return functionTask(row, 4, QStringLiteral("AND"),
                                QStringLiteral("=AND(%1>=60,%2>=60,%3>=60)").arg(at(row, 1), at(row, 2), at(row, 3)), QStringLiteral("逻辑"),
                                QStringLiteral("判断%1的三科成绩是否都在60分及以上（结果为TRUE或FALSE）").arg(m_names[row - 1]));
        }
        set(0, 4, QStringLiteral("有优秀科目"));
        return functionTask(row, 4, QStringLiteral("OR"),
                            QStringLiteral("=OR(%1>=90,%2>=90,%3>=90)").arg(at(row, 1), at(row, 2), at(row, 3)), QStringLiteral("逻辑"),
                            QStringLiteral("判断%1是否有一科成绩在90分及以上（结果为TRUE或FALSE）").arg(m_names[row - 1]));
    }

    QString information()
    {
        marksSheet(true);
        const int column = m_absentColumn;
        int row = 1;
        for (int r = 1; r <= m_rows; ++r) {
            if (input(r, column) == QStringLiteral("缺考"))
                row = r;
        }
        if (pick(2) == 0)
            row = row % m_rows + 1; // a mark, not the absence
        set(0, 4, QStringLiteral("检查"));
        if (pick(2) == 0)
            return functionTask(row, 4, QStringLiteral("ISNUMBER"), QStringLiteral("=ISNUMBER(%1)").arg(at(row, column)),
                                QStringLiteral("信息"), QStringLiteral("判断%1单元格中是否为数值").arg(at(row, column)));
        return functionTask(row, 4, QStringLiteral("ISTEXT"), QStringLiteral("=ISTEXT(%1)").arg(at(row, column)), QStringLiteral("信息"),
                            QStringLiteral("判断%1单元格中是否为文本").arg(at(row, column)));
    }

    QString ranking()
    {
        marksSheet();
        const int subject = 1 + pick(3);
        const int row = 1 + pick(m_rows);
        switch (pick(3)) {
        case 0:
            set(0, 4, QStringLiteral("名次"));
            return functionTask(row, 4, QStringLiteral("RANK"),
                                QStringLiteral("=RANK(%1,$%2$2:$%2$%3)").arg(at(row, subject), formula::columnName(subject)).arg(m_rows + 1),
                                QStringLiteral("统计"),
                                QStringLiteral("计算%1的%2成绩在全班的名次（从高到低）").arg(m_names[row - 1], QString::fromUtf8(kSubjects[subject - 1])));
        case 1:
            set(m_rows + 1, 0, QStringLiteral("第二名"));
            return functionTask(m_rows + 1, subject, QStringLiteral("LARGE"), QStringLiteral("=LARGE(%1,2)").arg(range(subject)),
                                QStringLiteral("统计"), QStringLiteral("求出%1成绩中第二高的分数").arg(QString::fromUtf8(kSubjects[subject - 1])));
        default:
            set(m_rows + 1, 0, QStringLiteral("中位数"));
            return functionTask(m_rows + 1, subject, QStringLiteral("MEDIAN"), QStringLiteral("=MEDIAN(%1)").arg(range(subject)),
                                QStringLiteral("统计"), QStringLiteral("求出%1成绩的中位数").arg(QString::fromUtf8(kSubjects[subject - 1])));
        }
    }

    QString mathOf()
    {
        goodsSheet();
        if (pick(2) == 0) {
            set(m_rows + 1, 0, QStringLiteral("总金额"));
            return functionTask(m_rows + 1, 2, QStringLiteral("SUMPRODUCT"),
                                QStringLiteral("=SUMPRODUCT(%1,%2)").arg(range(1), range(2)), QStringLiteral("数学与三角函数"),
                                QStringLiteral("计算全部商品的总金额（各商品单价×数量之和）"));
        }
        const int row = 1 + pick(m_rows);
        set(0, 3, QStringLiteral("单价取整"));
        return functionTask(row, 3, QStringLiteral("INT"), QStringLiteral("=INT(%1)").arg(at(row, 1)), QStringLiteral("数学与三角函数"),
                            QStringLiteral("将%1的单价（%2单元格）向下取整").arg(m_names[row - 1], at(row, 1)));
    }

    void step(const QString &text) { m_task.solution << text; }
    // A bar hidden at the start to be shown again, or one to hide.
    QString showOrHide(const QString &bar, const QString &called, const QString &route)
    {
        if (pick(2) == 0) {
            m_task.start << QStringLiteral("bar %1 off").arg(bar);
            step(QStringLiteral("bar %1 on").arg(bar));
            return QStringLiteral("窗口中的%1不见了，请将它重新显示出来（%2）。").arg(called, route);
        }
        step(QStringLiteral("bar %1 off").arg(bar));
        return QStringLiteral("隐藏%1（%2）。").arg(called, route);
    }
    QString lastRow() const { return QString::number(m_rows + 1); }
    QString table(int lastColumn = 3) const { return QStringLiteral("A1:%1").arg(at(m_rows, lastColumn)); }
    QString input(int row, int column) const
    {
        for (const auto &[ref, text] : m_task.cells) {
            if (ref == CellRef{row, column})
                return text;
        }
        return QString();
    }

    QString operation(Kind kind)
    {
        static const char *const colours[][2] = {{"红色", "#ff0000"}, {"黄色", "#ffff00"}, {"蓝色", "#0000ff"}, {"鲜绿", "#00ff00"}};
        switch (kind) {
        case Kind::RenameSheet: {
            salesSheet();
            m_task.kind = QStringLiteral("sheet.rename");
            const char *const names[] = {"销售统计", "一季度销售", "销售数据", "业绩表"};
            const QString name = pickOf(names, 4);
            step(QStringLiteral("renamesheet Sheet1 %1").arg(name));
            return QStringLiteral("将存放“%1”的工作表“Sheet1”重命名为“%2”。").arg(m_table, name);
        }
        case Kind::InsertSheet: {
            staffSheet();
            m_task.kind = QStringLiteral("sheet.insert");
            const char *const names[] = {"通讯录备份", "部门汇总", "新员工", "值班表"};
            const QString name = pickOf(names, 4);
            const int before = 2 + pick(2);
            step(QStringLiteral("activate Sheet%1").arg(before));
            step(QStringLiteral("insertsheet Sheet4"));
            step(QStringLiteral("renamesheet Sheet4 %1").arg(name));
            return QStringLiteral("在工作表“Sheet%1”之前插入一张新工作表，并将其命名为“%2”。").arg(before).arg(name);
        }
        case Kind::TabColour: {
            salesSheet();
            m_task.kind = QStringLiteral("sheet.tabcolor");
            const int c = pick(4);
            const int sheet = 1 + pick(3);
            step(QStringLiteral("tabcolor Sheet%1 %2").arg(sheet).arg(QLatin1String(colours[c][1])));
            return QStringLiteral("将工作表“Sheet%1”的标签颜色设置为“%2”。").arg(sheet).arg(QString::fromUtf8(colours[c][0]));
        }
        case Kind::DeleteRow: {
            staffSheet();
            m_task.kind = QStringLiteral("rows.delete");
            const int row = 1 + pick(m_rows);
            step(QStringLiteral("deleterows %1:%1").arg(row + 1));
            return QStringLiteral("员工%1已离职：删除“%2”中%1所在的整行（第%3行）。").arg(m_names[row - 1], m_table).arg(row + 1);
        }
        case Kind::HideColumn: {
            staffSheet();
            m_task.kind = QStringLiteral("columns.hide");
            const int column = 1 + pick(2);
            step(QStringLiteral("hidecols %1:%1").arg(formula::columnName(column)));
            return QStringLiteral("隐藏“%1”中的“%2”列（%3列）。").arg(m_table, input(0, column), formula::columnName(column));
        }
        case Kind::MoveSheet: {
            salesSheet();
            m_task.kind = QStringLiteral("sheet.move");
            step(QStringLiteral("movesheet Sheet1 3"));
            return QStringLiteral("将存放“%1”的工作表“Sheet1”移动到所有工作表之后（移至最后）。").arg(m_table);
        }
        case Kind::Replace: {
            staffSheet();
            m_task.kind = QStringLiteral("edit.replace");
            const QString from = input(1 + pick(m_rows), 1);
            const char *const names[] = {"营销部", "综合部", "研发部", "客服部"};
            const QString to = pickOf(names, 4);
            step(QStringLiteral("replace %1 %2").arg(from, to));
            return QStringLiteral("使用“查找和替换”，将“%1”中所有的“%2”替换为“%3”。").arg(m_table, from, to);
        }
        case Kind::ClearRange: {
            salesSheet();
            m_task.kind = QStringLiteral("edit.clearcontents");
            const int column = 1 + pick(3);
            const QString range = QStringLiteral("%1:%2").arg(at(1, column), at(m_rows, column));
            m_task.start << QStringLiteral("format %1 numfmt=#,##0 fill=#ccffcc").arg(range);
            step(QStringLiteral("clear %1").arg(range));
            return QStringLiteral("清除“%1”中%2份销售额（%3）的内容，保留这些单元格的格式。")
                .arg(m_table, QString::fromUtf8(kMonths[column - 1]), range);
        }
        case Kind::Series: {
            staffSheet();
            m_task.kind = QStringLiteral("edit.series");
            set(0, 3, QStringLiteral("工号"));
            const int start = 1001 + 100 * pick(5);
            const QString range = QStringLiteral("D2:D%1").arg(m_rows + 1);
            step(QStringLiteral("series %1 %2 1").arg(range).arg(start));
            return QStringLiteral("在“%1”的%2中填充工号序列：从%3开始，步长为1（可用“编辑→填充→序列”）。").arg(m_table, range).arg(start);
        }
        case Kind::FontFill: {
            salesSheet();
            m_task.kind = QStringLiteral("format.font-fill");
            const int c = pick(4);
            step(QStringLiteral("format A1:D1 bold=1"));
            step(QStringLiteral("format A1:D1 fill=%1").arg(QLatin1String(colours[c][1])));
            return QStringLiteral("将“%1”的标题行（A1:D1）设置为加粗，并填充“%2”底纹。").arg(m_table, QString::fromUtf8(colours[c][0]));
        }
        case Kind::NumberFormat: {
            goodsSheet();
            m_task.kind = QStringLiteral("format.number");
            const int digits = 1 + pick(2);
            const QString range = QStringLiteral("B2:B%1").arg(m_rows + 1);
            step(QStringLiteral("format %1 numfmt=0.%2").arg(range, QString(digits, u'0')));
            return QStringLiteral("使用“单元格格式”对话框，将“%1”的单价（%2）设置为数值格式，保留%3位小数（不用千位分隔符）。")
                .arg(m_table, range).arg(digits);
        }
        case Kind::MergeTitle: {
            salesSheet();
            m_task.kind = QStringLiteral("format.merge");
            m_task.start << QStringLiteral("insertrows 1:1") << QStringLiteral("enter A1 %1").arg(m_table);
            step(QStringLiteral("merge A1:D1"));
            return QStringLiteral("将标题“%1”所在的A1:D1单元格合并及居中。").arg(m_table);
        }
        case Kind::ColumnWidth: {
            staffSheet();
            m_task.kind = QStringLiteral("format.colwidth");
            const int width = 12 + 2 * pick(5);
            const int column = pick(3);
            step(QStringLiteral("colwidth %1:%1 %2").arg(formula::columnName(column)).arg(width));
            return QStringLiteral("将“%1”%2列的列宽设置为%3。").arg(m_table, formula::columnName(column)).arg(width);
        }
        case Kind::Currency: {
            goodsSheet();
            m_task.kind = QStringLiteral("format.currency");
            const QString range = QStringLiteral("B2:B%1").arg(m_rows + 1);
            // The toolbar's 货币样式 is the 会计专用 code; the dialog's 货币 category is another format.
            if (pick(2) == 0) {
                step(QStringLiteral("format %1 %2").arg(range, formula::quoteWord(QStringLiteral("numfmt=_ ¥* #,##0.00_ ;_ ¥* -#,##0.00_ ;_ ¥* \"-\"??_ ;_ @_ "))));
                return QStringLiteral("单击“格式”工具栏上的“货币样式”按钮，将“%1”的单价（%2）设置为货币样式。").arg(m_table, range);
            }
            formula::NumberChoice choice;
            choice.category = formula::NumberCategory::Currency;
            choice.decimals = 2;
            choice.symbol = 1; // ¥
            step(QStringLiteral("format %1 %2").arg(range, formula::quoteWord(QStringLiteral("numfmt=") + formula::numberCode(choice))));
            return QStringLiteral("使用“单元格格式”对话框，将“%1”的单价（%2）设置为“货币”格式（货币符号¥，保留2位小数）。").arg(m_table, range);
        }
        case Kind::ChartCreate: {
            salesSheet();
            m_task.kind = QStringLiteral("chart.create");
            const char *const types[][2] = {{"柱形图", "column"}, {"条形图", "bar"}, {"折线图", "line"}};
            const int t = pick(3);
            const bool rows = pick(2) == 0;
            step(QStringLiteral("chart %1 type=%2 series=%3 legend=1 sheet=0 title=")
                     .arg(table(), QLatin1String(types[t][1]), rows ? QStringLiteral("rows") : QStringLiteral("cols")));
            return QStringLiteral("根据“%1”%2的数据，用图表向导创建%3，系列产生在%4，作为其中的对象插入（其余保持默认）。")
                .arg(m_table, table(), QString::fromUtf8(types[t][0]), rows ? QStringLiteral("行") : QStringLiteral("列"));
        }
        case Kind::ChartTitle: {
            marksSheet();
            m_task.kind = QStringLiteral("chart.title");
            const int subject = 1 + pick(3);
            const QString title = QStringLiteral("%1成绩").arg(QString::fromUtf8(kSubjects[subject - 1]));
            step(QStringLiteral("chart %1 type=column series=cols legend=0 sheet=0 \"title=%2\"").arg(table(), title));
            return QStringLiteral("根据“%1”%2的数据创建柱形图（系列产生在列），图表标题为“%3”，不显示图例，作为其中的对象插入。")
                .arg(m_table, table(), title);
        }
        case Kind::SortOne: {
            marksSheet();
            m_task.kind = QStringLiteral("data.sort");
            const int subject = 1 + pick(3);
            const bool desc = pick(2) == 0;
            step(QStringLiteral("sort %1 header=1 %2:%3").arg(table(), formula::columnName(subject), desc ? QStringLiteral("desc") : QStringLiteral("asc")));
            return QStringLiteral("将“%1”的数据按%2成绩%3排序（数据区域有标题行）。")
                .arg(m_table, QString::fromUtf8(kSubjects[subject - 1]), desc ? QStringLiteral("从高到低（降序）") : QStringLiteral("从低到高（升序）"));
        }
        case Kind::SortTwo: {
            salesSheet();
            m_task.kind = QStringLiteral("data.sort2");
            const int first = 1 + pick(3);
            const int second = 1 + (first + pick(2)) % 3;
            step(QStringLiteral("sort %1 header=1 %2:desc %3:asc").arg(table(), formula::columnName(first), formula::columnName(second)));
            return QStringLiteral("使用“数据→排序”，将“%1”以%2份销售额为主要关键字降序、%3份销售额为次要关键字升序排序（有标题行）。")
                .arg(m_table, QString::fromUtf8(kMonths[first - 1]), QString::fromUtf8(kMonths[second - 1]));
        }
        case Kind::Filter: {
            marksSheet();
            m_task.kind = QStringLiteral("data.autofilter");
            const int subject = 1 + pick(3);
            const bool pass = pick(2) == 0;
            step(QStringLiteral("autofilter %1").arg(table()));
            step(QStringLiteral("filter %1 %2").arg(formula::columnName(subject), pass ? QStringLiteral(">=60") : QStringLiteral("<60")));
            return QStringLiteral("对“%1”使用自动筛选，只显示%2成绩%3的记录。")
                .arg(m_table, QString::fromUtf8(kSubjects[subject - 1]), pass ? QStringLiteral("大于或等于60分") : QStringLiteral("小于60分"));
        }
        case Kind::SortCustomOrder: {
            // 值班表: 星期 in a shuffled order, sorted by the week's own list.
            m_task.kind = QStringLiteral("data.sortorder");
            m_table = QStringLiteral("值班表");
            const bool shortNames = pick(2) == 0;
            const QStringList week = shortNames ? QStringLiteral("日 一 二 三 四 五 六").split(u' ')
                                                : QStringLiteral("星期日 星期一 星期二 星期三 星期四 星期五 星期六").split(u' ');
            QStringList days = week;
            // Shuffled so that neither the list's order nor pinyin's is there already.
            std::swap(days[0], days[3 + pick(4)]);
            std::swap(days[1], days[2]);
            m_rows = 7;
            set(0, 0, QStringLiteral("星期"));
            set(0, 1, QStringLiteral("值班人"));
            set(0, 2, QStringLiteral("时长"));
            m_names = names(kPeople, int(std::size(kPeople)));
            for (int r = 1; r <= 7; ++r) {
                set(r, 0, days[r - 1]);
                set(r, 1, m_names[r - 1]);
                set(r, 2, QString::number(2 + pick(7)));
            }
            const bool desc = pick(3) == 0;
            step(QStringLiteral("sort %1 header=1 A:%2 \"order=%3\"").arg(table(2), desc ? QStringLiteral("desc") : QStringLiteral("asc"), week.join(u',')));
            const QString list = week.join(QStringLiteral("、"));
            const QString wordings[] = {
                QStringLiteral("将“%1”按“星期”%2排序，排序次序使用自定义序列“%3”（数据→排序→选项）。"),
                QStringLiteral("对“%1”的数据排序：主要关键字为“星期”，%2，在“排序选项”中选择自定义排序次序“%3”。"),
            };
            return wordings[pick(2)].arg(m_table, desc ? QStringLiteral("降序") : QStringLiteral("升序"), list);
        }
        case Kind::SortStrokes: {
            marksSheet();
            m_task.kind = QStringLiteral("data.sortstroke");
            // 马 (3 strokes) sorts last of these by pinyin and first by strokes.
            m_task.cells.erase(std::remove_if(m_task.cells.begin(), m_task.cells.end(),
                                              [](const auto &cell) { return cell.first.column == 0 && cell.first.row > 0 && cell.first.row < 3; }),
                               m_task.cells.end());
            set(1, 0, QStringLiteral("陈静"));
            set(2, 0, QStringLiteral("马超"));
            const bool desc = pick(3) == 0;
            step(QStringLiteral("sort %1 header=1 A:%2 method=stroke").arg(table(), desc ? QStringLiteral("desc") : QStringLiteral("asc")));
            const QString wordings[] = {
                QStringLiteral("将“%1”按“姓名”的笔划%2排序（数据→排序→选项→笔划排序）。"),
                QStringLiteral("对“%1”按姓氏笔划%2排列记录，数据区域有标题行。"),
            };
            return wordings[pick(2)].arg(m_table, desc ? QStringLiteral("降序") : QStringLiteral("升序"));
        }
        case Kind::FilterCustom: {
            marksSheet();
            m_task.kind = QStringLiteral("data.customfilter");
            const int subject = 1 + pick(3);
            const QString column = formula::columnName(subject);
            const QString name = QString::fromUtf8(kSubjects[subject - 1]);
            // Marks on both sides of each bound, so that either condition alone shows other rows.
            for (int r = 1; r <= 4; ++r)
                m_task.cells.erase(std::remove_if(m_task.cells.begin(), m_task.cells.end(),
                                                  [&](const auto &cell) { return cell.first == CellRef{r, subject}; }),
                                   m_task.cells.end());
            set(1, subject, QStringLiteral("55"));
            set(2, subject, QStringLiteral("75"));
            set(3, subject, QStringLiteral("95"));
            set(4, subject, QStringLiteral("85"));
            step(QStringLiteral("autofilter %1").arg(table()));
            switch (pick(3)) {
            case 0:
                step(QStringLiteral("filter %1 >=70 and <90").arg(column));
                return QStringLiteral("对“%1”使用自动筛选的“自定义”方式，只显示%2成绩大于或等于70且小于90的记录。").arg(m_table, name);
            case 1:
                step(QStringLiteral("filter %1 <60 or >=90").arg(column));
                return QStringLiteral("用自定义自动筛选在“%1”中筛选出%2成绩小于60或大于或等于90的学生。").arg(m_table, name);
            default:
                // One 张 and one 王 at least, each condition finding its own.
                m_task.cells.erase(std::remove_if(m_task.cells.begin(), m_task.cells.end(),
                                                  [](const auto &cell) { return cell.first.column == 0 && (cell.first.row == 1 || cell.first.row == 2); }),
                                   m_task.cells.end());
                set(1, 0, QStringLiteral("张伟"));
                set(2, 0, QStringLiteral("王芳"));
                step(QStringLiteral("filter A =张* or =王*"));
                return QStringLiteral("对“%1”自动筛选，自定义条件为“姓名”始于“张”或始于“王”。").arg(m_table);
            }
        }
        case Kind::FilterTop: {
            marksSheet();
            m_task.kind = QStringLiteral("data.topfilter");
            const int subject = 1 + pick(3);
            const QString name = QString::fromUtf8(kSubjects[subject - 1]);
            // Distinct marks: the top items are the same whichever ties there were.
            for (int r = 1; r <= m_rows; ++r) {
                m_task.cells.erase(std::remove_if(m_task.cells.begin(), m_task.cells.end(),
                                                  [&](const auto &cell) { return cell.first == CellRef{r, subject}; }),
                                   m_task.cells.end());
                set(r, subject, QString::number(40 + 7 * ((r * 5) % (m_rows + 1))));
            }
            step(QStringLiteral("autofilter %1").arg(table()));
            const bool top = pick(2) == 0;
            const int count = 2 + pick(2);
            step(QStringLiteral("filter %1 %2 %3 items").arg(formula::columnName(subject), top ? QStringLiteral("top") : QStringLiteral("bottom")).arg(count));
            const QString wordings[] = {
                QStringLiteral("对“%1”使用自动筛选的“前10个”，显示%2成绩%3的%4项。"),
                QStringLiteral("在“%1”中用自动筛选筛选出%2成绩%3的%4条记录（前10个…）。"),
            };
            return wordings[pick(2)].arg(m_table, name, top ? QStringLiteral("最大") : QStringLiteral("最小")).arg(count);
        }
        case Kind::AdvancedUnique: {
            departmentSalesSheet();
            m_task.kind = QStringLiteral("data.uniquefilter");
            // Two records the same: 选择不重复的记录 hides the second.
            const int twin = 2 + pick(m_rows - 1);
            for (int c = 0; c < 3; ++c) {
                const QString first = input(1, c);
                m_task.cells.erase(std::remove_if(m_task.cells.begin(), m_task.cells.end(),
                                                  [&](const auto &cell) { return cell.first == CellRef{twin, c}; }),
                                   m_task.cells.end());
                set(twin, c, first);
            }
            const bool copy = pick(2) == 0;
            if (copy) {
                step(QStringLiteral("advancedfilter %1 - E1 unique=1").arg(table(2)));
                return QStringLiteral("用高级筛选将“%1”中不重复的记录复制到以E1开始的区域（选择不重复的记录，不设条件区域）。").arg(m_table);
            }
            step(QStringLiteral("advancedfilter %1 - unique=1").arg(table(2)));
            return QStringLiteral("对“%1”使用高级筛选，在原有区域显示筛选结果，并选择不重复的记录。").arg(m_table);
        }
        case Kind::DataFormAdd: {
            marksSheet();
            m_task.kind = QStringLiteral("data.dataform");
            const char *const newcomers[] = {"钱程", "冯雪", "蒋涛", "韩梅"};
            const QString who = pickOf(newcomers, 4);
            QStringList marks;
            for (int s = 0; s < 3; ++s)
                marks << QString::number(50 + pick(50));
            const int row = m_rows + 1;
            step(QStringLiteral("enter %1 %2").arg(at(row, 0), who));
            for (int s = 0; s < 3; ++s)
                step(QStringLiteral("enter %1 %2").arg(at(row, 1 + s), marks[s]));
            const QString wordings[] = {
                QStringLiteral("使用“数据→记录单”在“%1”中新建一条记录：姓名%2，语文%3，数学%4，英语%5。"),
                QStringLiteral("用记录单为“%1”添加学生“%2”的成绩（语文%3、数学%4、英语%5）。"),
            };
            return wordings[pick(2)].arg(m_table, who, marks[0], marks[1], marks[2]);
        }
        case Kind::Pivot: {
            m_task.kind = QStringLiteral("data.pivot");
            departmentSalesSheet();
            const bool count = pick(3) == 0;
            step(QStringLiteral("pivot %1 row=A data=%2 func=%3").arg(table(2), count ? QStringLiteral("B") : QStringLiteral("C"),
                                                                       count ? QStringLiteral("count") : QStringLiteral("sum")));
            return QStringLiteral("用“%1”（%2）在新工作表中创建数据透视表：行字段为“部门”，数据为%3（数据→数据透视表和数据透视图）。")
                .arg(m_table, table(2), count ? QStringLiteral("“姓名”的计数") : QStringLiteral("“销售额”的求和"));
        }
        case Kind::MacroRecord: {
            m_task.kind = QStringLiteral("book.macro");
            salesSheet();
            static const char *const names[] = {"标题加粗", "突出显示", "格式标题"};
            const QString name = pickOf(names, 3);
            static const char *const keys[] = {"q", "j", "m", "k"};
            const QString key = pickOf(keys, 4);
            const QString second = at(0, 1 + pick(3));
            step(QStringLiteral("format A1 bold=1"));
            step(QStringLiteral("macro %1 key=%2 from=A1 \"step=format A1 bold=1\"").arg(name, key));
            step(QStringLiteral("runmacro %1 at=%2").arg(name, second));
            const QString wordings[] = {
                QStringLiteral("选中A1单元格，录制新宏：宏名为“%1”，快捷键为Ctrl+%2，录制的操作是将A1设置为加粗；停止录制后选中%3，按Ctrl+%2运行该宏。"),
                QStringLiteral("用“工具→宏→录制新宏”从A1开始录制宏“%1”（快捷键Ctrl+%2）：把A1设置为加粗，然后停止录制，再在%3上用快捷键运行这个宏。"),
            };
            return wordings[pick(2)].arg(name, key, second);
        }
        case Kind::PivotCross: {
            m_task.kind = QStringLiteral("data.pivotcross");
            regionSalesSheet();
            step(QStringLiteral("pivot %1 page=C row=A col=B data=D").arg(table()));
            const QString wordings[] = {
                QStringLiteral("用“%1”（%2）在新工作表中创建数据透视表：页字段为“产品”，行字段为“地区”，列字段为“季度”，对“销售额”求和。"),
                QStringLiteral("根据“%1”的数据（%2）建立数据透视表（新建工作表），把“地区”拖到行、“季度”拖到列、“产品”拖到页，数据为“销售额”的求和。"),
            };
            return wordings[pick(2)].arg(m_table, table());
        }
        case Kind::PivotAverage: {
            m_task.kind = QStringLiteral("data.pivotaverage");
            departmentSalesSheet();
            const bool max = pick(3) == 0;
            step(QStringLiteral("pivot %1 row=A data=C:%2").arg(table(2), max ? QStringLiteral("max") : QStringLiteral("average")));
            return QStringLiteral("用“%1”（%2）在新工作表中创建数据透视表，按“部门”统计“销售额”的%3（在布局中双击数据字段设置汇总方式）。")
                .arg(m_table, table(2), max ? QStringLiteral("最大值") : QStringLiteral("平均值"));
        }
        case Kind::PivotExisting: {
            m_task.kind = QStringLiteral("data.pivotexisting");
            departmentSalesSheet();
            const QString where = at(1 + pick(3), 4 + pick(3));
            step(QStringLiteral("pivot %1 row=A data=C at=Sheet1!%2").arg(table(2), where));
            return QStringLiteral("用“%1”（%2）创建数据透视表，放在现有工作表 Sheet1 的 %3 单元格处：行字段为“部门”，数据为“销售额”的求和。")
                .arg(m_table, table(2), where);
        }
        case Kind::PivotRefresh: {
            m_task.kind = QStringLiteral("data.pivotrefresh");
            departmentSalesSheet();
            m_task.start << QStringLiteral("pivot %1 row=A data=C at=Sheet1!F1").arg(table(2));
            const int row = 1 + pick(m_rows);
            QString amount = QString::number(2000 + 10 * pick(500));
            if (amount == input(row, 2))
                amount = QString::number(amount.toInt() + 5); // a change the report must show
            m_task.start << QStringLiteral("enter %1 %2").arg(at(row, 2), amount);
            step(QStringLiteral("pivotrefresh F3"));
            return QStringLiteral("%1的销售额已改为%2，但右边的数据透视表还是原来的数字。请刷新数据透视表（数据→刷新数据）。")
                .arg(m_names[row - 1], amount);
        }
        case Kind::PivotFields: {
            // An empty report beside the list, laid out by dragging from the field list.
            m_task.kind = QStringLiteral("data.pivotfields");
            regionSalesSheet();
            m_task.start << QStringLiteral("pivot %1 at=Sheet1!G3").arg(table());
            const bool regionsDown = pick(2) == 0;
            const bool withPage = pick(2) == 0;
            const QString down = regionsDown ? QStringLiteral("地区") : QStringLiteral("季度");
            const QString across = regionsDown ? QStringLiteral("季度") : QStringLiteral("地区");
            step(regionsDown ? QStringLiteral("pivotfield G3 A row") : QStringLiteral("pivotfield G3 B row"));
            step(regionsDown ? QStringLiteral("pivotfield G3 B col") : QStringLiteral("pivotfield G3 A col"));
            if (withPage)
                step(QStringLiteral("pivotfield G3 C page"));
            step(QStringLiteral("pivotfield G3 D data"));
            const QString page = withPage ? QStringLiteral("，“产品”拖到页字段处") : QString();
            const QString wordings[] = {
                QStringLiteral("Sheet1的G3处已有一个空的数据透视表。请从“数据透视表字段列表”中把“%1”拖到行字段处、“%2”拖到列字段处%3，再把“销售额”拖到数据项处（求和）。"),
                QStringLiteral("在工作表上完成G3处数据透视表的布局：行字段为“%1”，列字段为“%2”%3，数据为“销售额”的求和（用字段列表拖放字段）。"),
            };
            return wordings[pick(2)].arg(down, across, page);
        }
        // A report beside the list, changed from the 数据透视表 toolbar and its menu.
        case Kind::PivotOptions: {
            m_task.kind = QStringLiteral("data.pivotoptions");
            regionSalesSheet();
            m_task.start << QStringLiteral("pivot %1 row=A col=B data=D at=Sheet1!G3").arg(table());
            static const char *const names[] = {"地区销售汇总", "季度销售", "销售统计"};
            const QString name = pickOf(names, 3);
            const int off = pick(3); // 行总计, 列总计 or both
            const QString totals[] = {QStringLiteral("rowtotals=0"), QStringLiteral("coltotals=0"), QStringLiteral("rowtotals=0 coltotals=0")};
            const QString said[] = {QStringLiteral("行总计"), QStringLiteral("列总计"), QStringLiteral("行总计和列总计")};
            step(QStringLiteral("pivotoptions G3 name=%1 %2").arg(name, totals[off]));
            const QString wordings[] = {
                QStringLiteral("将Sheet1中G3处数据透视表的名称改为“%1”，并取消%2（数据透视表工具栏：数据透视表→表选项）。"),
                QStringLiteral("打开G3处数据透视表的“数据透视表选项”，名称设为“%1”，不显示%2。"),
            };
            return wordings[pick(2)].arg(name, said[off]);
        }
        case Kind::PivotDetail: {
            m_task.kind = QStringLiteral("data.pivotdetail");
            regionSalesSheet();
            // 地区 outside 产品: G3 holds the first region.
            m_task.start << QStringLiteral("pivot %1 row=A,C data=D at=Sheet1!G1").arg(table());
            const bool all = pick(2) == 0;
            step(all ? QStringLiteral("pivotdetail G2 hide") : QStringLiteral("pivotdetail G3 hide"));
            if (all)
                return QStringLiteral("在Sheet1的数据透视表中隐藏“地区”字段所有项的明细数据（选中G2的“地区”字段按钮，单击数据透视表工具栏上的“隐藏明细数据”）。");
            const QString wordings[] = {
                QStringLiteral("在Sheet1的数据透视表中，隐藏G3单元格中地区的明细数据（数据透视表工具栏上的“隐藏明细数据”）。"),
                QStringLiteral("数据透视表按地区和产品汇总了销售额。请只显示G3中地区的汇总，隐藏它的产品明细。"),
            };
            return wordings[pick(2)];
        }
        case Kind::PivotFormat: {
            m_task.kind = QStringLiteral("data.pivotformat");
            regionSalesSheet();
            m_task.start << QStringLiteral("pivot %1 row=A col=B data=D at=Sheet1!G3").arg(table());
            const QString style = pick(2) == 0 ? QStringLiteral("报表%1").arg(1 + pick(10)) : QStringLiteral("表%1").arg(1 + pick(10));
            step(QStringLiteral("pivotformat G3 %1").arg(style));
            const QString wordings[] = {
                QStringLiteral("为Sheet1中G3处的数据透视表设置报告格式“%1”（数据透视表工具栏上的“设置报告格式”）。"),
                QStringLiteral("用“设置报告格式”把G3处的数据透视表套用为“%1”格式。"),
            };
            return wordings[pick(2)].arg(style);
        }
        case Kind::PivotChart: {
            m_task.kind = QStringLiteral("data.pivotchart");
            regionSalesSheet();
            const bool cross = pick(2) == 0;
            m_task.start << QStringLiteral("pivot %1 row=A %2data=D at=Sheet1!G3").arg(table(), cross ? QStringLiteral("col=B ") : QString());
            step(QStringLiteral("pivotchart G3"));
            const QString wordings[] = {
                QStringLiteral("根据Sheet1中G3处的数据透视表创建数据透视图（数据透视表工具栏上的“图表向导”按钮）。"),
                QStringLiteral("为G3处的数据透视表生成数据透视图，图表放在新的图表工作表中。"),
            };
            return wordings[pick(2)];
        }
        case Kind::PivotCalc: {
            m_task.kind = QStringLiteral("data.pivotcalc");
            regionSalesSheet();
            m_task.start << QStringLiteral("pivot %1 row=A data=D at=Sheet1!G3").arg(table());
            static const char *const names[] = {"提成", "奖金", "税额"};
            static const char *const rates[] = {"0.05", "0.08", "0.1", "0.15"};
            const QString name = pickOf(names, 3);
            const QString rate = pickOf(rates, 4);
            step(QStringLiteral("pivotcalc G3 %1 =销售额*%2").arg(name, rate));
            const QString wordings[] = {
                QStringLiteral("在G3处的数据透视表中插入计算字段“%1”，公式为“=销售额*%2”（数据透视表→公式→计算字段）。"),
                QStringLiteral("为Sheet1的数据透视表添加计算字段：名称“%1”，公式“=销售额*%2”，并显示在数据区域。"),
            };
            return wordings[pick(2)].arg(name, rate);
        }
        case Kind::ChartSheet: {
            salesSheet();
            m_task.kind = QStringLiteral("chart.sheet");
            const bool line = pick(2) == 0;
            step(QStringLiteral("chart %1 type=%2 series=cols legend=1 sheet=1 title=").arg(table(), line ? QStringLiteral("line") : QStringLiteral("column")));
            return QStringLiteral("用“%1”的数据（%2）创建%3，系列产生在列，在图表向导第4步选择“作为新工作表插入”。")
                .arg(m_table, table(), line ? QStringLiteral("折线图") : QStringLiteral("柱形图"));
        }
        // A chart already on the sheet, changed through its dialogs.
        case Kind::ChartAxisTitles: {
            salesSheet();
            m_task.kind = QStringLiteral("chart.axistitles");
            m_task.start << QStringLiteral("chart %1 type=column series=cols legend=1 sheet=0 title=").arg(table());
            const bool unit = pick(2) == 0;
            const QString y = unit ? QStringLiteral("销售额（元）") : QStringLiteral("销售额");
            step(QStringLiteral("chartset 1 xtitle=姓名 %1").arg(formula::quoteWord(QStringLiteral("ytitle=") + y)));
            return pick(2) == 0 ? QStringLiteral("为工作表中的图表添加坐标轴标题：分类(X)轴为“姓名”，数值(Y)轴为“%1”（图表选项→标题）。").arg(y)
                                : QStringLiteral("打开图表的“图表选项”对话框，在“标题”选项卡中将分类(X)轴标题设为“姓名”、数值(Y)轴标题设为“%1”。").arg(y);
        }
        case Kind::ChartLegendPlace: {
            salesSheet();
            m_task.kind = QStringLiteral("chart.legendpos");
            m_task.start << QStringLiteral("chart %1 type=column series=cols legend=1 sheet=0 title=").arg(table());
            const char *const places[][2] = {{"底部", "bottom"}, {"靠上", "top"}, {"靠左", "left"}, {"右上角", "corner"}};
            const int p = pick(4);
            step(QStringLiteral("chartset 1 legendpos=%1").arg(QLatin1String(places[p][1])));
            return pick(2) == 0 ? QStringLiteral("将工作表中图表的图例位置改为“%1”（图表选项→图例）。").arg(QString::fromUtf8(places[p][0]))
                                : QStringLiteral("设置图表的图例显示在%1。").arg(QString::fromUtf8(places[p][0]));
        }
        case Kind::ChartLabels: {
            salesSheet();
            m_task.kind = QStringLiteral("chart.labels");
            const bool pie = pick(2) == 0;
            m_task.start << QStringLiteral("chart %1 type=%2 series=cols legend=1 sheet=0 title=")
                                .arg(pie ? QStringLiteral("A1:B%1").arg(m_rows + 1) : table(), pie ? QStringLiteral("pie") : QStringLiteral("column"));
            if (pie) {
                const bool names = pick(2) == 0;
                step(QStringLiteral("chartset 1 labels=%1").arg(names ? QStringLiteral("category,percent") : QStringLiteral("percent")));
                return QStringLiteral("为工作表中的饼图添加数据标志，显示%1（图表选项→数据标志）。")
                    .arg(names ? QStringLiteral("类别名称和百分比") : QStringLiteral("百分比"));
            }
            step(QStringLiteral("chartset 1 labels=value"));
            return pick(2) == 0 ? QStringLiteral("为工作表中的柱形图添加数据标志，数据标签包括“值”。")
                                : QStringLiteral("在图表选项的“数据标志”选项卡中勾选“值”，使柱形上显示数值。");
        }
        case Kind::ChartGridlines: {
            salesSheet();
            m_task.kind = QStringLiteral("chart.gridlines");
            m_task.start << QStringLiteral("chart %1 type=column series=cols legend=1 sheet=0 title=").arg(table());
            const int g = pick(3);
            if (g == 0) {
                step(QStringLiteral("chartset 1 ygrid=none"));
                return QStringLiteral("取消工作表中图表数值(Y)轴的主要网格线（图表选项→网格线）。");
            }
            if (g == 1) {
                step(QStringLiteral("chartset 1 xgrid=major"));
                return QStringLiteral("为工作表中的图表添加分类(X)轴的主要网格线，数值(Y)轴网格线保持不变。");
            }
            step(QStringLiteral("chartset 1 ygrid=both"));
            return QStringLiteral("为工作表中图表的数值(Y)轴同时显示主要网格线和次要网格线。");
        }
        case Kind::ChartDataTable: {
            salesSheet();
            m_task.kind = QStringLiteral("chart.datatable");
            m_task.start << QStringLiteral("chart %1 type=column series=cols legend=1 sheet=0 title=").arg(table());
            const bool keys = pick(2) == 0;
            step(keys ? QStringLiteral("chartset 1 datatable=1") : QStringLiteral("chartset 1 datatable=1 datatablekeys=0"));
            return keys ? QStringLiteral("在工作表的图表下方显示数据表（图表选项→数据表，显示图例项标示）。")
                        : QStringLiteral("为图表显示数据表，但不显示图例项标示。");
        }
        case Kind::ChartAxisScale: {
            salesSheet();
            m_task.kind = QStringLiteral("chart.axisscale");
            m_task.start << QStringLiteral("chart %1 type=column series=cols legend=1 sheet=0 title=").arg(table());
            const int top = 10000 + 2000 * pick(3);
            const int unit = pick(2) == 0 ? 2000 : 2500;
            step(QStringLiteral("chartformat 1 yaxis max=%1 major=%2").arg(top).arg(unit));
            return pick(2) == 0 ? QStringLiteral("将图表数值轴的刻度设置为：最大值%1，主要刻度单位%2（双击数值轴，在“刻度”选项卡中设置）。").arg(top).arg(unit)
                                : QStringLiteral("设置坐标轴格式：数值(Y)轴的最大值为%1，主要刻度单位为%2，其余自动。").arg(top).arg(unit);
        }
        case Kind::ChartAreaFill: {
            salesSheet();
            m_task.kind = QStringLiteral("chart.fill");
            m_task.start << QStringLiteral("chart %1 type=column series=cols legend=1 sheet=0 title=").arg(table());
            const char *const colours[][2] = {{"浅黄", "#ffff99"}, {"浅绿", "#ccffcc"}, {"浅青绿", "#ccffff"}};
            const int c = pick(3);
            const bool plot = pick(2) == 0;
            step(QStringLiteral("chartformat 1 %1 fill=%2").arg(plot ? QStringLiteral("plot") : QStringLiteral("area"), QLatin1String(colours[c][1])));
            return QStringLiteral("将图表的%1区域颜色设置为“%2”（双击%1，在“图案”选项卡中选择）。")
                .arg(plot ? QStringLiteral("绘图区") : QStringLiteral("图表区"), QString::fromUtf8(colours[c][0]));
        }
        case Kind::ChartMove: {
            salesSheet();
            m_task.kind = QStringLiteral("chart.move");
            m_task.start << QStringLiteral("chart %1 type=column series=cols legend=1 sheet=0 title=").arg(table());
            const int top = m_rows + 3 + pick(3);
            const int last = 5 + pick(3);
            step(QStringLiteral("chartset 1 from=A%1 to=%2%3").arg(top).arg(formula::columnName(last)).arg(top + 12));
            return QStringLiteral("移动并调整图表的大小，使其左上角位于A%1单元格、右下角位于%2%3单元格内。")
                .arg(top).arg(formula::columnName(last)).arg(top + 12);
        }
        case Kind::ChartTitleFont: {
            salesSheet();
            m_task.kind = QStringLiteral("chart.titlefont");
            m_task.start << QStringLiteral("chart %1 type=column series=cols legend=1 sheet=0 title=销售统计").arg(table());
            const bool hei = pick(2) == 0;
            const int size = 14 + 2 * pick(3);
            step(QStringLiteral("chartformat 1 title font=%1 size=%2").arg(hei ? QStringLiteral("黑体") : QStringLiteral("楷体_GB2312")).arg(size));
            return QStringLiteral("将图表标题“销售统计”的字体设置为%1、字号%2（双击图表标题，在“字体”选项卡中设置）。")
                .arg(hei ? QStringLiteral("黑体") : QStringLiteral("楷体_GB2312")).arg(size);
        }
        case Kind::ChartNewSheet: {
            salesSheet();
            m_task.kind = QStringLiteral("chart.location");
            const QString start = QStringLiteral("chart %1 type=column series=cols legend=1 sheet=0 title=").arg(table());
            m_task.start << start;
            const QString name = pick(2) == 0 ? QStringLiteral("销售图表") : QStringLiteral("图表1");
            step(QStringLiteral("chartdelete 1"));
            step(QStringLiteral("chart %1 type=column series=cols legend=1 sheet=1 title= name=%2").arg(table(), name));
            return QStringLiteral("将工作表中的图表移动到名为“%1”的新图表工作表中（图表→位置，作为新工作表插入）。").arg(name);
        }
        case Kind::ChartGap: {
            salesSheet();
            m_task.kind = QStringLiteral("chart.gap");
            m_task.start << QStringLiteral("chart %1 type=column series=cols legend=1 sheet=0 title=").arg(table());
            const int gaps[] = {50, 80, 200}; // never 150, the default
            const int gap = gaps[pick(3)];
            step(QStringLiteral("chartset 1 gap=%1").arg(gap));
            return QStringLiteral("将图表中数据系列的分类间距设置为%1（数据系列格式→选项）。").arg(gap);
        }
        case Kind::ChartSeriesAdd: {
            // 一月 charted; 三月, a column apart, added by 源数据's 系列 tab (no one block holds both).
            salesSheet();
            m_task.kind = QStringLiteral("chart.series-add");
            const int last = m_rows + 1;
            m_task.start << QStringLiteral("chart A1:B%1 type=column series=cols legend=1 sheet=0 title=").arg(last);
            step(QStringLiteral("chartset 1 serieslist==B1|B2:B%1,=D1|D2:D%1 categories=A2:A%1").arg(last));
            const QString wordings[] = {
                QStringLiteral("使用“图表→源数据”的“系列”选项卡，为图表添加一个系列：名称为D1单元格（三月），值为D2:D%1。"),
                QStringLiteral("在图表中添加“三月”的数据：单击“源数据”对话框“系列”选项卡的“添加”按钮，名称引用D1，值引用D2:D%1。"),
            };
            return wordings[pick(2)].arg(last);
        }
        case Kind::ChartSeriesRemove: {
            // Three months charted; 一月 or 二月 taken out (no smaller block leaves the others).
            salesSheet();
            m_task.kind = QStringLiteral("chart.series-remove");
            const int last = m_rows + 1;
            m_task.start << QStringLiteral("chart %1 type=column series=cols legend=1 sheet=0 title=").arg(table());
            const int gone = pick(2);
            QStringList kept;
            for (int m = 0; m < 3; ++m) {
                const QString c = formula::columnName(1 + m);
                if (m != gone)
                    kept << u'=' + c + QStringLiteral("1|") + c + QStringLiteral("2:") + c + QString::number(last);
            }
            step(QStringLiteral("chartset 1 serieslist=%1 categories=A2:A%2").arg(kept.join(u','), QString::number(last)));
            const QString month = QString::fromUtf8(kMonths[gone]);
            return pick(2) == 0 ? QStringLiteral("使用“图表→源数据”的“系列”选项卡，从图表中删除系列“%1”，其余系列保持不变。").arg(month)
                                : QStringLiteral("图表中不再需要%1的数据：在“源数据”对话框的“系列”列表中选中“%1”并删除。").arg(month);
        }
        case Kind::ChartAreas: {
            // 姓名 and one month a column or two apart: selected with Ctrl, not as one block.
            salesSheet();
            m_task.kind = QStringLiteral("chart.areas");
            const int last = m_rows + 1;
            const int month = 1 + pick(2); // 二月 or 三月, never the column beside 姓名
            const QString column = formula::columnName(1 + month);
            const bool bar = pick(2) == 0;
            const QString areas = QStringLiteral("A1:A%1,").arg(last) + column + QStringLiteral("1:") + column + QString::number(last);
            step(QStringLiteral("chart %1 type=%2 series=cols legend=1 sheet=0 title=").arg(areas, bar ? QStringLiteral("bar") : QStringLiteral("column")));
            return QStringLiteral("按住Ctrl键选定“姓名”列和“%1”列（%2）两个区域，用图表向导创建%3，系列产生在列，作为其中的对象插入（其余保持默认）。")
                .arg(QString::fromUtf8(kMonths[month]), areas, bar ? QStringLiteral("条形图") : QStringLiteral("柱形图"));
        }
        case Kind::Chart3DView: {
            // A 3-D column chart turned: 上下仰角 and 左右转角 never equal, so swapping them shows.
            salesSheet();
            m_task.kind = QStringLiteral("chart.3dview");
            m_task.start << QStringLiteral("chart %1 type=column series=cols legend=1 sheet=0 title= subtype=3d-clustered").arg(table());
            const int elevation = 20 + 5 * pick(3); // 20 … 30
            const int rotation = 30 + 10 * pick(3); // 30 … 50
            step(QStringLiteral("chartset 1 elevation=%1 rotation=%2").arg(elevation).arg(rotation));
            return pick(2) == 0
                       ? QStringLiteral("使用“图表→设置三维视图格式”，将三维柱形图的上下仰角设置为%1、左右转角设置为%2（其余保持默认）。")
                             .arg(elevation).arg(rotation)
                       : QStringLiteral("设置图表的三维视图格式：仰角%1度，转角%2度，保持直角坐标轴。").arg(elevation).arg(rotation);
        }
        case Kind::ChartSlant: {
            // 斜排文字 on the category axis's names, or on the value axis's numbers.
            salesSheet();
            m_task.kind = QStringLiteral("chart.slant");
            m_task.start << QStringLiteral("chart %1 type=column series=cols legend=1 sheet=0 title=").arg(table());
            const bool down = pick(2) == 0;
            const bool values = pick(3) == 0;
            step(QStringLiteral("chartformat 1 %1 orient=%2").arg(values ? QStringLiteral("yaxis") : QStringLiteral("xaxis")).arg(down ? -45 : 45));
            const QString axis = values ? QStringLiteral("数值轴") : QStringLiteral("分类轴");
            const QString button = down ? QStringLiteral("向下斜排文字") : QStringLiteral("向上斜排文字");
            return pick(2) == 0 ? QStringLiteral("选中图表的%1，单击“图表”工具栏上的“%2”按钮。").arg(axis, button)
                                : QStringLiteral("将图表%1的文字方向设置为%2（“图表”工具栏的“%3”或坐标轴格式的“对齐”选项卡）。")
                                      .arg(axis, down ? QStringLiteral("-45度") : QStringLiteral("45度"), button);
        }
        case Kind::ChartAddData: {
            // 三月 (D) added to a chart of the months before it; with the 一月-only chart the block cannot grow to it.
            salesSheet();
            m_task.kind = QStringLiteral("chart.adddata");
            const int last = m_rows + 1;
            const bool both = pick(2) == 0;
            m_task.start << QStringLiteral("chart A1:%1%2 type=column series=cols legend=1 sheet=0 title=")
                                .arg(both ? QStringLiteral("C") : QStringLiteral("B"))
                                .arg(last);
            step(QStringLiteral("chartadd 1 D1:D%1").arg(last));
            const QString wordings[] = {
                QStringLiteral("选中图表，使用“图表→添加数据”，将“三月”的数据（D1:D%1，含标题）作为新系列添加到图表中。"),
                QStringLiteral("图表中还缺少三月的销售额：用“添加数据”对话框选定D1:D%1，把它添加到图表中（系列名称为“三月”）。"),
                QStringLiteral("为工作表中的柱形图添加数据：区域D1:D%1（图表菜单中的“添加数据”）。"),
            };
            return wordings[pick(3)].arg(last);
        }
        case Kind::ChartTrendline: {
            // A trendline on 二月 or 三月 with its 公式 shown; 对数 never asked, so it is the wrong type in a near miss.
            salesSheet();
            m_task.kind = QStringLiteral("chart.trendline");
            const bool line = pick(2) == 0;
            m_task.start << QStringLiteral("chart %1 type=%2 series=cols legend=1 sheet=0 title=")
                                .arg(table(), line ? QStringLiteral("line") : QStringLiteral("column"));
            const int month = 1 + pick(2);
            const int type = pick(4);
            const QString keys[] = {QStringLiteral("linear"), QStringLiteral("poly"), QStringLiteral("exp"), QStringLiteral("power")};
            const QString names[] = {QStringLiteral("线性"), QStringLiteral("多项式"), QStringLiteral("指数"), QStringLiteral("乘方")};
            const int order = 2 + pick(2);
            const bool r2 = pick(2) == 0;
            const int forward = pick(3);
            QString words = QStringLiteral("trendline 1 %1 %2").arg(month + 1).arg(keys[type]);
            if (type == 1) words += QStringLiteral(" order=%1").arg(order);
            if (forward > 0) words += QStringLiteral(" forward=%1").arg(forward);
            words += QStringLiteral(" equation=1");
            if (r2) words += QStringLiteral(" rsquared=1");
            step(words);
            const QString what = type == 1 ? QStringLiteral("%1阶多项式").arg(order) : names[type];
            QString extra = r2 ? QStringLiteral("，并显示公式和 R 平方值") : QStringLiteral("，并显示公式");
            if (forward > 0) extra = QStringLiteral("，趋势预测前推%1个单位").arg(forward) + extra;
            const QString month_ = QString::fromUtf8(kMonths[month]);
            return pick(2) == 0 ? QStringLiteral("为图表中的“%1”系列添加%2趋势线%3（图表→添加趋势线）。").arg(month_, what, extra)
                                : QStringLiteral("右击图表中的“%1”数据系列，添加趋势线：类型为%2%3。").arg(month_, what, extra);
        }
        case Kind::ChartSubtype: {
            salesSheet();
            m_task.kind = QStringLiteral("chart.subtype");
            const bool bar = pick(2) == 0;
            const bool percent = pick(2) == 0;
            step(QStringLiteral("chart %1 type=%2 series=cols legend=1 sheet=0 title= subtype=%3")
                     .arg(table(), bar ? QStringLiteral("bar") : QStringLiteral("column"), percent ? QStringLiteral("percent") : QStringLiteral("stacked")));
            return QStringLiteral("用“%1”的数据（%2）创建%3%4（图表向导第1步选择子图表类型，系列产生在列），作为其中的对象插入。")
                .arg(m_table, table(), percent ? QStringLiteral("百分比堆积") : QStringLiteral("堆积"),
                     bar ? QStringLiteral("条形图") : QStringLiteral("柱形图"));
        }
        case Kind::AutoFormat: {
            salesSheet();
            m_task.kind = QStringLiteral("format.autoformat");
            const char *const styles[][2] = {{"simple", "简单"}, {"classic1", "古典 1"}, {"accounting1", "会计 1"},
                                             {"colorful1", "彩色 1"}, {"list1", "列表 1"}};
            const int s = pick(5);
            step(QStringLiteral("autoformat %1 %2").arg(table(), QLatin1String(styles[s][0])));
            return QStringLiteral("为“%1”（%2）套用“%3”格式（格式→自动套用格式）。")
                .arg(m_table, table(), QString::fromUtf8(styles[s][1]));
        }
        case Kind::AdvancedFilter: {
            marksSheet();
            m_task.kind = QStringLiteral("data.advancedfilter");
            // The criteria range stands beside the table: two subjects, both at least the bound.
            const int first = 1 + pick(3);
            const int second = 1 + (first + pick(2)) % 3;
            const int bound = 60 + 5 * pick(4);
            set(0, 5, QString::fromUtf8(kSubjects[first - 1]));
            set(0, 6, QString::fromUtf8(kSubjects[second - 1]));
            set(1, 5, QStringLiteral(">=%1").arg(bound));
            set(1, 6, QStringLiteral(">=%1").arg(bound));
            // Someone passes one subject and fails the other, so each condition counts.
            for (auto &[ref, input] : m_task.cells) {
                if (ref.row == 1 && ref.column == first)
                    input = QString::number(bound + 5);
                else if (ref.row == 1 && ref.column == second)
                    input = QString::number(bound - 5);
                else if (ref.row == 2 && ref.column == first)
                    input = QString::number(bound - 10);
                else if (ref.row == 2 && ref.column == second)
                    input = QString::number(bound + 10);
            }
            const bool copy = pick(2) == 0;
            const QString to = QStringLiteral("A%1").arg(m_rows + 4);
            step(QStringLiteral("advancedfilter %1 F1:G2%2").arg(table(), copy ? QLatin1Char(' ') + to : QString()));
            return QStringLiteral("以F1:G2为条件区域，对“%1”（%2）进行高级筛选，筛选出%3和%4都不低于%5分的记录%6（数据→筛选→高级筛选）。")
                .arg(m_table, table(), QString::fromUtf8(kSubjects[first - 1]), QString::fromUtf8(kSubjects[second - 1]))
                .arg(bound)
                .arg(copy ? QStringLiteral("，结果复制到以%1开始的区域").arg(to) : QStringLiteral("（在原有区域显示筛选结果）"));
        }
        case Kind::PageOrientation: {
            salesSheet();
            m_task.kind = QStringLiteral("page.orientation");
            const char *const papers[] = {"A3", "B5", "Letter"};
            const QString paper = pickOf(papers, 3);
            step(QStringLiteral("page orientation=landscape paper=%1").arg(paper));
            return QStringLiteral("在“页面设置”中将“%1”所在工作表的方向设置为横向，纸张大小设置为%2。").arg(m_table, paper);
        }
        case Kind::PageScaleHeader: {
            salesSheet();
            m_task.kind = QStringLiteral("page.scale-header");
            const int scale = 70 + 5 * pick(6);
            step(QStringLiteral("page scale=%1 \"header=%2\"").arg(scale).arg(m_table));
            return QStringLiteral("在“页面设置”中将缩放比例设置为%1%，并将页眉设置为“%2”。").arg(scale).arg(m_table);
        }
        case Kind::PrintArea: {
            marksSheet();
            m_task.kind = QStringLiteral("page.printarea");
            const int last = 2 + pick(m_rows - 1);
            const QString area = QStringLiteral("A1:D%1").arg(last + 1);
            step(QStringLiteral("page printarea=%1 titlerows=$1:$1").arg(area));
            return QStringLiteral("将“%1”的%2设置为打印区域，并将第1行设置为顶端标题行。").arg(m_table, area);
        }
        case Kind::HideSheet: {
            salesSheet();
            m_task.kind = QStringLiteral("sheet.hide");
            const int sheet = 2 + pick(2);
            step(QStringLiteral("activate Sheet%1").arg(sheet));
            step(QStringLiteral("hidesheet Sheet%1").arg(sheet));
            return QStringLiteral("隐藏工作表“Sheet%1”（格式→工作表→隐藏）。").arg(sheet);
        }
        case Kind::CopySheet: {
            staffSheet();
            m_task.kind = QStringLiteral("sheet.copy");
            step(QStringLiteral("copysheet Sheet1 \"Sheet1 (2)\" 4"));
            return QStringLiteral("用“移动或复制工作表”为存放“%1”的工作表“Sheet1”建立副本，放在所有工作表之后（移至最后）。").arg(m_table);
        }
        case Kind::PasteValues: {
            goodsSheet();
            m_task.kind = QStringLiteral("edit.pastevalues");
            set(0, 3, QStringLiteral("金额"));
            for (int r = 1; r <= m_rows; ++r)
                set(r, 3, QStringLiteral("=%1*%2").arg(at(r, 1), at(r, 2)));
            set(0, 5, QStringLiteral("金额（数值）"));
            const QString from = QStringLiteral("D2:D%1").arg(m_rows + 1);
            step(QStringLiteral("copy %1 F2 values").arg(from));
            return QStringLiteral("复制“%1”的金额（%2），用“选择性粘贴”只把数值粘贴到F2开始的单元格中。").arg(m_table, from);
        }
        case Kind::Transpose: {
            salesSheet();
            m_task.kind = QStringLiteral("edit.transpose");
            const int row = m_rows + 3;
            step(QStringLiteral("copy A1:D1 %1 transpose").arg(at(row - 1, 0)));
            return QStringLiteral("复制“%1”的标题行（A1:D1），用“选择性粘贴”转置粘贴到%2开始的单元格中（变为一列）。")
                .arg(m_table, at(row - 1, 0));
        }
        case Kind::SeriesStop: {
            m_task.kind = QStringLiteral("edit.series-stop");
            m_table = QStringLiteral("序列");
            if (pick(2) == 0) {
                // 等比: the cells past the end value stay empty.
                const int by = 2 + pick(2);
                const int stop = by == 2 ? 300 + 10 * pick(20) : 800 + 10 * pick(50);
                set(0, 0, QStringLiteral("数值"));
                set(1, 0, QStringLiteral("1"));
                step(QStringLiteral("series A2:A13 cols type=growth step=%1 stop=%2").arg(by).arg(stop));
                return QStringLiteral("以A2中的1为起点，用“编辑→填充→序列”在A2:A13中填充等比序列：步长值为%1，终止值为%2。").arg(by).arg(stop);
            }
            // 日期 by 工作日: the weekends are passed over.
            const int day = 2 + pick(20);
            const int by = 1 + pick(2);
            set(0, 0, QStringLiteral("值班日期"));
            m_task.start << QStringLiteral("enter A2 2006-3-%1").arg(day);
            step(QStringLiteral("series A2:A11 cols type=date unit=weekday step=%1").arg(by));
            return QStringLiteral("以A2中的日期为起点，用“编辑→填充→序列”在A2:A11中填充日期序列：日期单位为工作日，步长值为%1。").arg(by);
        }
        case Kind::PasteOperation: {
            goodsSheet();
            m_task.kind = QStringLiteral("edit.paste-operation");
            const bool multiply = pick(2) == 0;
            const QString by = multiply ? QStringLiteral("1.%1").arg(1 + pick(3)) : QString::number(5 * (1 + pick(4)));
            set(0, 5, multiply ? QStringLiteral("调价系数") : QStringLiteral("统一加价"));
            set(1, 5, by);
            const QString range = QStringLiteral("B2:B%1").arg(m_rows + 1);
            step(QStringLiteral("pastespecial F2 %1 paste=values op=%2").arg(range, multiply ? QStringLiteral("multiply") : QStringLiteral("add")));
            return multiply ? QStringLiteral("复制F2中的调价系数%1，用“选择性粘贴”的“乘”运算（粘贴数值）把“%2”的单价（%3）都乘以%1。").arg(by, m_table, range)
                            : QStringLiteral("复制F2中的%1，用“选择性粘贴”的“加”运算（粘贴数值）把“%2”的单价（%3）都加上%1。").arg(by, m_table, range);
        }
        case Kind::PasteSkipBlanks: {
            goodsSheet();
            m_task.kind = QStringLiteral("edit.paste-skipblanks");
            set(0, 5, QStringLiteral("新单价"));
            // Some new prices, blanks between them where the price stays.
            int given = 0;
            for (int r = 1; r <= m_rows; ++r) {
                if (r % 2 == 1 || r == m_rows) {
                    set(r, 5, QString::number(5 + pick(60)));
                    ++given;
                }
            }
            const QString from = QStringLiteral("F2:F%1").arg(m_rows + 1);
            step(QStringLiteral("pastespecial %1 B2 paste=values skipblanks=1").arg(from));
            return QStringLiteral("复制新单价（%1），用“选择性粘贴”粘贴数值到“%2”的单价列B2起，并选中“跳过空单元”，使没有新单价的商品保留原单价。")
                .arg(from, m_table);
        }
        case Kind::GroupEntry: {
            m_task.kind = QStringLiteral("edit.group");
            const char *const titles[] = {"一季度销售表", "员工考勤表", "部门费用表", "库存盘点表"};
            const QString title = pickOf(titles, 4);
            const int sheets = 2 + pick(2);
            QStringList places;
            for (int i = 1; i <= sheets; ++i)
                places << QString::number(i);
            m_table = title;
            step(QStringLiteral("group %1").arg(places.join(u',')));
            step(QStringLiteral("enter A1 %1").arg(title));
            step(QStringLiteral("format A1 bold=1"));
            step(QStringLiteral("group off"));
            const QString which = sheets == 2 ? QStringLiteral("Sheet1和Sheet2") : QStringLiteral("Sheet1、Sheet2和Sheet3");
            return QStringLiteral("将%1组成工作组，一次在它们的A1单元格中输入“%2”并设置为加粗，完成后取消组合工作表。").arg(which, title);
        }
        case Kind::FindWhole: {
            goodsSheet();
            m_task.kind = QStringLiteral("edit.find");
            set(0, 4, QStringLiteral("备注"));
            // One cell holds the word alone, others hold it inside longer notes.
            const char *const words[] = {"急需", "缺货", "停产"};
            const QString word = pickOf(words, 3);
            const int exact = 2 + pick(m_rows - 2);
            for (int r = 1; r < m_rows; ++r) {
                if (r == exact)
                    set(r, 4, word);
                else if (r % 3 == 0)
                    set(r, 4, word + QStringLiteral("，请核对"));
            }
            set(m_rows, 4, QStringLiteral("已") + word);
            step(QStringLiteral("format %1 color=#ff0000").arg(at(exact, 4)));
            return QStringLiteral("用“查找”（选项中选中“单元格匹配”）找到“%1”中内容恰好是“%2”的备注，把它的字体设为红色。").arg(m_table, word);
        }
        case Kind::Split: {
            salesSheet();
            m_task.kind = QStringLiteral("view.split");
            const QString cell = at(2 + pick(4), 1 + pick(3));
            step(QStringLiteral("split %1").arg(cell));
            return QStringLiteral("选定“%1”的%2单元格，用“窗口→拆分”将窗口拆分为四个窗格。").arg(m_table, cell);
        }
        case Kind::TaskPane: {
            salesSheet();
            m_task.kind = QStringLiteral("view.taskpane");
            const bool clipboard = pick(2) == 0;
            step(QStringLiteral("taskpane %1").arg(clipboard ? QStringLiteral("clipboard") : QStringLiteral("newbook")));
            return QStringLiteral("用“视图→任务窗格”显示任务窗格，并切换到“%1”任务窗格。")
                .arg(clipboard ? QStringLiteral("剪贴板") : QStringLiteral("新建工作簿"));
        }
        case Kind::FullScreen: {
            salesSheet();
            m_task.kind = QStringLiteral("view.fullscreen");
            step(QStringLiteral("fullscreen on"));
            return QStringLiteral("用“视图→全屏显示”以全屏方式显示“%1”。").arg(m_table);
        }
        case Kind::StyleApply: {
            goodsSheet();
            m_task.kind = QStringLiteral("format.style");
            const bool currency = pick(2) == 0;
            const QString range = QStringLiteral("B2:B%1").arg(m_rows + 1);
            const QString style = currency ? QStringLiteral("货币") : QStringLiteral("千位分隔");
            step(QStringLiteral("style %1 %2").arg(range, style));
            return QStringLiteral("用“格式→样式”为“%1”的单价（%2）应用“%3”样式。").arg(m_table, range, style);
        }
        case Kind::StyleNew: {
            salesSheet();
            m_task.kind = QStringLiteral("format.style-new");
            const char *const names[] = {"标题样式", "表头", "醒目标题"};
            const QString name = pickOf(names, 3);
            const int size = 14 + 2 * pick(3);
            const int c = pick(4);
            step(QStringLiteral("definestyle %1 bold=1 size=%2 color=%3").arg(name).arg(size).arg(QLatin1String(colours[c][1])));
            step(QStringLiteral("style A1:D1 %1").arg(name));
            return QStringLiteral("新建样式“%1”：字体加粗、字号%2、颜色为%3，并将该样式应用于“%4”的标题行（A1:D1）。")
                .arg(name).arg(size).arg(QString::fromUtf8(colours[c][0]), m_table);
        }
        case Kind::BestFit: {
            staffSheet();
            m_task.kind = QStringLiteral("format.autofit");
            // A long entry in the column, so the fitting width is not the usual one.
            const int column = pick(3);
            const char *const notes[] = {"（本表数据截至本月底）", "（以人事部登记为准）", "（请勿修改本列内容）"};
            set(m_rows + 1, column, QString::fromUtf8(notes[pick(3)]));
            m_task.start << QStringLiteral("colwidth %1 6").arg(formula::columnName(column));
            step(QStringLiteral("autofitcols %1").arg(formula::columnName(column)));
            return QStringLiteral("将“%1”的%2列设置为“最适合的列宽”（格式→列→最适合的列宽，或双击列标的右边线）。")
                .arg(m_table, formula::columnName(column));
        }
        case Kind::Conditional: {
            marksSheet();
            m_task.kind = QStringLiteral("format.conditional");
            const QString range = QStringLiteral("B2:D%1").arg(m_rows + 1);
            const bool low = pick(2) == 0;
            const int c = pick(2);
            step(QStringLiteral("condformat %1 %2 %3 color=%4")
                     .arg(range, low ? QStringLiteral("<") : QStringLiteral(">="), low ? QStringLiteral("60") : QStringLiteral("90"),
                          QLatin1String(colours[c][1])));
            return QStringLiteral("用“条件格式”将“%1”成绩区域（%2）中%3的成绩设置为%4字体。")
                .arg(m_table, range, low ? QStringLiteral("小于60") : QStringLiteral("大于或等于90"), QString::fromUtf8(colours[c][0]));
        }
        case Kind::ChartChangeType: {
            salesSheet();
            m_task.kind = QStringLiteral("chart.changetype");
            m_task.start << QStringLiteral("chart %1 type=column series=cols legend=1 sheet=0 title=").arg(table());
            const char *const types[][2] = {{"折线图", "line"}, {"条形图", "bar"}, {"饼图", "pie"}};
            const int t = pick(3);
            step(QStringLiteral("charttype 1 %1").arg(QLatin1String(types[t][1])));
            return QStringLiteral("将工作表中已有的柱形图的图表类型改为%1（在图表上右击，选择“图表类型”）。").arg(QString::fromUtf8(types[t][0]));
        }
        case Kind::AbsoluteFill: {
            goodsSheet();
            m_task.kind = QStringLiteral("formula.absolute");
            set(0, 3, QStringLiteral("金额"));
            set(0, 5, QStringLiteral("折扣率"));
            set(0, 6, QString::number(0.5 + 0.05 * pick(9), 'g', 3));
            const QString last = QStringLiteral("D%1").arg(m_rows + 1);
            step(QStringLiteral("enter D2 =B2*C2*$G$1"));
            step(QStringLiteral("copy D2 D3:%1").arg(last));
            return QStringLiteral("在“%1”的D2中输入公式计算金额（单价×数量×G1单元格的折扣率，G1用绝对引用），"
                                  "再向下填充到%2。").arg(m_table, last);
        }
        case Kind::NamedRange: {
            goodsSheet();
            m_task.kind = QStringLiteral("formula.name");
            const int column = 1 + pick(2);
            const QString name = input(0, column);
            const char *const functions[][2] = {{"SUM", "合计"}, {"AVERAGE", "平均值"}, {"MAX", "最大值"}};
            const int f = pick(3);
            set(0, 5, name + QString::fromUtf8(functions[f][1]));
            step(QStringLiteral("name %1 %2").arg(name, range(column)));
            step(QStringLiteral("enter F2 =%1(%2)").arg(QLatin1String(functions[f][0]), name));
            return QStringLiteral("将“%1”中%2区域定义名称为“%3”（插入→名称→定义，或在名称框中输入），"
                                  "再在F2中用该名称计算%3的%4（如 =%5(%3)）。")
                .arg(m_table, range(column), name, QString::fromUtf8(functions[f][1]), QLatin1String(functions[f][0]));
        }
        case Kind::ValidationList: {
            m_task.kind = QStringLiteral("edit.validation-list");
            staffSheet();
            QStringList departments;
            for (int i = 0; i < 4; ++i)
                departments << QString::fromUtf8(kDepartments[i]);
            step(QStringLiteral("validate %1 type=list source=%2").arg(range(1), departments.join(u',')));
            return QStringLiteral("为“%1”的%2设置数据有效性：只允许从序列“%3”中选择（数据→有效性，允许“序列”）。")
                .arg(m_table, range(1), departments.join(u','));
        }
        case Kind::Validation: {
            m_task.kind = QStringLiteral("edit.validation");
            goodsSheet();
            const int low = 1 + pick(5);
            const int high = 50 + 10 * pick(6);
            step(QStringLiteral("validate %1 type=whole op=between min=%2 max=%3").arg(range(2)).arg(low).arg(high));
            return QStringLiteral("为“%1”的数量（%2）设置数据有效性：只允许输入%3到%4之间的整数（数据→有效性）。")
                .arg(m_table, range(2)).arg(low).arg(high);
        }
        case Kind::TextColumns: {
            m_task.kind = QStringLiteral("data.textcolumns");
            m_table = QStringLiteral("员工工资");
            // One column of joined text, as pasted from elsewhere.
            const char *const seps[][3] = {{",", "逗号", "sep=comma"}, {";", "分号", "sep=semicolon"}, {"/", "“/”", "sep= other=/"}};
            const int k = pick(3);
            const QString sep = QString::fromUtf8(seps[k][0]);
            m_names = names(kPeople, int(std::size(kPeople)));
            set(0, 0, QStringList{QStringLiteral("姓名"), QStringLiteral("部门"), QStringLiteral("工资")}.join(sep));
            for (int r = 1; r <= m_rows; ++r)
                set(r, 0, QStringList{m_names[r - 1], pickOf(kDepartments, int(std::size(kDepartments))),
                                      QString::number(3000 + 100 * pick(40))}.join(sep));
            step(QStringLiteral("textcolumns A1:A%1 %2").arg(m_rows + 1).arg(QString::fromUtf8(seps[k][2])));
            if (pick(2) == 0)
                return QStringLiteral("A列中每行的姓名、部门和工资以%1分隔，请使用“数据→分列”将A1:A%2分成三列（分隔符号为%1）。")
                    .arg(QString::fromUtf8(seps[k][1])).arg(m_rows + 1);
            return QStringLiteral("利用分列功能，按%1把A1:A%2中的数据分到A、B、C三列中。").arg(QString::fromUtf8(seps[k][1])).arg(m_rows + 1);
        }
        case Kind::TextColumnsFixed: {
            m_task.kind = QStringLiteral("data.textcolumns-fixed");
            m_table = QStringLiteral("员工编号");
            m_names = names(kPeople, int(std::size(kPeople)));
            set(0, 0, QStringLiteral("编号姓名"));
            const int width = 3 + pick(2); // 3- or 4-digit numbers with their zeros
            for (int r = 1; r <= m_rows; ++r)
                set(r, 0, QStringLiteral("%1%2").arg(r + pick(5) * 10, width, 10, QLatin1Char('0')).arg(m_names[r - 1]));
            step(QStringLiteral("textcolumns A2:A%1 type=fixed breaks=%2 formats=text").arg(m_rows + 1).arg(width));
            return QStringLiteral("A2:A%1中每个单元格的前%2位是员工编号，其后是姓名。请用“数据→分列”按固定宽度把编号和姓名分成两列，"
                                  "编号列的数据格式设为“文本”（保留编号前面的0）。")
                .arg(m_rows + 1).arg(width);
        }
        case Kind::ImportText: {
            m_task.kind = QStringLiteral("data.import");
            m_names = names(kPeople, int(std::size(kPeople)));
            const bool comma = pick(2) == 0;
            const QString sep = comma ? QStringLiteral(",") : QStringLiteral("\\t");
            QStringList lines{QStringList{QStringLiteral("姓名"), QStringLiteral("部门"), QStringLiteral("工资")}.join(sep)};
            for (int r = 1; r <= m_rows; ++r)
                lines << QStringList{m_names[r - 1], pickOf(kDepartments, int(std::size(kDepartments))),
                                     QString::number(3000 + 100 * pick(40))}.join(sep);
            const char *const folders[] = {"D:\\数据", "D:\\考生", "我的文档"};
            const QString folder = QString::fromUtf8(folders[pick(3)]);
            const QString path = folder + QStringLiteral("\\工资.txt");
            if (folder.startsWith(u'D'))
                m_task.start << QStringLiteral("folder %1").arg(folder);
            m_task.start << QStringLiteral("file %1 text \"%2\\n\"").arg(path, lines.join(QStringLiteral("\\n")));
            const int row = 1 + pick(3);
            step(QStringLiteral("importtext %1 dest==$A$%2%3").arg(path).arg(row).arg(comma ? QStringLiteral(" sep=comma") : QString()));
            return QStringLiteral("使用“数据→导入外部数据→导入数据”把%1中的文本文件“工资.txt”（各列以%2分隔）导入到当前工作表中从A%3开始的位置。")
                .arg(folder, comma ? QStringLiteral("逗号") : QStringLiteral("Tab键")).arg(row);
        }
        case Kind::ValidationRangeList: {
            m_task.kind = QStringLiteral("edit.validation-range");
            staffSheet();
            // The list stands on the sheet beside the table; the rule points at it.
            set(0, 4, QStringLiteral("部门列表"));
            const int first = pick(3);
            QStringList departments;
            for (int i = 0; i < 4; ++i) {
                departments << QString::fromUtf8(kDepartments[first + i]);
                set(i + 1, 4, departments.last());
            }
            step(QStringLiteral("validate %1 type=list source==$E$2:$E$5").arg(range(1)));
            if (pick(2) == 0)
                return QStringLiteral("为“%1”的%2设置数据有效性：允许“序列”，来源为E2:E5单元格区域中的部门，并提供下拉箭头。")
                    .arg(m_table, range(1));
            return QStringLiteral("利用数据有效性使%1只能从下拉列表中选择部门，列表的来源引用工作表中的$E$2:$E$5区域（不要手工输入序列）。")
                .arg(range(1));
        }
        case Kind::ValidationLength: {
            m_task.kind = QStringLiteral("edit.validation-length");
            staffSheet();
            const char *const fields[][2] = {{"手机号码", "11"}, {"邮政编码", "6"}, {"身份证号", "18"}};
            const int f = pick(3);
            set(0, 3, QString::fromUtf8(fields[f][0]));
            step(QStringLiteral("validate %1 type=length op== min=%2").arg(range(3), QLatin1String(fields[f][1])));
            if (pick(2) == 0)
                return QStringLiteral("为“%1”的%2（%3）设置数据有效性：文本长度必须等于%4。")
                    .arg(m_table, QString::fromUtf8(fields[f][0]), range(3), QLatin1String(fields[f][1]));
            return QStringLiteral("设置%1只能输入长度为%2位的%3（数据→有效性，允许“文本长度”）。")
                .arg(range(3), QLatin1String(fields[f][1]), QString::fromUtf8(fields[f][0]));
        }
        case Kind::ValidationDates: {
            m_task.kind = QStringLiteral("edit.validation-date");
            staffSheet();
            set(0, 3, QStringLiteral("入职日期"));
            const int from = 2000 + pick(10);
            const int to = 2015 + pick(10);
            step(QStringLiteral("validate %1 type=date op=between min=%2-1-1 max=%3-12-31").arg(range(3)).arg(from).arg(to));
            if (pick(2) == 0)
                return QStringLiteral("为“%1”的入职日期（%2）设置数据有效性：只允许输入%3年1月1日至%4年12月31日之间的日期。")
                    .arg(m_table, range(3)).arg(from).arg(to);
            return QStringLiteral("限定%1中只能输入介于%2-1-1与%3-12-31之间的日期（数据→有效性，允许“日期”）。")
                .arg(range(3)).arg(from).arg(to);
        }
        case Kind::ValidationWarning: {
            m_task.kind = QStringLiteral("edit.validation-warning");
            goodsSheet();
            const int high = 50 + 10 * pick(6);
            const char *const titles[] = {"数量有误", "请注意", "输入提醒"};
            const QString title = QString::fromUtf8(titles[pick(3)]);
            const QString text = QStringLiteral("数量应在1到%1之间").arg(high);
            step(QStringLiteral("validate %1 type=whole op=between min=1 max=%2 error-style=warning error-title=%3 error=%4")
                     .arg(range(2)).arg(high).arg(title, text));
            return QStringLiteral("为“%1”的数量（%2）设置数据有效性：允许1到%3之间的整数；出错警告的样式为“警告”，"
                                  "标题为“%4”，错误信息为“%5”。")
                .arg(m_table, range(2)).arg(high).arg(title, text);
        }
        case Kind::ValidationInput: {
            m_task.kind = QStringLiteral("edit.validation-input");
            staffSheet();
            const char *const notes[][2] = {{"提示", "请从下拉列表中选择部门"}, {"部门", "请输入员工所在部门"}, {"注意", "部门名称须与列表一致"}};
            const int n = pick(3);
            step(QStringLiteral("validate %1 type=any input-title=%2 input=%3")
                     .arg(range(1), QString::fromUtf8(notes[n][0]), QString::fromUtf8(notes[n][1])));
            return QStringLiteral("为“%1”的%2设置数据有效性的输入信息：选定单元格时显示标题“%3”、输入信息“%4”。")
                .arg(m_table, range(1), QString::fromUtf8(notes[n][0]), QString::fromUtf8(notes[n][1]));
        }
        case Kind::CrossSheet: {
            m_task.kind = QStringLiteral("formula.crosssheet");
            m_table = QStringLiteral("销量汇总");
            set(0, 0, QStringLiteral("月份"));
            set(0, 1, QStringLiteral("销量合计"));
            m_task.start << QStringLiteral("renamesheet Sheet1 汇总");
            m_names = names(kGoods, int(std::size(kGoods)));
            for (int month = 0; month < 2; ++month) {
                const QString sheet = QString::fromUtf8(kMonths[month]);
                set(month + 1, 0, sheet);
                m_task.start << QStringLiteral("renamesheet Sheet%1 %2").arg(month + 2).arg(sheet)
                             << QStringLiteral("activate %1").arg(sheet)
                             << QStringLiteral("enter A1 商品") << QStringLiteral("enter B1 销量");
                for (int r = 1; r <= m_rows; ++r) {
                    m_task.start << QStringLiteral("enter A%1 %2").arg(r + 1).arg(m_names[r - 1])
                                 << QStringLiteral("enter B%1 %2").arg(r + 1).arg(20 + pick(480));
                }
            }
            m_task.start << QStringLiteral("activate 汇总");
            if (pick(2) == 0) {
                step(QStringLiteral("enter B2 =SUM(一月!%1)").arg(range(1)));
                step(QStringLiteral("enter B3 =SUM(二月!%1)").arg(range(1)));
                return QStringLiteral("在“汇总”工作表的B2、B3中分别计算“一月”“二月”工作表%1区域销量的合计"
                                      "（引用其他工作表，如 =SUM(一月!%1)）。").arg(range(1));
            }
            const int row = 2 + pick(m_rows);
            set(0, 2, m_names[row - 2] + QStringLiteral("销量"));
            step(QStringLiteral("enter C2 =一月!B%1").arg(row));
            step(QStringLiteral("enter C3 =二月!B%1").arg(row));
            return QStringLiteral("在“汇总”工作表的C2、C3中分别引用“一月”“二月”工作表中%1的销量（B%2单元格，如 =一月!B%2）。")
                .arg(m_names[row - 2]).arg(row);
        }
        case Kind::Subtotal: {
            m_task.kind = QStringLiteral("data.subtotal");
            departmentSalesSheet();
            const bool average = pick(2) == 0;
            step(QStringLiteral("sort %1 header=1 A:asc").arg(table(2)));
            step(QStringLiteral("subtotal %1 group=A func=%2 cols=C").arg(table(2), average ? QStringLiteral("average") : QStringLiteral("sum")));
            return QStringLiteral("先将“%1”按部门升序排序，再用“数据→分类汇总”按部门对销售额%2（汇总结果显示在数据下方）。")
                .arg(m_table, average ? QStringLiteral("求平均值") : QStringLiteral("求和"));
        }
        case Kind::SubtotalItems:
        case Kind::SubtotalNested: {
            // 部门 | 地区 | 销售额 | 数量, sorted by 部门 and then 地区.
            m_table = QStringLiteral("地区销售表");
            const QStringList heads{"部门", "地区", "销售额", "数量"};
            for (int c = 0; c < 4; ++c)
                set(0, c, heads[c]);
            const int first = pick(4);
            const char *const regions[] = {"华北", "华东"};
            int row = 1;
            for (int d = 0; d < 2; ++d) {
                const QString department = QString::fromUtf8(kDepartments[first + d]);
                // Each department's regions: one or two rows each, some departments without 华北.
                for (int g = d == 1 && pick(2) == 0 ? 1 : 0; g < 2; ++g) {
                    for (int n = 1 + pick(2); n > 0; --n, ++row) {
                        set(row, 0, department);
                        set(row, 1, QString::fromUtf8(regions[g]));
                        set(row, 2, QString::number(1000 + 10 * pick(900)));
                        set(row, 3, QString::number(5 + pick(60)));
                    }
                }
            }
            m_rows = row - 1;
            if (kind == Kind::SubtotalItems) {
                m_task.kind = QStringLiteral("data.subtotal-items");
                const bool average = pick(2) == 0;
                step(QStringLiteral("subtotal %1 group=A func=%2 cols=C,D").arg(table(3), average ? QStringLiteral("average") : QStringLiteral("sum")));
                const QString how = average ? QStringLiteral("平均值") : QStringLiteral("求和");
                if (pick(2) == 0)
                    return QStringLiteral("“%1”已按部门排序。用“数据→分类汇总”按部门对销售额和数量两项汇总，汇总方式为%2。").arg(m_table, how);
                return QStringLiteral("对“%1”分类汇总：分类字段为“部门”，汇总方式为“%2”，选定汇总项为“销售额”和“数量”。").arg(m_table, how);
            }
            m_task.kind = QStringLiteral("data.subtotal-nested");
            const bool count = pick(2) == 0;
            step(QStringLiteral("subtotal %1 group=A func=sum cols=C").arg(table(3)));
            // The list has grown by the department totals and 总计.
            step(QStringLiteral("subtotal A1:D%1 group=B func=%2 cols=%3 replace=0")
                     .arg(m_rows + 4).arg(count ? QStringLiteral("count") : QStringLiteral("average"), count ? QStringLiteral("D") : QStringLiteral("C")));
            const QString second = count ? QStringLiteral("按地区对数量计数") : QStringLiteral("按地区求销售额的平均值");
            if (pick(2) == 0)
                return QStringLiteral("对“%1”先按部门对销售额求和进行分类汇总，再在此基础上%2（不替换当前分类汇总）。").arg(m_table, second);
            return QStringLiteral("在“%1”中建立嵌套分类汇总：第一级按“部门”汇总销售额之和；第二级%2，"
                                  "取消“替换当前分类汇总”。").arg(m_table, second);
        }
        case Kind::OutlineGroup: {
            // 月份 | 销量, a quarter's total under its three months.
            m_task.kind = QStringLiteral("data.outline-group");
            m_table = QStringLiteral("季度销量表");
            set(0, 0, QStringLiteral("月份"));
            set(0, 1, QStringLiteral("销量"));
            const char *const months[] = {"一月", "二月", "三月", "四月", "五月", "六月"};
            for (int q = 0; q < 2; ++q) {
                for (int m = 0; m < 3; ++m) {
                    set(1 + q * 4 + m, 0, QString::fromUtf8(months[q * 3 + m]));
                    set(1 + q * 4 + m, 1, QString::number(100 + pick(400)));
                }
                const int total = 4 + q * 4;
                set(total, 0, q == 0 ? QStringLiteral("第一季度合计") : QStringLiteral("第二季度合计"));
                set(total, 1, QStringLiteral("=SUM(B%1:B%2)").arg(total - 2).arg(total));
            }
            m_rows = 8;
            const int q = pick(2);
            const int top = 2 + q * 4;
            const QString quarter = q == 0 ? QStringLiteral("一月至三月") : QStringLiteral("四月至六月");
            step(QStringLiteral("outlinegroup %1:%2").arg(top).arg(top + 2));
            step(QStringLiteral("hidedetail %1").arg(top + 3));
            if (pick(2) == 0)
                return QStringLiteral("将“%1”中%2所在的行（第%3至%4行）组合，并隐藏其明细数据，只显示季度合计。")
                    .arg(m_table, quarter).arg(top).arg(top + 2);
            return QStringLiteral("用“数据→组及分级显示→组合”把“%1”第%2～%3行（%4）组合成一组，再用“隐藏明细数据”将其折叠。")
                .arg(m_table).arg(top).arg(top + 2).arg(quarter);
        }
        case Kind::Consolidate: {
            // 一月 and 二月 list the goods in other orders, each missing one the other has.
            m_task.kind = QStringLiteral("data.consolidate");
            m_table = QStringLiteral("销售汇总");
            m_task.start << QStringLiteral("renamesheet Sheet1 汇总");
            QStringList goods = names(kGoods, int(std::size(kGoods))).mid(0, 5);
            for (int month = 0; month < 2; ++month) {
                const QString sheet = QString::fromUtf8(kMonths[month]);
                m_task.start << QStringLiteral("renamesheet Sheet%1 %2").arg(month + 2).arg(sheet)
                             << QStringLiteral("activate %1").arg(sheet) << QStringLiteral("enter A1 商品")
                             << QStringLiteral("enter B1 销量") << QStringLiteral("enter C1 销售额");
                // 一月 without the last of the goods, 二月 without the first and in reverse order.
                QStringList list = month == 0 ? goods.mid(0, 4) : goods.mid(1);
                if (month == 1)
                    std::reverse(list.begin(), list.end());
                for (int r = 0; r < list.size(); ++r) {
                    m_task.start << QStringLiteral("enter A%1 %2").arg(r + 2).arg(list[r])
                                 << QStringLiteral("enter B%1 %2").arg(r + 2).arg(10 + pick(90))
                                 << QStringLiteral("enter C%1 %2").arg(r + 2).arg(100 * (1 + pick(50)));
                }
            }
            m_task.start << QStringLiteral("activate 汇总");
            const int f = pick(3);
            const char *const funcs[][2] = {{"sum", "求和"}, {"average", "平均值"}, {"max", "最大值"}};
            step(QStringLiteral("consolidate A1 func=%1 top=1 left=1 一月!A1:C5 二月!A1:C5").arg(QLatin1String(funcs[f][0])));
            const QString how = QString::fromUtf8(funcs[f][1]);
            if (pick(2) == 0)
                return QStringLiteral("在“汇总”工作表A1单元格起，用“数据→合并计算”将“一月”和“二月”工作表A1:C5区域按%1合并，"
                                      "标签位置选“首行”和“最左列”。").arg(how);
            return QStringLiteral("以“汇总”工作表的A1为目标，对一月!A1:C5与二月!A1:C5进行合并计算，函数为“%1”，"
                                  "并同时使用首行和最左列作为标签。").arg(how);
        }
        case Kind::DataTableOne:
        case Kind::DataTableTwo: {
            // A loan: 年利率, 贷款年限, 贷款金额 and the monthly payment they give; the
            // table's rates down D (and years along row 2 for two variables).
            m_table = QStringLiteral("贷款计算表");
            const char *const labels[] = {"年利率", "贷款年限", "贷款金额", "月还款额"};
            for (int r = 0; r < 4; ++r)
                set(r, 0, QString::fromUtf8(labels[r]));
            set(0, 1, QStringLiteral("%1%").arg(4 + pick(4)));
            set(1, 1, QString::number(5 * (2 + pick(3))));
            set(2, 1, QString::number(10000 * (10 + pick(40))));
            set(3, 1, QStringLiteral("=PMT(B1/12,B2*12,-B3)"));
            const int rates = 4 + pick(3);
            const int first = 30 + 5 * pick(4); // in tenths of a per cent
            for (int r = 0; r < rates; ++r)
                set(2 + r, 3, QStringLiteral("%1%").arg(QString::number((first + 5 * r) / 10.0)));
            set(1, 3, QStringLiteral("=B4"));
            m_rows = 4;
            const int last = 2 + rates; // the table's last row, 1-based
            if (kind == Kind::DataTableOne) {
                m_task.kind = QStringLiteral("data.datatable-one");
                step(QStringLiteral("datatable D2:E%1 col=B1").arg(last));
                if (pick(2) == 0)
                    return QStringLiteral("“%1”的B4是月还款额公式，E2中已有=B4。用“数据→模拟运算表”计算D3:D%2中各年利率下的月还款额"
                                          "（选定D2:E%2，输入引用列的单元格为B1）。").arg(m_table).arg(last);
                return QStringLiteral("在“%1”中以D2:E%2为模拟运算表区域，年利率B1为引用列的单元格，求不同年利率对应的月还款额。")
                    .arg(m_table).arg(last);
            }
            m_task.kind = QStringLiteral("data.datatable-two");
            const int years = 3;
            for (int y = 0; y < years; ++y)
                set(1, 4 + y, QString::number(5 * (y + 2)));
            step(QStringLiteral("datatable D2:G%1 row=B2 col=B1").arg(last));
            if (pick(2) == 0)
                return QStringLiteral("用“数据→模拟运算表”在“%1”的E3:G%2中计算不同年利率（D3:D%2）和贷款年限（E2:G2）下的月还款额"
                                      "（选定D2:G%2，输入引用行的单元格为B2，输入引用列的单元格为B1）。").arg(m_table).arg(last);
            return QStringLiteral("“%1”中D2为=B4。以D2:G%2建立双变量模拟运算表：贷款年限B2为引用行的单元格，年利率B1为引用列的单元格。")
                .arg(m_table).arg(last);
        }
        case Kind::Freeze: {
            salesSheet();
            m_task.kind = QStringLiteral("view.freeze");
            const char *const where[][2] = {{"A2", "第1行"}, {"B2", "第1行和A列"}, {"B1", "A列"}};
            const int w = pick(3);
            step(QStringLiteral("freeze %1").arg(QLatin1String(where[w][0])));
            return QStringLiteral("冻结“%1”的窗格，使滚动时%2始终可见（选定%3单元格后，窗口→冻结窗格）。")
                .arg(m_table, QString::fromUtf8(where[w][1]), QLatin1String(where[w][0]));
        }
        case Kind::Zoom: {
            salesSheet();
            m_task.kind = QStringLiteral("view.zoom");
            const int zooms[] = {50, 75, 150, 200};
            const int zoom = zooms[pick(4)];
            step(QStringLiteral("zoom %1").arg(zoom));
            return QStringLiteral("将“%1”所在工作表的显示比例设置为%2%（视图→显示比例）。").arg(m_table).arg(zoom);
        }
        case Kind::Comment: {
            salesSheet();
            m_task.kind = QStringLiteral("edit.comment");
            const int row = 1 + pick(m_rows);
            const char *const notes[] = {"销售冠军", "新员工", "需核对", "已调岗"};
            const QString note = pickOf(notes, 4);
            step(QStringLiteral("comment %1 %2").arg(at(row, 0), note));
            return QStringLiteral("为“%1”的%2单元格（%3）插入批注，内容为“%4”。").arg(m_table, at(row, 0), m_names[row - 1], note);
        }
        case Kind::LinkWeb: {
            salesSheet();
            m_task.kind = QStringLiteral("insert.link-web");
            const char *const labels[] = {"公司主页", "产品介绍", "网上商城", "联系我们"};
            const char *const sites[] = {"http://www.dongfang.com.cn", "http://www.hxsm.net", "http://shop.tianyi.cn",
                                         "http://www.jinghua.org.cn"};
            const char *const tips[] = {"打开网站", "访问主页", "查看详情"};
            const QString cell = at(m_rows + 2, 0);
            const QString label = pickOf(labels, 4);
            const QString site = pickOf(sites, 4);
            const QString tip = pickOf(tips, 3);
            set(m_rows + 2, 0, label);
            step(QStringLiteral("link %1 address=%2 text=%3 tip=%4").arg(cell, site, label, tip));
            return pick(2) ? QStringLiteral("为“%1”下方%2单元格中的“%3”插入超链接，链接到网页%4，屏幕提示为“%5”（插入→超链接）。")
                                 .arg(m_table, cell, label, site, tip)
                           : QStringLiteral("选定%1单元格（%2），插入超链接：地址为%3，屏幕提示文字为“%4”。").arg(cell, label, site, tip);
        }
        case Kind::LinkPlace: {
            salesSheet();
            m_task.kind = QStringLiteral("insert.link-place");
            const char *const labels[] = {"查看明细", "转到汇总", "返回目录"};
            const QString cell = at(m_rows + 2, 0);
            const QString label = pickOf(labels, 3);
            const QString sheet = pick(2) ? QStringLiteral("Sheet2") : QStringLiteral("Sheet3");
            const QString target = at(pick(6), pick(4));
            set(m_rows + 2, 0, label);
            step(QStringLiteral("link %1 sub=%2!%3 text=%4").arg(cell, sheet, target, label));
            return QStringLiteral("为“%1”下方%2单元格中的“%3”建立超链接，链接到本文档中%4工作表的%5单元格（插入→超链接→本文档中的位置）。")
                .arg(m_table, cell, label, sheet, target);
        }
        case Kind::LinkMail: {
            salesSheet();
            m_task.kind = QStringLiteral("insert.link-mail");
            const char *const mails[] = {"xiaoshou@dongfang.com.cn", "caiwu@hxsm.net", "renshi@tianyi.cn"};
            const char *const subjects[] = {"销售报表", "数据核对", "月度统计"};
            const QString cell = at(m_rows + 2, 0);
            const QString mail = pickOf(mails, 3);
            const QString subject = pickOf(subjects, 3);
            set(m_rows + 2, 0, QStringLiteral("联系我们"));
            step(QStringLiteral("link %1 address=mailto:%2?subject=%3 text=联系我们").arg(cell, mail, subject));
            return QStringLiteral("为%1单元格中的“联系我们”插入电子邮件超链接，电子邮件地址为%2，主题为“%3”。").arg(cell, mail, subject);
        }
        case Kind::ShapeFill: {
            salesSheet();
            m_task.kind = QStringLiteral("insert.shape");
            const char *const shapes[][2] = {{"rect", "矩形"}, {"oval", "椭圆"}, {"star5", "五角星"}, {"rightarrow", "右箭头"}};
            const char *const fills[][2] = {{"#ff0000", "红色"}, {"#ffff00", "黄色"}, {"#0000ff", "蓝色"}, {"#00ff00", "鲜绿"}};
            const int shape = pick(4), fill = pick(4);
            const bool right = pick(2) == 0;
            step(QStringLiteral("object new kind=%1 cell=%2 size=120x60 fill=%3")
                     .arg(QLatin1String(shapes[shape][0]), at(m_rows + 2, 1), QLatin1String(fills[fill][0])));
            step(right ? QStringLiteral("object 1 turn=90") : QStringLiteral("object 1 turn=-90"));
            const QString name = QString::fromUtf8(shapes[shape][1]), colour = QString::fromUtf8(fills[fill][1]);
            const QString turn = right ? QStringLiteral("向右旋转 90°") : QStringLiteral("向左旋转 90°");
            return pick(2) ? QStringLiteral("在“%1”下方用“绘图”工具栏绘制一个%2，填充颜色为%3，再将其%4（绘图→旋转或翻转）。")
                                 .arg(m_table, name, colour, turn)
                           : QStringLiteral("插入自选图形“%1”，设置其填充颜色为%2，并%3。").arg(name, colour, turn);
        }
        case Kind::ShapeGroup: {
            salesSheet();
            m_task.kind = QStringLiteral("insert.group");
            const char *const pairs[][4] = {{"rect", "矩形", "oval", "椭圆"}, {"star5", "五角星", "rect", "矩形"},
                                            {"oval", "椭圆", "rightarrow", "右箭头"}};
            const int p = pick(3);
            m_task.start << QStringLiteral("object new kind=%1 cell=%2 size=80x50").arg(QLatin1String(pairs[p][0]), at(m_rows + 2, 1))
                         << QStringLiteral("object new kind=%1 cell=%2 size=60x60").arg(QLatin1String(pairs[p][2]), at(m_rows + 2, 3));
            step(QStringLiteral("objgroup 1 2"));
            return pick(2) ? QStringLiteral("将工作表中的%1和%2两个自选图形组合为一个对象（按住 Shift 选定二者，绘图→组合）。")
                                 .arg(QString::fromUtf8(pairs[p][1]), QString::fromUtf8(pairs[p][3]))
                           : QStringLiteral("组合“%1”下方的两个图形（%2、%3）。")
                                 .arg(m_table, QString::fromUtf8(pairs[p][1]), QString::fromUtf8(pairs[p][3]));
        }
        // Pictures, 剪贴画, 艺术字, 文本框 and 工作表背景: the pictures lie on the question's disk beside a decoy.
        case Kind::PictureFile: {
            salesSheet();
            m_task.kind = QStringLiteral("insert.picture");
            const auto [folder, file, decoy] = placePictures();
            const QString path = folder + u'\\' + file;
            const char *const colours[][2] = {{"gray", "灰度"}, {"washout", "冲蚀"}, {"bw", "黑白"}};
            const int c = pick(3);
            step(QStringLiteral("object new kind=picture text=%1 cell=%2 size=96x72").arg(path, at(m_rows + 2, 1)));
            step(QStringLiteral("object 1 image=%1").arg(QLatin1String(colours[c][0])));
            const QString colour = QString::fromUtf8(colours[c][1]);
            switch (pick(3)) {
            case 0: return QStringLiteral("在“%1”下方插入图片%2（插入→图片→来自文件），并用“图片”工具栏将其颜色设置为%3。").arg(m_table, path, colour);
            case 1: return QStringLiteral("将%1文件夹中的图片“%2”插入到%3单元格处，图片颜色为%4。").arg(folder, file, at(m_rows + 2, 1), colour);
            default: return QStringLiteral("插入来自文件的图片%1（不要选%2），再通过“设置图片格式”把它的颜色改为%3。").arg(path, decoy, colour);
            }
        }
        case Kind::ClipArt: {
            salesSheet();
            m_task.kind = QStringLiteral("insert.clipart");
            // Names of the gallery the 剪贴画 pane searches.
            const char *const pictures[] = {"计算机", "书本", "奖杯", "房屋", "树木", "太阳", "电话", "地球"};
            const QString name = pickOf(pictures, 8);
            step(QStringLiteral("object new kind=clipart text=%1 cell=%2 size=120x120").arg(name, at(m_rows + 2, 1)));
            return pick(2) ? QStringLiteral("在“%1”下方插入剪贴画“%2”（插入→图片→剪贴画，在任务窗格中搜索“%2”）。").arg(m_table, name)
                           : QStringLiteral("利用“剪贴画”任务窗格搜索文字“%1”，把找到的剪贴画插入到%2单元格附近。").arg(name, at(m_rows + 2, 1));
        }
        case Kind::WordArt: {
            salesSheet();
            m_task.kind = QStringLiteral("insert.wordart");
            const char *const texts[] = {"销售统计", "年度报表", "业绩排行", "光荣榜"};
            const char *const faces[] = {"隶书", "黑体", "楷体_GB2312", "华文行楷"};
            const QString text = pickOf(texts, 4), face = pickOf(faces, 4);
            const int row = 1 + pick(3), column = 1 + pick(5);
            const int style = (row - 1) * 6 + column; // 艺术字库 counts row by row, six a row
            const int size = pick(2) ? 36 : 28;
            step(QStringLiteral("object new kind=wordart text=%1 cell=%2 size=200x50 style=%3 font=%4%5")
                     .arg(text, at(m_rows + 2, 1))
                     .arg(style)
                     .arg(face, size == 36 ? QString() : QStringLiteral(" fontsize=%1").arg(size)));
            if (pick(2))
                return QStringLiteral("在“%1”下方插入艺术字“%2”：艺术字库中第%3行第%4列的式样，字体为%5，字号为%6。")
                    .arg(m_table, text).arg(row).arg(column).arg(face).arg(size);
            return QStringLiteral("插入艺术字（插入→图片→艺术字），选第%1行第%2列的样式，文字“%3”，%4，%5号。")
                .arg(row).arg(column).arg(text, face).arg(size);
        }
        case Kind::TextBox: {
            salesSheet();
            m_task.kind = QStringLiteral("insert.textbox");
            const char *const notes[] = {"数据来源：销售部", "制表人：王芳", "单位：元", "仅供内部参考"};
            const QString note = pickOf(notes, 4);
            const bool vertical = pick(2) == 0;
            step(QStringLiteral("object new kind=%1 text=%2 cell=%3 size=%4")
                     .arg(vertical ? QStringLiteral("vtextbox") : QStringLiteral("textbox"), note, at(m_rows + 2, 1),
                          vertical ? QStringLiteral("30x140") : QStringLiteral("160x30")));
            const QString how = vertical ? QStringLiteral("竖排") : QStringLiteral("横排");
            return pick(2) ? QStringLiteral("在“%1”下方插入一个%2文本框，输入文字“%3”（插入→文本框→%2）。").arg(m_table, how, note)
                           : QStringLiteral("用“绘图”工具栏绘制%1文本框，其中文字为“%2”。").arg(how, note);
        }
        case Kind::SheetBackground: {
            salesSheet();
            m_task.kind = QStringLiteral("format.background");
            const auto [folder, file, decoy] = placePictures();
            const QString path = folder + u'\\' + file;
            step(QStringLiteral("background %1").arg(path));
            switch (pick(3)) {
            case 0: return QStringLiteral("将%1设置为当前工作表的背景（格式→工作表→背景）。").arg(path);
            case 1: return QStringLiteral("为“%1”所在的工作表添加背景图片，图片为%2文件夹中的“%3”。").arg(m_table, folder, file);
            default: return QStringLiteral("用图片“%1”（位于%2，不是%3）作为工作表背景。").arg(file, folder, decoy);
            }
        }
        // 裁剪, 设置透明色 and 压缩图片 of a picture already on the sheet.
        case Kind::PictureCrop: {
            salesSheet();
            m_task.kind = QStringLiteral("format.picture-crop");
            const auto [folder, file, decoy] = placePictures();
            m_task.start << QStringLiteral("object new kind=picture text=%1\\%2 cell=%3 size=120x90").arg(folder, file, at(m_rows + 2, 1));
            const char *const sides[] = {"左", "上", "右", "下"};
            const int side = pick(4);
            const bool whole = pick(2) == 0; // 1 厘米 or 0.5 厘米
            const int pixels = whole ? 38 : 19; // as the 图片 tab turns 厘米 into pixels
            int crop[4] = {0, 0, 0, 0};
            crop[side] = pixels;
            step(QStringLiteral("object 1 crop=%1,%2,%3,%4 size=%5x%6")
                     .arg(crop[0]).arg(crop[1]).arg(crop[2]).arg(crop[3])
                     .arg(120 - crop[0] - crop[2]).arg(90 - crop[1] - crop[3]));
            const QString amount = whole ? QStringLiteral("1") : QStringLiteral("0.5");
            const QString where = QString::fromUtf8(sides[side]);
            return pick(2) ? QStringLiteral("将“%1”下方图片的%2边裁剪掉%3厘米（设置图片格式→图片→裁剪）。").arg(m_table, where, amount)
                           : QStringLiteral("裁剪工作表中的图片“%1”：%2侧裁去%3厘米，其余各边不变。").arg(file, where, amount);
        }
        case Kind::PictureTransparent: {
            salesSheet();
            m_task.kind = QStringLiteral("format.picture-transparent");
            const auto [folder, file, decoy] = placePictures();
            m_task.start << QStringLiteral("object new kind=picture text=%1\\%2 cell=%3 size=120x90").arg(folder, file, at(m_rows + 2, 1));
            // The sky is the file's own colour; the hills and the sun are the same in every picture.
            const char *const parts[][2] = {{"", "天空（背景）"}, {"#339933", "近处的山坡"}, {"#ffcc00", "太阳"}};
            const int part = pick(3);
            QString colour = QLatin1String(parts[part][0]);
            if (colour.isEmpty()) {
                const QString placed = m_task.start.at(m_task.start.size() - 3);
                colour = placed.section(u' ', 3, 3);
            }
            step(QStringLiteral("object 1 transparent=%1").arg(colour));
            const QString what = QString::fromUtf8(parts[part][1]);
            return pick(2) ? QStringLiteral("利用“图片”工具栏的“设置透明色”按钮，将图片中%1的颜色设置为透明色。").arg(what)
                           : QStringLiteral("将“%1”下方图片中%2部分设为透明，使其下面的单元格显示出来。").arg(m_table, what);
        }
        case Kind::PictureCompress: {
            salesSheet();
            m_task.kind = QStringLiteral("format.picture-compress");
            const auto [folder, file, decoy] = placePictures();
            const int cut = 10 + 5 * pick(3);
            m_task.start << QStringLiteral("object new kind=picture text=%1\\%2 cell=%3 size=%4x90 crop=%5,0,0,0")
                                .arg(folder, file, at(m_rows + 2, 1)).arg(120 - cut).arg(cut);
            const bool web = pick(2) == 0;
            step(QStringLiteral("compress 1 resolution=%1 compress=1 deletecrop=1").arg(web ? QStringLiteral("web") : QStringLiteral("print")));
            const QString how = web ? QStringLiteral("Web/屏幕") : QStringLiteral("打印");
            return pick(2) ? QStringLiteral("压缩工作表中已裁剪的图片（“图片”工具栏→压缩图片）：分辨率改为%1，压缩图片并删除图片的剪裁区域。").arg(how)
                           : QStringLiteral("对“%1”下方的图片进行压缩，更改分辨率为“%2”，同时删除图片的剪裁区域。").arg(m_table, how);
        }
        // 组织结构图 typed in, with one shape added; 设置自选图形的默认效果 carried to a new shape.
        case Kind::OrgChart: {
            salesSheet();
            m_task.kind = QStringLiteral("insert.orgchart");
            const char *const tops[] = {"总经理", "董事长", "校长", "主任"};
            const char *const parts[][3] = {{"销售部", "财务部", "人事部"}, {"生产部", "技术部", "市场部"}, {"教务处", "总务处", "学生处"}};
            const QString top = pickOf(tops, 4);
            const int p = pick(3);
            step(QStringLiteral("object new kind=orgchart cell=%1 size=320x200").arg(at(m_rows + 2, 1)));
            step(QStringLiteral("org 1 text 1 %1").arg(top));
            for (int i = 0; i < 3; ++i)
                step(QStringLiteral("org 1 text %1 %2").arg(i + 2).arg(QString::fromUtf8(parts[p][i])));
            const bool helper = pick(2) == 0;
            const QString added = helper ? QStringLiteral("办公室") : QStringLiteral("一组");
            step(helper ? QStringLiteral("org 1 add 1 assistant") : QStringLiteral("org 1 add 2 subordinate"));
            step(QStringLiteral("org 1 text 5 %1").arg(added));
            const QString three = QStringLiteral("“%1”“%2”“%3”").arg(QString::fromUtf8(parts[p][0]), QString::fromUtf8(parts[p][1]),
                                                                  QString::fromUtf8(parts[p][2]));
            const QString extra = helper ? QStringLiteral("再为“%1”添加一个助手“%2”").arg(top, added)
                                         : QStringLiteral("再为“%1”添加一个下属“%2”").arg(QString::fromUtf8(parts[p][0]), added);
            return pick(2) ? QStringLiteral("在“%1”下方插入组织结构图（插入→图片→组织结构图），顶层形状输入“%2”，其下三个形状从左到右依次输入%3，%4。")
                                 .arg(m_table, top, three, extra)
                           : QStringLiteral("利用“绘图”工具栏的“插入组织结构图或其他图示”插入一个组织结构图：最上方为“%1”，下属为%2；%3。")
                                 .arg(top, three, extra);
        }
        case Kind::ShapeDefault: {
            salesSheet();
            m_task.kind = QStringLiteral("format.shape-default");
            const char *const fills[][2] = {{"#ff0000", "红色"}, {"#ffff00", "黄色"}, {"#00ff00", "鲜绿"}, {"#ff99cc", "玫瑰红"}};
            const char *const shapes[][2] = {{"oval", "椭圆"}, {"star5", "五角星"}, {"rightarrow", "右箭头"}};
            const int f = pick(4), k = pick(3);
            m_task.start << QStringLiteral("object new kind=rect cell=%1 size=100x50 fill=%2 line=#0000ff weight=2.25")
                                .arg(at(m_rows + 2, 1), QLatin1String(fills[f][0]));
            step(QStringLiteral("shapedefault 1"));
            step(QStringLiteral("object new kind=%1 cell=%2 size=60x60").arg(QLatin1String(shapes[k][0]), at(m_rows + 2, 4)));
            const QString shape = QString::fromUtf8(shapes[k][1]);
            return pick(2) ? QStringLiteral("将工作表中%1填充、蓝色边框的矩形设置为自选图形的默认效果（绘图→设置自选图形的默认效果），然后绘制一个%2。")
                                 .arg(QString::fromUtf8(fills[f][1]), shape)
                           : QStringLiteral("选定“%1”下方的矩形，把它的格式设为自选图形的默认效果，再用“绘图”工具栏画一个%2，使其与矩形的效果相同。")
                                 .arg(m_table, shape);
        }
        case Kind::CommentShow: {
            salesSheet();
            m_task.kind = QStringLiteral("edit.comment-show");
            const int row = 1 + pick(m_rows);
            const char *const notes[] = {"销售冠军", "新员工", "需核对", "已调岗"};
            m_task.start << QStringLiteral("comment %1 %2").arg(at(row, 0), pickOf(notes, 4));
            step(QStringLiteral("commentshow %1 on").arg(at(row, 0)));
            return pick(2) ? QStringLiteral("使“%1”中%2单元格的批注始终显示（右击该单元格→显示批注）。").arg(m_table, at(row, 0))
                           : QStringLiteral("将%1单元格（%2）的批注设置为显示批注。").arg(at(row, 0), m_names[row - 1]);
        }
        case Kind::Margins: {
            marksSheet();
            m_task.kind = QStringLiteral("page.margins");
            const QString top = QString::number(2 + pick(3));
            const QString side = QString::number(1 + pick(2)) + QStringLiteral(".5");
            step(QStringLiteral("page margins=%1,%1,%2,%2").arg(top, side));
            return QStringLiteral("在“页面设置”的“页边距”中将上、下边距设置为%1厘米，左、右边距设置为%2厘米。").arg(top, side);
        }
        case Kind::PageFit: {
            marksSheet();
            m_task.kind = QStringLiteral("page.fit");
            const int tall = 1 + pick(3);
            step(QStringLiteral("page fit=1x%1").arg(tall));
            const QString wordings[] = {
                QStringLiteral("在“页面设置”的“页面”选项卡中，将“%1”调整为1页宽、%2页高打印。"),
                QStringLiteral("请把“%1”的缩放方式改为“调整为”：1 页宽，%2 页高（文件→页面设置）。"),
            };
            return wordings[pick(2)].arg(m_table).arg(tall);
        }
        case Kind::PageCenter: {
            marksSheet();
            m_task.kind = QStringLiteral("page.center");
            const bool both = pick(2) == 0;
            const QString header = QString::number(1 + pick(2)) + (pick(2) ? QStringLiteral(".5") : QString());
            step(QStringLiteral("page center=%1 hfmargins=%2,1.3").arg(both ? QStringLiteral("hv") : QStringLiteral("h"), header));
            return QStringLiteral("在“页面设置”的“页边距”中，设置“%1”%2居中打印，并将页眉边距设置为%3厘米。")
                .arg(m_table, both ? QStringLiteral("水平和垂直都") : QStringLiteral("水平"), header);
        }
        case Kind::FooterPreset: {
            salesSheet();
            m_task.kind = QStringLiteral("page.footer-preset");
            if (pick(2) == 0) {
                step(QStringLiteral("page \"footer=第 &[页码] 页，共 &[总页数] 页\""));
                return QStringLiteral("为“%1”所在工作表设置页脚“第 1 页，共 ? 页”（在“页眉/页脚”选项卡的页脚列表中选择）。").arg(m_table);
            }
            step(QStringLiteral("page header=&[标签]"));
            return QStringLiteral("在“页面设置”的“页眉/页脚”选项卡中，从页眉列表中选择工作表名称（Sheet1）作为页眉。");
        }
        case Kind::CustomHeader: {
            marksSheet();
            m_task.kind = QStringLiteral("page.custom-header");
            const char *const notes[] = {"期末考试", "内部资料", "成绩汇总", "教务处"};
            const QString note = pickOf(notes, 4);
            if (pick(2) == 0) {
                step(QStringLiteral("page header-left=%1 \"header-right=第 &[页码] 页\"").arg(note));
                return QStringLiteral("自定义页眉：左部为“%1”，右部为页码，格式为“第 1 页”（用“页码”按钮插入页码）。").arg(note);
            }
            m_task.kind = QStringLiteral("page.custom-footer");
            step(QStringLiteral("page footer-left=&[日期] footer-right=%1").arg(note));
            return QStringLiteral("自定义页脚：左部插入日期（用“日期”按钮），右部输入“%1”。").arg(note);
        }
        case Kind::HeaderFont: {
            // 自定义页眉's 字体 button: the face, its style and size before the text.
            marksSheet();
            m_task.kind = QStringLiteral("page.header-font");
            const char *const notes[] = {"期末考试", "成绩汇总", "教务处"};
            const char *const faces[] = {"黑体", "楷体_GB2312", "隶书"};
            const QString note = pickOf(notes, 3);
            const QString face = pickOf(faces, 3);
            const bool bold = pick(2) == 0;
            const int size = 14 + 2 * pick(3);
            const char *const sections[][2] = {{"header", "中部"}, {"header-left", "左部"}, {"header-right", "右部"}};
            const int at = pick(3);
            step(QStringLiteral("page %1").arg(formula::quoteWord(QStringLiteral("%1=&\"%2,%3\"&%4%5")
                                                                       .arg(QLatin1String(sections[at][0]), face,
                                                                            bold ? QStringLiteral("加粗") : QStringLiteral("倾斜"))
                                                                       .arg(size)
                                                                       .arg(note))));
            return QStringLiteral("自定义页眉：在%1输入“%2”，并用“字体”按钮将其设置为%3、%4、%5磅。")
                .arg(QString::fromUtf8(sections[at][1]), note, face, bold ? QStringLiteral("加粗") : QStringLiteral("倾斜"))
                .arg(size);
        }
        case Kind::SheetPrintOptions: {
            marksSheet();
            m_task.kind = QStringLiteral("page.sheet-options");
            const bool headings = pick(2) == 0;
            step(QStringLiteral("page gridlines=1 %1 titlecols=$A:$A").arg(headings ? QStringLiteral("headings=1") : QStringLiteral("mono=1")));
            return QStringLiteral("在“页面设置”的“工作表”选项卡中，设置打印网格线和%1，并将A列设置为左端标题列。")
                .arg(headings ? QStringLiteral("行号列标") : QStringLiteral("单色打印"));
        }
        case Kind::PrintOrder: {
            marksSheet();
            m_task.kind = QStringLiteral("page.order");
            const char *const errors[] = {"blank", "dashes", "na"};
            const char *const shown[] = {"<空白>", "--", "#N/A"};
            const int e = pick(3);
            step(QStringLiteral("page order=over errors=%1").arg(QString::fromUtf8(errors[e])));
            return QStringLiteral("将“%1”的打印顺序设置为“先行后列”，错误单元格打印为“%2”。").arg(m_table, QString::fromUtf8(shown[e]));
        }
        case Kind::PrintJob: {
            marksSheet();
            m_task.kind = QStringLiteral("page.print");
            const int from = 1 + pick(2);
            const int copies = 2 + pick(3);
            step(QStringLiteral("print pages=%1-%2 copies=%3 collate=1").arg(from).arg(from + 1).arg(copies));
            return QStringLiteral("打印“%1”所在工作表的第%2页到第%3页，打印%4份（文件→打印）。").arg(m_table).arg(from).arg(from + 1).arg(copies);
        }
        case Kind::RemoveBreak: {
            marksSheet();
            m_task.kind = QStringLiteral("page.removebreak");
            const int first = 3 + pick(2);
            const int second = first + 2 + pick(2);
            m_task.start << QStringLiteral("pagebreak %1").arg(first) << QStringLiteral("pagebreak %1").arg(second);
            // The kind's questions take its two tasks in turn (a coin could give a chapter only one).
            if ((m_number / int(kindsOf(m_chapter).size())) % 2 == 0) {
                step(QStringLiteral("removebreak %1").arg(second));
                return QStringLiteral("删除“%1”第%2行上方的分页符（插入→删除分页符），保留其他分页符。").arg(m_table).arg(second);
            }
            m_task.kind = QStringLiteral("page.resetbreaks");
            step(QStringLiteral("resetbreaks"));
            return QStringLiteral("删除“%1”中所有的人工分页符（分页预览中右击→重置所有分页符，或逐个删除）。").arg(m_table);
        }
        case Kind::MoveBreak: {
            marksSheet();
            m_task.kind = QStringLiteral("page.movebreak");
            const int from = 3 + pick(2);
            const int to = from + 2 + pick(2);
            m_task.start << QStringLiteral("pagebreak %1").arg(from);
            step(QStringLiteral("movebreak %1 %2").arg(from).arg(to));
            return QStringLiteral("在分页预览中，将第%1行上方的分页符拖到第%2行上方（视图→分页预览）。").arg(from).arg(to);
        }
        case Kind::PreviewMargin: {
            marksSheet();
            m_task.kind = QStringLiteral("page.preview-margins");
            const QString left = QString::number(2 + pick(3));
            step(QStringLiteral("page margins=2.5,2.5,%1,1.9").arg(left));
            return QStringLiteral("在打印预览中按“页边距”按钮，将左边距调整为%1厘米（也可在页面设置中设置）。").arg(left);
        }
        case Kind::PageBreak: {
            marksSheet();
            m_task.kind = QStringLiteral("page.break");
            const int row = 3 + pick(m_rows - 2);
            step(QStringLiteral("pagebreak %1").arg(row + 1));
            return QStringLiteral("在“%1”第%2行的上方插入分页符（选中第%2行的单元格，插入→分页符）。").arg(m_table).arg(row + 1);
        }
        case Kind::Select: {
            salesSheet();
            m_task.kind = QStringLiteral("view.select");
            const int first = 1 + pick(3);
            const int last = std::min(first + 1 + pick(3), 3);
            const int bottom = 2 + pick(m_rows - 1);
            const QString block = QStringLiteral("%1:%2").arg(at(1, first), at(bottom, last));
            step(QStringLiteral("select %1").arg(block));
            return QStringLiteral("在“%1”中选定%2单元格区域（拖动鼠标，或在名称框中输入%2后按回车）。").arg(m_table, block);
        }
        case Kind::GoTo: {
            salesSheet();
            m_task.kind = QStringLiteral("view.goto");
            const QString target = at(19 + pick(40), 5 + pick(20));
            step(QStringLiteral("select %1").arg(target));
            return QStringLiteral("使用“编辑→定位”命令，将活动单元格定位到%1。").arg(target);
        }
        case Kind::Toolbar: {
            salesSheet();
            m_task.kind = QStringLiteral("view.toolbar");
            const char *const bars[] = {"常用", "格式"};
            const QString bar = pickOf(bars, 2);
            return showOrHide(bar, QStringLiteral("“%1”工具栏").arg(bar), QStringLiteral("视图→工具栏→%1").arg(bar));
        }
        // 工具→自定义: bars shown by name, a bar of the candidate's with a command on it, a command added to 常用.
        case Kind::CustomizeShow: {
            salesSheet();
            m_task.kind = QStringLiteral("book.customize-show");
            const char *const bars[] = {"绘图", "边框", "图表", "外部数据", "保护", "审阅", "艺术字", "公式审核"};
            const QString bar = pickOf(bars, 8);
            if (pick(3) == 0) {
                m_task.start << QStringLiteral("bar %1 on").arg(bar);
                step(QStringLiteral("bar %1 off").arg(bar));
                return QStringLiteral("关闭窗口中的“%1”工具栏（视图→工具栏，或工具→自定义）。").arg(bar);
            }
            step(QStringLiteral("bar %1 on").arg(bar));
            switch (pick(3)) {
            case 0: return QStringLiteral("显示“%1”工具栏。").arg(bar);
            case 1: return QStringLiteral("利用“工具→自定义”命令，在窗口中显示“%1”工具栏。").arg(bar);
            default: return QStringLiteral("通过“视图→工具栏”菜单，将“%1”工具栏显示出来。").arg(bar);
            }
        }
        case Kind::CustomizeNew: {
            salesSheet();
            m_task.kind = QStringLiteral("book.customize-new");
            const char *const names[] = {"我的工具", "常用命令", "数据工具", "考试专用"};
            // A command of the 命令 tab: its id, its 类别 and its name there.
            const char *const commands[][3] = {{"actionSort", "数据", "排序"},          {"actionCopy", "编辑", "复制"},
                                               {"actionPrintPreview", "文件", "打印预览"}, {"actionFind", "编辑", "查找"},
                                               {"actionFormatCells", "格式", "单元格"},  {"actionInsertRows", "插入", "行"}};
            const QString name = pickOf(names, 4);
            const auto &command = commands[pick(6)];
            step(QStringLiteral("toolbar new %1").arg(name));
            step(QStringLiteral("toolbar add %1 %2").arg(name, QLatin1String(command[0])));
            const QString category = QString::fromUtf8(command[1]);
            const QString what = QString::fromUtf8(command[2]);
            switch (pick(3)) {
            case 0: return QStringLiteral("新建一个名为“%1”的工具栏，并将“%2”类别中的“%3”命令添加到该工具栏上。").arg(name, category, what);
            case 1: return QStringLiteral("利用“工具→自定义”命令创建新工具栏“%1”，在其中添加“%3”按钮（%2类别）。").arg(name, category, what);
            default: return QStringLiteral("新建工具栏，命名为“%1”，然后把“%2”菜单中的“%3”命令拖到这个工具栏上。").arg(name, category, what);
            }
        }
        case Kind::CustomizeAdd: {
            salesSheet();
            m_task.kind = QStringLiteral("book.customize-add");
            // Commands the bar lacks, with their 类别.
            const char *const commands[][3] = {{"actionSort", "数据", "排序"},         {"actionFind", "编辑", "查找"},
                                               {"actionFreeze", "窗口", "冻结窗格"},   {"actionInsertRows", "插入", "行"},
                                               {"actionFormatCells", "格式", "单元格"}, {"actionPageSetup", "文件", "页面设置"}};
            const auto &command = commands[pick(6)];
            const bool formatting = pick(3) == 0;
            const QString bar = formatting ? QStringLiteral("格式") : QStringLiteral("常用");
            step(QStringLiteral("toolbar add %1 %2").arg(bar, QLatin1String(command[0])));
            const QString category = QString::fromUtf8(command[1]);
            const QString what = QString::fromUtf8(command[2]);
            switch (pick(3)) {
            case 0: return QStringLiteral("将“%1”类别中的“%2”命令添加到“%3”工具栏上。").arg(category, what, bar);
            case 1: return QStringLiteral("利用“工具→自定义”命令，把“%1”按钮拖到“%2”工具栏中（%3类别）。").arg(what, bar, category);
            default: return QStringLiteral("在“%1”工具栏上添加“%2”菜单的“%3”命令按钮。").arg(bar, category, what);
            }
        }
        case Kind::Bar: {
            salesSheet();
            m_task.kind = QStringLiteral("view.bar");
            const char *const bars[] = {"编辑栏", "状态栏"};
            const QString bar = pickOf(bars, 2);
            return showOrHide(bar, bar, QStringLiteral("视图→%1").arg(bar));
        }
        // 文件: saved into the question's own folders (a second folder is there to be missed).
        case Kind::SaveAsPassword: {
            salesSheet();
            m_task.kind = QStringLiteral("file.saveas-password");
            const char *const folders[] = {"D:\\成绩", "D:\\销售", "D:\\考试"};
            const char *const files[] = {"期末", "销售统计", "一季度", "业绩"};
            const QString folder = pickOf(folders, 3);
            const QString file = pickOf(files, 4);
            const QString password = QString::number(100 + pick(900));
            const bool open = pick(2) == 0;
            m_task.start << QStringLiteral("folder %1").arg(folder) << QStringLiteral("folder D:\\备份");
            step(QStringLiteral("saveas %1\\%2.xls %3=%4").arg(folder, file, open ? QStringLiteral("password") : QStringLiteral("modify"), password));
            const QString what = open ? QStringLiteral("打开权限密码") : QStringLiteral("修改权限密码");
            switch (pick(3)) {
            case 0: return QStringLiteral("将当前工作簿另存为%1\\%2.xls，并设置%3为%4。").arg(folder, file, what, password);
            case 1: return QStringLiteral("把当前工作簿以“%2.xls”为文件名保存到%1文件夹中，保存时通过“工具→常规选项”设置%3：%4。").arg(folder, file, what, password);
            default: return QStringLiteral("为当前工作簿设置%3“%4”，并另存到%1下，文件名为%2。").arg(folder, file, what, password);
            }
        }
        case Kind::SaveAsType: {
            marksSheet();
            m_task.kind = QStringLiteral("file.saveas-type");
            struct Type {
                const char *type, *extension, *label;
            };
            const Type types[] = {{"txt", "txt", "文本文件(制表符分隔)"}, {"csv", "csv", "CSV (逗号分隔)"},
                                  {"xlt", "xlt", "模板"}, {"xls95", "xls", "5.0/95 工作簿"}};
            const Type &t = types[pick(4)];
            const char *const folders[] = {"D:\\成绩", "D:\\考试"};
            const QString folder = pickOf(folders, 2);
            const char *const files[] = {"成绩单", "期末成绩", "学生成绩"};
            const QString file = pickOf(files, 3);
            m_task.start << QStringLiteral("folder %1").arg(folder) << QStringLiteral("folder D:\\备份");
            step(QStringLiteral("saveas %1\\%2.%3 type=%4").arg(folder, file, QLatin1String(t.extension), QLatin1String(t.type)));
            if (pick(2) == 0)
                return QStringLiteral("将当前工作簿以“%1”类型另存为%2\\%3.%4。").arg(QString::fromUtf8(t.label), folder, file, QLatin1String(t.extension));
            return QStringLiteral("把“%1”保存到%2文件夹，文件名为%3，保存类型为“%4”。").arg(m_table, folder, file, QString::fromUtf8(t.label));
        }
        case Kind::FileProperties: {
            staffSheet();
            m_task.kind = QStringLiteral("file.properties");
            const char *const titles[] = {"员工通讯录", "人事档案", "部门名单"};
            const QString title = pickOf(titles, 3);
            const QString author = m_names[pick(m_rows)];
            const char *const seconds[][2] = {{"单位", "培训中心"}, {"类别", "人事"}, {"主题", "员工信息"}};
            const auto &second = seconds[pick(3)];
            step(QStringLiteral("property 标题 %1").arg(title));
            step(QStringLiteral("property 作者 %1").arg(author));
            step(QStringLiteral("property %1 %2").arg(QString::fromUtf8(second[0]), QString::fromUtf8(second[1])));
            return QStringLiteral("设置当前工作簿的属性（文件→属性→摘要）：标题为“%1”，作者为“%2”，%3为“%4”。")
                .arg(title, author, QString::fromUtf8(second[0]), QString::fromUtf8(second[1]));
        }
        case Kind::SaveAsWeb: {
            salesSheet();
            m_task.kind = QStringLiteral("file.saveas-web");
            const char *const titles[] = {"一季度销售", "销售业绩", "销售统计"};
            const QString title = pickOf(titles, 3);
            const char *const files[] = {"销售", "业绩", "统计"};
            const QString file = pickOf(files, 3);
            m_task.start << QStringLiteral("folder D:\\网页") << QStringLiteral("folder D:\\备份");
            const bool sheetOnly = pick(2) == 0;
            step(QStringLiteral("saveas D:\\网页\\%1.htm type=html%2 title=%3").arg(file, sheetOnly ? QStringLiteral(" sheet=1") : QString(), title));
            return QStringLiteral("将%1另存为网页，保存到D:\\网页\\%2.htm，页标题为“%3”。")
                .arg(sheetOnly ? QStringLiteral("工作表“Sheet1”（选择：工作表）") : QStringLiteral("整个工作簿"), file, title);
        }
        // 窗口 and what a saved file remembers.
        case Kind::WindowArrange: {
            salesSheet();
            m_task.kind = QStringLiteral("book.windows-arrange");
            struct Way {
                const char *step, *name;
            };
            const Way ways[] = {{"tiled", "平铺"}, {"horizontal", "水平并排"}, {"vertical", "垂直并排"}, {"cascade", "层叠"}};
            const Way &way = ways[pick(4)];
            const int windows = 2 + pick(2);
            for (int i = 1; i < windows; ++i)
                step(QStringLiteral("newwindow"));
            const bool activeOnly = pick(3) == 0;
            step(QStringLiteral("arrange %1%2").arg(QLatin1String(way.step), activeOnly ? QStringLiteral(" active") : QString()));
            const QString how = QString::fromUtf8(way.name);
            const QString more = windows == 2 ? QStringLiteral("一个新窗口") : QStringLiteral("两个新窗口");
            const QString only = activeOnly ? QStringLiteral("，只排列当前活动工作簿的窗口") : QString();
            switch (pick(3)) {
            case 0: return QStringLiteral("为当前工作簿新建%1，然后将所有窗口以“%2”方式重排%3。").arg(more, how, only);
            case 1: return QStringLiteral("使用“窗口→新建窗口”为“%1”所在工作簿打开%2，再用“窗口→重排窗口”把窗口排列为%3%4。")
                .arg(m_table, more, how, only);
            default: return QStringLiteral("新建%1显示当前工作簿，并以%2方式重排窗口%3。").arg(more, how, only);
            }
        }
        case Kind::WindowHide: {
            salesSheet();
            m_task.kind = QStringLiteral("book.window-hide");
            if (pick(2) == 0) {
                step(QStringLiteral("hidewindow 1"));
                return pick(2) == 0 ? QStringLiteral("隐藏当前工作簿的窗口（窗口→隐藏）。")
                                    : QStringLiteral("用“窗口”菜单把“%1”所在的工作簿窗口隐藏起来。").arg(m_table);
            }
            // A second window, and one of the two hidden.
            const bool first = pick(2) == 0;
            step(QStringLiteral("newwindow"));
            step(QStringLiteral("hidewindow %1").arg(first ? 1 : 2));
            return QStringLiteral("为当前工作簿新建一个窗口，然后隐藏窗口“Book1:%1”。").arg(first ? 1 : 2);
        }
        case Kind::SaveBackup: {
            marksSheet();
            m_task.kind = QStringLiteral("file.backup");
            const char *const folders[] = {"D:\\成绩", "D:\\考试"};
            const QString folder = pickOf(folders, 2);
            const char *const files[] = {"期末", "成绩单", "学生成绩"};
            const QString file = pickOf(files, 3);
            const QString path = QStringLiteral("%1\\%2.xls").arg(folder, file);
            const QString cell = at(1 + pick(m_rows), 2);
            // Half a mark: never what the cell holds already, so the change always counts.
            const QString mark = QStringLiteral("%1.5").arg(60 + pick(40));
            m_task.start << QStringLiteral("folder %1").arg(folder) << QStringLiteral("folder D:\\备份");
            if (pick(2) == 0) {
                // Saved with 生成备份文件 already: the next save keeps the old version.
                m_task.start << QStringLiteral("saveas %1 backup=1").arg(path);
                step(QStringLiteral("enter %1 %2").arg(cell, mark));
                step(QStringLiteral("save"));
                return QStringLiteral("当前工作簿已保存为%1（保存时设置了“生成备份文件”）。将%2单元格改为%3后保存工作簿，"
                                      "使修改前的版本留作备份文件。")
                    .arg(path, cell, mark);
            }
            step(QStringLiteral("saveas %1 backup=1").arg(path));
            step(QStringLiteral("enter %1 %2").arg(cell, mark));
            step(QStringLiteral("save"));
            return QStringLiteral("将当前工作簿另存为%1，保存时在“工具→常规选项”中选中“生成备份文件”；然后将%2单元格改为%3，再次保存。")
                .arg(path, cell, mark);
        }
        case Kind::ShareBook: {
            staffSheet();
            m_task.kind = QStringLiteral("book.share");
            const char *const files[] = {"员工通讯录", "人事档案", "部门名单"};
            const QString path = QStringLiteral("D:\\人事\\%1.xls").arg(pickOf(files, 3));
            m_task.start << QStringLiteral("folder D:\\人事") << QStringLiteral("saveas %1").arg(path);
            step(QStringLiteral("share on"));
            if (pick(2) == 0)
                return QStringLiteral("将当前工作簿（%1）设置为共享工作簿，允许多用户同时编辑。").arg(path);
            return QStringLiteral("用“工具→共享工作簿”使%1允许多用户同时编辑，同时允许工作簿合并。").arg(path);
        }
        case Kind::SecurityPassword: {
            salesSheet();
            m_task.kind = QStringLiteral("file.security");
            const char *const files[] = {"销售统计", "一季度", "业绩"};
            const QString path = QStringLiteral("D:\\销售\\%1.xls").arg(pickOf(files, 3));
            const QString password = QString::number(100 + pick(900));
            const bool open = pick(2) == 0;
            m_task.start << QStringLiteral("folder D:\\销售") << QStringLiteral("saveas %1").arg(path);
            step(QStringLiteral("security %1=%2").arg(open ? QStringLiteral("password") : QStringLiteral("modify"), password));
            step(QStringLiteral("save"));
            const QString what = open ? QStringLiteral("打开权限密码") : QStringLiteral("修改权限密码");
            if (pick(2) == 0)
                return QStringLiteral("用“工具→选项→安全性”为当前工作簿（%1）设置%2“%3”，然后保存工作簿。").arg(path, what, password);
            return QStringLiteral("在“选项”对话框的“安全性”选项卡中把%1设为%2，并保存当前工作簿%3。").arg(what, password, path);
        }
        case Kind::Unfreeze: {
            salesSheet();
            m_task.kind = QStringLiteral("view.unfreeze");
            const char *const where[] = {"A2", "B2", "B1"};
            m_task.start << QStringLiteral("freeze %1").arg(QLatin1String(where[pick(3)]));
            step(QStringLiteral("unfreeze"));
            return QStringLiteral("“%1”的窗格已被冻结，请取消冻结窗格（窗口→取消冻结窗格）。").arg(m_table);
        }
        case Kind::InsertRow: {
            staffSheet();
            m_task.kind = QStringLiteral("rows.insert");
            const int row = 1 + pick(m_rows);
            step(QStringLiteral("insertrows %1:%1").arg(row + 1));
            return QStringLiteral("在“%1”中%2所在行（第%3行）的上方插入一个空行。").arg(m_table, m_names[row - 1]).arg(row + 1);
        }
        case Kind::InsertColumn: {
            staffSheet();
            m_task.kind = QStringLiteral("columns.insert");
            const int column = 1 + pick(2);
            const char *const headers[] = {"工号", "性别", "电话"};
            const QString header = pickOf(headers, 3);
            const QString letter = formula::columnName(column);
            step(QStringLiteral("insertcols %1:%1").arg(letter));
            step(QStringLiteral("enter %1 %2").arg(at(0, column), header));
            return QStringLiteral("在“%1”的“%2”列（%3列）左侧插入一列，并在新列的%4中输入“%5”。")
                .arg(m_table, input(0, column), letter, at(0, column), header);
        }
        case Kind::DeleteSheet: {
            salesSheet();
            m_task.kind = QStringLiteral("sheet.delete");
            const int sheet = 2 + pick(2);
            step(QStringLiteral("deletesheet Sheet%1").arg(sheet));
            return QStringLiteral("删除空白工作表“Sheet%1”（编辑→删除工作表，或右击工作表标签）。").arg(sheet);
        }
        case Kind::FillHandle: {
            m_task.kind = QStringLiteral("edit.fill");
            if (pick(2) == 0) {
                staffSheet();
                set(0, 3, QStringLiteral("序号"));
                set(1, 3, QStringLiteral("1"));
                const QString last = at(m_rows, 3);
                step(QStringLiteral("fill D2 D2:%1 series").arg(last));
                return QStringLiteral("用填充柄在“%1”的D2:%2中填充序号1、2、3……（按住Ctrl键拖动D2的填充柄，"
                                      "或用“编辑→填充→序列”）。").arg(m_table, last);
            }
            salesSheet();
            const int months = 2 + pick(3);
            const QString last = at(0, 3 + months);
            step(QStringLiteral("fill B1:D1 B1:%1").arg(last));
            return QStringLiteral("选定“%1”标题行中的B1:D1（一月至三月），拖动填充柄向右填充到%2，接着填出后面%3个月的月份。")
                .arg(m_table, last).arg(months);
        }
        case Kind::RowHeight: {
            salesSheet();
            m_task.kind = QStringLiteral("format.rowheight");
            const int heights[] = {20, 24, 28, 30};
            const int height = heights[pick(4)];
            step(QStringLiteral("rowheight 1:1 %1").arg(height));
            return QStringLiteral("将“%1”标题行（第1行）的行高设置为%2（格式→行→行高）。").arg(m_table).arg(height);
        }
        case Kind::Border: {
            marksSheet();
            m_task.kind = QStringLiteral("format.border");
            const bool all = pick(2) == 0;
            step(QStringLiteral("format %1 border=%2").arg(table(), all ? QStringLiteral("all") : QStringLiteral("outline")));
            return QStringLiteral("为“%1”的表格区域（%2）设置%3（格式→单元格→边框）。")
                .arg(m_table, table(), all ? QStringLiteral("内部和外部框线") : QStringLiteral("外边框"));
        }
        case Kind::Painter: {
            salesSheet();
            m_task.kind = QStringLiteral("format.painter");
            const int c = pick(4);
            const int total = m_rows + 1;
            set(total, 0, QStringLiteral("合计"));
            for (int m = 1; m <= 3; ++m)
                set(total, m, QStringLiteral("=SUM(%1)").arg(range(m)));
            m_task.start << QStringLiteral("format A1:D1 bold=1 align=center fill=%1").arg(QLatin1String(colours[c][1]));
            const QString row = QStringLiteral("A%1:D%1").arg(total + 1);
            step(QStringLiteral("copy A1:D1 %1 formats").arg(row));
            return QStringLiteral("用“格式刷”把“%1”标题行（A1:D1）的格式复制到合计行（%2）。").arg(m_table, row);
        }
        case Kind::Font: {
            salesSheet();
            m_task.kind = QStringLiteral("format.font");
            m_task.start << QStringLiteral("insertrows 1:1") << QStringLiteral("enter A1 %1").arg(m_table);
            const int sizes[] = {14, 16, 18, 20};
            const int size = sizes[pick(4)];
            const int c = 2 * pick(2); // red or blue
            const bool italic = pick(2) == 0;
            step(QStringLiteral("format A1 size=%1 %2=1 color=%3")
                     .arg(size)
                     .arg(italic ? QStringLiteral("italic") : QStringLiteral("underline"), QLatin1String(colours[c][1])));
            return QStringLiteral("将标题“%1”（A1）的字体设置为%2号、%3、%4（格式→单元格→字体）。")
                .arg(m_table)
                .arg(size)
                .arg(italic ? QStringLiteral("倾斜") : QStringLiteral("单下划线"), QString::fromUtf8(colours[c][0]));
        }
        case Kind::Align: {
            // 对齐: centred both ways, an indent, or turned text.
            marksSheet();
            m_task.kind = QStringLiteral("format.align");
            switch (pick(3)) {
            case 0:
                step(QStringLiteral("format A1:D1 align=center valign=center"));
                return pick(2) ? QStringLiteral("将“%1”的列标题（A1:D1）设置为水平居中、垂直居中（格式→单元格→对齐）。").arg(m_table)
                               : QStringLiteral("在“单元格格式”的“对齐”选项卡中，使“%1”A1:D1中的文字在单元格内水平和垂直方向都居中。").arg(m_table);
            case 1: {
                const int indent = 1 + pick(3);
                step(QStringLiteral("format A2:A%1 align=left indent=%2").arg(m_rows + 1).arg(indent));
                return QStringLiteral("将“%1”中的姓名（A2:A%2）设置为靠左（缩进）对齐，缩进量为%3（格式→单元格→对齐）。")
                    .arg(m_table)
                    .arg(m_rows + 1)
                    .arg(indent);
            }
            default: {
                const int angles[] = {45, 30, -45, 90};
                const bool stacked = pick(3) == 0;
                const int angle = angles[pick(4)];
                step(QStringLiteral("format B1:D1 align=center rotation=%1").arg(stacked ? QStringLiteral("vertical") : QString::number(angle)));
                return stacked ? QStringLiteral("将“%1”的科目标题（B1:D1）设置为居中，文字竖排（方向框中的竖排“文本”）。").arg(m_table)
                               : QStringLiteral("将“%1”的科目标题（B1:D1）设置为居中，文字方向为%2度（格式→单元格→对齐→方向）。")
                                     .arg(m_table)
                                     .arg(angle);
            }
            }
        }
        case Kind::FontFace: {
            salesSheet();
            m_task.kind = QStringLiteral("format.fontface");
            m_task.start << QStringLiteral("insertrows 1:1") << QStringLiteral("enter A1 %1").arg(m_table);
            static const char *const faces[] = {"黑体", "楷体_GB2312", "隶书", "仿宋_GB2312"};
            static const char *const underlines[][2] = {{"双下划线", "double"}, {"会计用单下划线", "single-accounting"},
                                                        {"会计用双下划线", "double-accounting"}};
            const QString face = QString::fromUtf8(faces[pick(4)]);
            if (pick(3) == 0) {
                step(QStringLiteral("format A1 font=%1 strike=1").arg(face));
                return QStringLiteral("将标题“%1”（A1）的字体设置为%2，并加删除线（格式→单元格→字体）。").arg(m_table, face);
            }
            const int u = pick(3);
            step(QStringLiteral("format A1 font=%1 underline=%2").arg(face, QLatin1String(underlines[u][1])));
            return pick(2) ? QStringLiteral("将标题“%1”（A1）的字体设置为%2，下划线为%3（格式→单元格→字体）。")
                                 .arg(m_table, face, QString::fromUtf8(underlines[u][0]))
                           : QStringLiteral("在“单元格格式”的“字体”选项卡中，把A1的“%1”改为%2字体、加%3。")
                                 .arg(m_table, face, QString::fromUtf8(underlines[u][0]));
        }
        case Kind::BorderStyle: {
            // 边框 with a line style and colour on chosen edges.
            marksSheet();
            m_task.kind = QStringLiteral("format.borderstyle");
            static const char *const styles[][2] = {{"粗实线", "thick"}, {"双线", "double"}, {"中粗实线", "medium"}};
            static const char *const lineColours[][2] = {{"自动", ""}, {"红色", "#ff0000"}, {"蓝色", "#0000ff"}};
            const int st = pick(3);
            const int co = pick(3);
            const QString line = QLatin1String(styles[st][1]) + (co ? QStringLiteral(":") + QLatin1String(lineColours[co][1]) : QString());
            const QString colourWords = co ? QStringLiteral("、颜色为%1").arg(QString::fromUtf8(lineColours[co][0])) : QString();
            switch (pick(3)) {
            case 0:
                step(QStringLiteral("format %1 outer-top=%2 outer-bottom=%2 outer-left=%2 outer-right=%2").arg(table(), line));
                return QStringLiteral("为“%1”的表格区域（%2）加外边框，线条样式为%3%4（格式→单元格→边框）。")
                    .arg(m_table, table(), QString::fromUtf8(styles[st][0]), colourWords);
            case 1:
                step(QStringLiteral("format A1:D1 outer-bottom=%1").arg(line));
                return QStringLiteral("为“%1”的列标题（A1:D1）只加下框线，线条样式为%2%3。")
                    .arg(m_table, QString::fromUtf8(styles[st][0]), colourWords);
            default:
                step(QStringLiteral("format %1 outer-top=%2 outer-bottom=%2 outer-left=%2 outer-right=%2 inner-horizontal=dashed "
                                    "inner-vertical=dashed")
                         .arg(table(), line));
                return QStringLiteral("为“%1”的表格区域（%2）设置边框：外边框为%3%4，内部框线为虚线（样式列表左列第六种，颜色自动）。")
                    .arg(m_table, table(), QString::fromUtf8(styles[st][0]), colourWords);
            }
        }
        case Kind::Pattern: {
            salesSheet();
            m_task.kind = QStringLiteral("format.pattern");
            static const char *const patterns[][2] = {{"25% 灰色", "gray25"}, {"12.5% 灰色", "gray125"}, {"细 对角线 条纹", "thin-diagonal"},
                                                      {"细 水平 剖面线", "thin-horizontal-crosshatch"}, {"50% 灰色", "gray50"}};
            const int pt = pick(5);
            if (pick(2) == 0) {
                const int c = pick(4);
                step(QStringLiteral("format A1:D1 pattern=%1 pattern-color=%2").arg(QLatin1String(patterns[pt][1]), QLatin1String(colours[c][1])));
                return QStringLiteral("为“%1”的标题行（A1:D1）设置图案“%2”，图案颜色为%3（格式→单元格→图案）。")
                    .arg(m_table, QString::fromUtf8(patterns[pt][0]), QString::fromUtf8(colours[c][0]));
            }
            step(QStringLiteral("format A1:D1 fill=#ffff99 pattern=%1").arg(QLatin1String(patterns[pt][1])));
            return QStringLiteral("为“%1”的标题行（A1:D1）设置单元格底纹颜色为浅黄，图案为“%2”（图案颜色自动）。")
                .arg(m_table, QString::fromUtf8(patterns[pt][0]));
        }
        case Kind::ProtectSheet: {
            marksSheet();
            m_task.kind = QStringLiteral("sheet.protect");
            const QString password = pickOf(kPasswords, int(std::size(kPasswords)));
            if (pick(2) == 0) {
                step(QStringLiteral("protect password=%1").arg(password));
                return QStringLiteral("保护存放“%1”的工作表，取消保护时使用的密码为%2（工具→保护→保护工作表）。").arg(m_table, password);
            }
            const char *const items[][2] = {{"format-cells", "设置单元格格式"}, {"insert-rows", "插入行"}, {"sort", "排序"}, {"delete-rows", "删除行"}};
            const int i = pick(4);
            step(QStringLiteral("protect allow=select-locked,select-unlocked,%1 password=%2").arg(QLatin1String(items[i][0]), password));
            return QStringLiteral("保护当前工作表，密码为%1，并允许此工作表的所有用户“%2”（其余保持默认）。").arg(password, QString::fromUtf8(items[i][1]));
        }
        case Kind::UnprotectSheet: {
            marksSheet();
            m_task.kind = QStringLiteral("sheet.unprotect");
            const QString password = pickOf(kPasswords, int(std::size(kPasswords)));
            m_task.start << QStringLiteral("protect password=%1").arg(password);
            step(QStringLiteral("unprotect %1").arg(password));
            return QStringLiteral("“%1”所在的工作表已被保护，密码为%2。请撤销工作表保护（工具→保护→撤销工作表保护）。").arg(m_table, password);
        }
        case Kind::ProtectBook: {
            staffSheet();
            m_task.kind = QStringLiteral("book.protect");
            const QString password = pickOf(kPasswords, int(std::size(kPasswords)));
            if (pick(2) == 0) {
                step(QStringLiteral("protectbook password=%1").arg(password));
                return QStringLiteral("保护当前工作簿的结构，密码为%1（工具→保护→保护工作簿）。").arg(password);
            }
            step(QStringLiteral("protectbook windows=1 password=%1").arg(password));
            return QStringLiteral("保护当前工作簿的结构和窗口，密码为%1。").arg(password);
        }
        case Kind::ProtectInput: {
            marksSheet();
            m_task.kind = QStringLiteral("sheet.protect-input");
            const QString password = pickOf(kPasswords, int(std::size(kPasswords)));
            const int subject = pick(3);
            const QString input = QStringLiteral("%1:%2").arg(at(1, 1 + subject), at(m_rows, 1 + subject));
            step(QStringLiteral("format %1 locked=0").arg(input));
            step(QStringLiteral("protect password=%1").arg(password));
            return QStringLiteral("先取消“%1”中%2成绩（%3）的锁定，再保护工作表（密码为%4），使保护后只能录入%2成绩。")
                .arg(m_table, QString::fromUtf8(kSubjects[subject]), input, password);
        }
        case Kind::OptionsView: {
            marksSheet();
            m_task.kind = QStringLiteral("options.view");
            switch (pick(4)) {
            case 0:
                step(QStringLiteral("option gridlines 0"));
                return QStringLiteral("设置工作表不显示网格线（工具→选项→视图）。");
            case 1:
                step(QStringLiteral("option zeros 0"));
                return QStringLiteral("通过“选项”设置工作表中的零值不显示。");
            case 2:
                step(QStringLiteral("option headings 0"));
                return QStringLiteral("通过“选项”设置窗口不显示行号列标。");
            default:
                step(QStringLiteral("option gridcolor #ff0000"));
                return QStringLiteral("将网格线颜色设置为红色（工具→选项→视图）。");
            }
        }
        case Kind::OptionsGeneral: {
            staffSheet();
            m_task.kind = QStringLiteral("options.general");
            switch (pick(3)) {
            case 0: {
                const int sheets = 4 + pick(6);
                step(QStringLiteral("option sheets %1").arg(sheets));
                return QStringLiteral("设置新工作簿内的工作表数为%1（工具→选项→常规）。").arg(sheets);
            }
            case 1: {
                const QString name = m_names[pick(int(m_names.size()))];
                step(QStringLiteral("option username %1").arg(name));
                return QStringLiteral("将用户名设置为“%1”（工具→选项→常规）。").arg(name);
            }
            default: {
                const int count = 5 + pick(5);
                step(QStringLiteral("option recentcount %1").arg(count));
                return QStringLiteral("设置“最近使用的文件列表”为%1个（工具→选项→常规）。").arg(count);
            }
            }
        }
        case Kind::ManualRecalc: {
            // Totals on Sheet1 and the best total on Sheet2: only F9 (not Shift+F9) brings both up to date.
            marksSheet();
            m_task.kind = QStringLiteral("formula.manual-recalc");
            set(0, 4, QStringLiteral("总分"));
            for (int r = 1; r <= m_rows; ++r)
                m_task.start << QStringLiteral("enter E%1 =SUM(B%1:D%1)").arg(r + 1);
            m_task.start << QStringLiteral("activate Sheet2") << QStringLiteral("enter A1 最高总分")
                         << QStringLiteral("enter B1 =MAX(Sheet1!E2:E%1)").arg(m_rows + 1) << QStringLiteral("activate Sheet1");
            const int r = 1 + pick(m_rows);
            const int subject = pick(3);
            const int score = 30 + pick(5); // below every score drawn: always a change
            step(QStringLiteral("option calc manual"));
            step(QStringLiteral("enter %1 %2").arg(at(r, 1 + subject)).arg(score));
            step(QStringLiteral("recalc"));
            const QString name = m_names[size_t(r - 1)];
            const QString subjectName = QString::fromUtf8(kSubjects[subject]);
            switch (pick(2)) {
            case 0:
                return QStringLiteral("将计算方式设置为“手动重算”（工具→选项→重新计算），再把%1的%2成绩改为%3，然后按 F9 键重新计算整个工作簿。")
                    .arg(name, subjectName).arg(score);
            default:
                return QStringLiteral("先设置工作簿手动重算，然后将%1的%2成绩修改为%3分，最后重算所有工作表，使总分和 Sheet2 的最高总分随之更新。")
                    .arg(name, subjectName).arg(score);
            }
        }
        case Kind::ShowFormulas: {
            marksSheet();
            m_task.kind = QStringLiteral("formula.show-formulas");
            set(0, 4, QStringLiteral("总分"));
            for (int r = 1; r <= m_rows; ++r)
                m_task.start << QStringLiteral("enter E%1 =SUM(B%1:D%1)").arg(r + 1);
            step(QStringLiteral("option formulas 1"));
            switch (pick(2)) {
            case 0: return QStringLiteral("设置工作表在单元格中显示公式，而不显示公式的计算结果。");
            default: return QStringLiteral("切换到公式审核模式（Ctrl+`），使“总分”列显示其公式。");
            }
        }
        case Kind::EvaluateFormula: {
            marksSheet();
            m_task.kind = QStringLiteral("book.evaluate");
            set(0, 4, QStringLiteral("总分"));
            set(0, 5, QStringLiteral("平均分"));
            for (int r = 1; r <= m_rows; ++r) {
                m_task.start << QStringLiteral("enter E%1 =SUM(B%1:D%1)").arg(r + 1);
                m_task.start << QStringLiteral("enter F%1 =ROUND(E%1/3,1)").arg(r + 1);
            }
            const int r = 1 + pick(m_rows);
            const bool average = pick(2) == 0;
            const QString cell = (average ? QStringLiteral("F") : QStringLiteral("E")) + QString::number(r + 1);
            step(QStringLiteral("evaluate %1").arg(cell));
            switch (pick(2)) {
            case 0:
                return QStringLiteral("用“工具→公式审核→公式求值”逐步求出%1的%2（%3）的公式，直到得出结果。")
                    .arg(m_names[size_t(r - 1)], average ? QStringLiteral("平均分") : QStringLiteral("总分"), cell);
            default:
                return QStringLiteral("选定%1单元格，打开“公式求值”对话框，连续单击“求值”直到显示公式的计算结果。").arg(cell);
            }
        }
        case Kind::WatchCells: {
            marksSheet();
            m_task.kind = QStringLiteral("book.watch");
            set(0, 4, QStringLiteral("总分"));
            for (int r = 1; r <= m_rows; ++r)
                m_task.start << QStringLiteral("enter E%1 =SUM(B%1:D%1)").arg(r + 1);
            // Two students' totals, the second further down.
            const int first = 1 + pick(m_rows - 1);
            const int second = first + 1 + pick(m_rows - first);
            step(QStringLiteral("watch add E%1").arg(first + 1));
            step(QStringLiteral("watch add E%1").arg(second + 1));
            switch (pick(2)) {
            case 0:
                return QStringLiteral("用“监视窗口”监视%1和%2的总分（E%3和E%4）。")
                    .arg(m_names[size_t(first - 1)], m_names[size_t(second - 1)])
                    .arg(first + 1)
                    .arg(second + 1);
            default:
                return QStringLiteral("为单元格E%1和E%2添加监视点，使它们显示在“监视窗口”中。").arg(first + 1).arg(second + 1);
            }
        }
        case Kind::TracePrecedents: {
            marksSheet();
            m_task.kind = QStringLiteral("formula.trace");
            set(0, 4, QStringLiteral("总分"));
            for (int r = 1; r <= m_rows; ++r)
                m_task.start << QStringLiteral("enter E%1 =SUM(B%1:D%1)").arg(r + 1);
            const int r = 1 + pick(m_rows);
            step(QStringLiteral("audit precedents E%1").arg(r + 1));
            switch (pick(2)) {
            case 0:
                return QStringLiteral("用“公式审核”追踪%1的总分（E%2）的引用单元格。").arg(m_names[size_t(r - 1)]).arg(r + 1);
            default:
                return QStringLiteral("显示单元格 E%1 的公式引用了哪些单元格（工具→公式审核→追踪引用单元格）。").arg(r + 1);
            }
        }
        case Kind::TextToNumber: {
            goodsSheet();
            m_task.kind = QStringLiteral("edit.text-number");
            // The 数量 column typed after an apostrophe: numbers stored as text.
            for (int r = 1; r <= m_rows; ++r)
                m_task.start << QStringLiteral("enter C%1 '%2").arg(r + 1).arg(1 + pick(50));
            const QString range = QStringLiteral("C2:C%1").arg(m_rows + 1);
            step(QStringLiteral("tonumber %1").arg(range));
            switch (pick(2)) {
            case 0:
                return QStringLiteral("“%1”中的数量（%2）是以文本形式存储的数字，请将它们转换为数字。").arg(m_table, range);
            default:
                return QStringLiteral("单元格区域 %1 左上角有绿色三角标记，请用错误检查的“转换为数字”把这些数量变为数值。").arg(range);
            }
        }
        case Kind::Spelling: {
            goodsSheet();
            m_task.kind = QStringLiteral("edit.spelling");
            // An English caption under the table with one word misspelt.
            static const char *const captions[][2] = {
                {"Monthly Salse Report", "Monthly Sales Report"}, {"Totl Amount", "Total Amount"},
                {"Custmer Order List", "Customer Order List"},   {"Office Suply Budget", "Office Supply Budget"},
                {"Weekly Prodcut Sales", "Weekly Product Sales"},
            };
            const int c = pick(int(std::size(captions)));
            const QString cell = QStringLiteral("A%1").arg(m_rows + 3);
            m_task.start << QStringLiteral("enter %1 %2").arg(cell, QString::fromLatin1(captions[c][0]));
            step(QStringLiteral("enter %1 %2").arg(cell, QString::fromLatin1(captions[c][1])));
            switch (pick(2)) {
            case 0: return QStringLiteral("对工作表进行拼写检查（F7），改正 %1 中拼错的英文单词。").arg(cell);
            default: return QStringLiteral("单元格 %1 的英文说明有一个单词拼写错误，请用“拼写检查”把它改正。").arg(cell);
            }
        }
        case Kind::OptionsEdit: {
            marksSheet();
            m_task.kind = QStringLiteral("options.edit");
            const char *const ways[][2] = {{"right", "向右"}, {"up", "向上"}, {"left", "向左"}};
            const int w = pick(3);
            step(QStringLiteral("option direction %1").arg(QLatin1String(ways[w][0])));
            return QStringLiteral("设置按 Enter 键后活动单元格的移动方向为“%1”（工具→选项→编辑）。").arg(QString::fromUtf8(ways[w][1]));
        }
        case Kind::OptionsLists: {
            m_task.kind = QStringLiteral("options.lists");
            const char *const lists[][4] = {{"一车间", "二车间", "三车间", "四车间"}, {"初级", "中级", "高级", "特级"},
                                            {"东区", "南区", "西区", "北区"}};
            const int l = pick(3);
            QStringList items;
            for (const char *item : lists[l])
                items << QString::fromUtf8(item);
            if (pick(2) == 0) {
                for (int r = 0; r < 4; ++r)
                    set(r, 0, items[r]);
                step(QStringLiteral("option lists %1").arg(items.join(u',')));
                return QStringLiteral("将A1:A4中的数据导入为自定义序列（工具→选项→自定义序列）。");
            }
            set(0, 0, QStringLiteral("序列"));
            step(QStringLiteral("option lists %1").arg(items.join(u',')));
            return QStringLiteral("添加自定义序列：%1（工具→选项→自定义序列）。").arg(items.join(QStringLiteral("，")));
        }
        case Kind::Protect: {
            // 保护: the cells to be typed in are unlocked, totals' formulas hidden.
            marksSheet();
            m_task.kind = QStringLiteral("format.protect");
            const QString input = QStringLiteral("B2:D%1").arg(m_rows + 1);
            if (pick(2) == 0) {
                step(QStringLiteral("format %1 locked=0").arg(input));
                return QStringLiteral("为便于保护工作表后仍能录入成绩，取消“%1”中成绩区域（%2）的锁定（格式→单元格→保护）。").arg(m_table, input);
            }
            set(0, 4, QStringLiteral("总分"));
            for (int r = 1; r <= m_rows; ++r)
                set(r, 4, QStringLiteral("=SUM(B%1:D%1)").arg(r + 1));
            step(QStringLiteral("format %1 locked=0").arg(input));
            step(QStringLiteral("format E2:E%1 hidden=1").arg(m_rows + 1));
            return QStringLiteral("在“%1”中取消成绩区域（%2）的锁定，并隐藏总分（E2:E%3）的公式（格式→单元格→保护）。")
                .arg(m_table, input)
                .arg(m_rows + 1);
        }
        case Kind::DateFormat: {
            staffSheet();
            m_task.kind = QStringLiteral("format.number-date");
            set(0, 3, QStringLiteral("入职日期"));
            for (int r = 1; r <= m_rows; ++r)
                set(r, 3, QStringLiteral("%1-%2-%3").arg(1998 + pick(12)).arg(1 + pick(12)).arg(1 + pick(28)));
            const QString range = QStringLiteral("D2:D%1").arg(m_rows + 1);
            m_task.start << QStringLiteral("format %1 numfmt=yyyy-m-d").arg(range);
            // Chinese forms of the 日期 list, each with the year in full.
            const int forms[] = {1, 2, 5};
            const formula::TypeEntry &form = formula::typeEntries(formula::NumberCategory::Date)[size_t(forms[pick(3)])];
            step(QStringLiteral("format %1 %2").arg(range, formula::quoteWord(QStringLiteral("numfmt=") + form.code)));
            if (pick(2) == 0)
                return QStringLiteral("将“%1”中的入职日期（%2）设置为“%3”形式的日期格式。").arg(m_table, range, form.label);
            return QStringLiteral("使用“单元格格式”对话框的“数字”选项卡，把%1的日期改为类型“%2”显示（%3）。").arg(m_table, form.label, range);
        }
        case Kind::Accounting: {
            goodsSheet();
            m_task.kind = QStringLiteral("format.accounting");
            const QString range = QStringLiteral("B2:B%1").arg(m_rows + 1);
            formula::NumberChoice choice;
            choice.category = formula::NumberCategory::Accounting;
            choice.decimals = pick(3) == 0 ? 0 : 2;
            choice.symbol = 1; // ¥
            step(QStringLiteral("format %1 %2").arg(range, formula::quoteWord(QStringLiteral("numfmt=") + formula::numberCode(choice))));
            if (pick(2) == 0)
                return QStringLiteral("将“%1”的单价（%2）设置为会计专用格式，货币符号为“¥”，小数位数为%3。").arg(m_table, range).arg(choice.decimals);
            return QStringLiteral("把%1中的单价（%2）设为“会计专用”数字格式（¥，%3位小数），使货币符号和小数点对齐。")
                .arg(m_table, range).arg(choice.decimals);
        }
        case Kind::CustomCode: {
            goodsSheet();
            m_task.kind = QStringLiteral("format.custom");
            const QString range = QStringLiteral("B2:B%1").arg(m_rows + 1);
            const char *const codes[] = {"0.00_ ", "#,##0;[红色]-#,##0", "#,##0.00_ ", "0.00;[红色]-0.00"};
            const QString code = QString::fromUtf8(codes[pick(4)]);
            step(QStringLiteral("format %1 %2").arg(range, formula::quoteWord(QStringLiteral("numfmt=") + code)));
            if (pick(2) == 0)
                return QStringLiteral("使用“自定义”数字格式，将“%1”的单价（%2）的格式设置为“%3”。").arg(m_table, range, code);
            return QStringLiteral("在“单元格格式→数字→自定义”的类型框中输入或选择“%1”，应用到%2的单价（%3）。").arg(code, m_table, range);
        }
        case Kind::ChineseNumerals: {
            goodsSheet();
            m_task.kind = QStringLiteral("format.special");
            const QString range = QStringLiteral("C2:C%1").arg(m_rows + 1);
            const bool upper = pick(3) != 0;
            const formula::TypeEntry &form = formula::typeEntries(formula::NumberCategory::Special)[upper ? 2 : 1];
            step(QStringLiteral("format %1 %2").arg(range, formula::quoteWord(QStringLiteral("numfmt=") + form.code)));
            if (pick(2) == 0)
                return QStringLiteral("将“%1”的数量（%2）设置为特殊格式中的“%3”。").arg(m_table, range, form.label);
            return QStringLiteral("把%1中的数量（%2）显示为%3（单元格格式→数字→特殊）。").arg(m_table, range, form.label);
        }
        case Kind::TitleRows: {
            marksSheet();
            m_task.kind = QStringLiteral("page.titlerows");
            m_task.start << QStringLiteral("insertrows 1:1") << QStringLiteral("enter A1 %1").arg(m_table);
            step(QStringLiteral("page titlerows=$1:$2"));
            return QStringLiteral("在“页面设置”的“工作表”选项卡中，将第1至2行（标题和列标题）设置为每页都打印的顶端标题行。");
        }
        default:
            return QString();
        }
    }

    Random m_rng;
    int m_number;
    int m_chapter;
    int m_rows = 5;
    int m_absentColumn = 1;
    QString m_table;
    QStringList m_names;
    Task m_task;
};

} // namespace

QStringList chapterNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        if (i < kSyllabusSize)
            names << QString::fromUtf8(kSyllabus[i]);
        else
            names << QStringLiteral("综合练习%1").arg(i - kSyllabusSize + 1);
    }
    return names;
}

int chapterCount(int size)
{
    return std::max(kSyllabusSize, (size + 49) / 50);
}

int chapterOf(int index, int size, int chapters)
{
    return int(qint64(index) * chapters / std::max(size, 1));
}

Question generateQuestion(int number, int chapter, bool withExpected)
{
    return Builder(number, chapter).build(withExpected);
}

} // namespace velmora::demobank
