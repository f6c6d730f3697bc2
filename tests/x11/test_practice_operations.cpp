// One operation question per chapter of the demo bank answered in the
// practice viewer as a candidate does it, through the X server: the chapter
// and the question picked on the study screen, then the embedded workbook
// worked with its name box, menus (Alt and the underlined letters), toolbar
// buttons and dialogs, and the question counted done on the study screen.
#include "DemoFolder.h"
#include "Task.h"
#include "XInput.h"

#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "data/Bank.h"
#include "home/TFrm_Navigation.h"
#include "host/QuestionHost.h"
#include "platform/Platform.h"
#include "practice/TFrm_Problem.h"
#include "study/QuestionListView.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <X11/keysym.h>

using velmora::ui::MessageBox;
namespace platform = velmora::platform;
namespace xinput = velmora::test::xinput;

namespace {

// Places in the question's window (its layout keeps them whatever the task says).
const QPoint kNameBox(45, 125);
const QPoint kBoldButton(190, 104);
const QPoint kPainterButton(311, 82);
const QPoint kInsertFunction(107, 125);
// The tabs follow the four scrolling buttons; "SheetN" tabs stand 66 pixels apart.
QPoint sheetTab(int sheet) { return QPoint(107 + 66 * (sheet - 1), 566); }
// The auto filter's drop-down button in row 1 of column `column` (0-based).
QPoint filterButton(int column) { return QPoint(34 + 72 * (column + 1) - 8, 166); }
// The lower right corner of a cell (0-based column, 1-based row), where the fill handle sits.
QPoint cellCorner(int column, int row) { return QPoint(34 + 72 * (column + 1) - 1, 166 + 19 * (row - 1) + 9); }
QPoint cellCentre(velmora::formula::CellRef cell) { return QPoint(34 + 72 * cell.column + 36, 166 + 19 * cell.row); }
const QPoint kOnTheChart(600, 260);
// The lower left corner of the menu bar's 视图 title.
const QPoint kViewMenuTitle(130, 68);
// The menu bar's far end, and its colour: drawn once the question's program shows its window.
const QPoint kMenuBarEnd(780, 58);
const QColor kMenuBarColour(0xec, 0xe9, 0xd8);
// The colours of the colour choices, in their order.
const QStringList kColours{"", "#000000", "#ff0000", "#ffff00", "#00ff00", "#0000ff"};

unsigned keyOf(QChar letter)
{
    return letter.toLower().unicode();
}

} // namespace

class TestPracticeOperations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void operationPerChapter_data();
    void operationPerChapter();
    void popupsOpenWherePressed_data();
    void popupsOpenWherePressed();

private:
    // The first question of `chapter` whose task is of `kind`, or "".
    QString findQuestion(int chapter, const QString &kind, velmora::formula::Task *task);
    void openQuestion(int chapter, const QString &th);
    QPoint inQuestion(QPoint at) const;
    void nameBox(const QString &reference);
    // Until a dialog of the question's program has the keyboard.
    void waitForDialog();
    // A menu item that opens a dialog, and the wait for it.
    void dialog(const QString &letters);
    // Alt+<menu letter>, then the items' underlined letters.
    void menu(const QString &letters);
    void keys(unsigned keysym, int times);
    void answer(const QString &kind, const velmora::formula::Task &task);

    QTemporaryDir m_dir;
    QString m_folder;
    QMap<int, int> m_doneIn; // chapter -> questions done there
    QSet<int> m_used;
};

void TestPracticeOperations::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_folder = m_dir.path() + QLatin1Char('/');
    const QString error = velmora::test::buildDemoFolder(m_folder, 400);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QFile::link(QStringLiteral(VELMORA_STAGE_DIR "/images"), m_folder + "images");
    velmora::setProgramFolder(m_folder);
    MessageBox::setRecording(true);
    velmora::createFormSet();
    Frm_Navigation->show();
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Navigation));
    xinput::click(Frm_Navigation->findChild<QWidget *>("Img_Chapter"));
    QTRY_VERIFY(Frm_Main->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Main));
    Frm_Main->move(0, 0);
}

void TestPracticeOperations::cleanup()
{
    // A row that failed half-way leaves the viewer open; the next row starts
    // from the study screen all the same.
    if (Frm_Problem) {
        Frm_Problem->close();
        QTRY_VERIFY(Frm_Problem.isNull());
        QTRY_VERIFY(Frm_Main->isVisible());
    }
    MessageBox::takeRecorded();
}

void TestPracticeOperations::cleanupTestCase()
{
    delete Frm_Problem.data();
    velmora::destroyFormSet();
    MessageBox::setRecording(false);
    velmora::setProgramFolder(QString());
}

QString TestPracticeOperations::findQuestion(int chapter, const QString &kind, velmora::formula::Task *task)
{
    for (int th = chapter * 50 + 1; th <= chapter * 50 + 50; ++th) {
        if (m_used.contains(th))
            continue; // a second route to the same kind answers another question
        QString error;
        const auto t = velmora::formula::loadTaskFile(m_folder + QStringLiteral("crvq/excel%1/task.ini").arg(th), &error);
        if (t && (t->kind == kind || (!t->isOperation() && t->function == kind))) {
            *task = *t;
            m_used.insert(th);
            return QString::number(th);
        }
    }
    return QString();
}

QPoint TestPracticeOperations::inQuestion(QPoint at) const
{
    return Frm_Problem->questionHost()->container()->mapToGlobal(at);
}

void TestPracticeOperations::openQuestion(int chapter, const QString &th)
{
    auto *chapters = Frm_Main->findChild<QListWidget *>("ListBox1");
    xinput::click(chapters->viewport(), Qt::LeftButton, chapters->visualItemRect(chapters->item(chapter)).center());
    QTRY_COMPARE(chapters->currentRow(), chapter);
    auto *list = Frm_Main->findChild<QuestionListView *>("ListView1");
    const QAbstractItemModel *rows = list->model();
    QModelIndex index;
    QTRY_VERIFY([&] {
        for (int r = 0; r < rows->rowCount(); ++r) {
            if (rows->index(r, 0).data().toString() == th)
                index = rows->index(r, 0);
        }
        return index.isValid();
    }());
    list->scrollTo(index);
    xinput::click(list->viewport(), Qt::LeftButton, list->visualRect(index).center());
    QTRY_COMPARE(list->currentIndex().row(), index.row());
    xinput::click(Frm_Main->findChild<QPushButton *>("W7SpeedButton1")); // 开始学习
    QTRY_VERIFY(!Frm_Problem.isNull());
    // The first page may be in place before this line runs (the viewer is
    // made by a real click, in the event loop), so its end is read off the
    // viewer rather than caught as a signal.
    QTRY_VERIFY_WITH_TIMEOUT(Frm_Problem->currentQuestion() && Frm_Problem->if_exit == 1, 30000);
    velmora::host::QuestionHost *host = Frm_Problem->questionHost();
    QVERIFY2(host->currentQuestion() == th, qPrintable(MessageBox::takeRecorded().join(" | ")));
    QTRY_VERIFY_WITH_TIMEOUT(xinput::isViewable(host->aa()), 10000);
    // The shell shows the window before its program has: pressed only once it is drawn.
    QTRY_VERIFY_WITH_TIMEOUT(velmora::test::isDrawnAs(inQuestion(kMenuBarEnd), kMenuBarColour), 10000);
}

void TestPracticeOperations::nameBox(const QString &reference)
{
    xinput::clickAt(inQuestion(kNameBox));
    QTRY_VERIFY_WITH_TIMEOUT(platform::isWindowInside(platform::keyboardFocusWindow(), Frm_Problem->questionHost()->aa()), 5000);
    xinput::key(XK_a, Qt::ControlModifier);
    xinput::type(reference);
    xinput::key(XK_Return);
}

void TestPracticeOperations::waitForDialog()
{
    QVERIFY2(xinput::waitForKeyboardToLeave(Frm_Problem->questionHost()->aa()), "no dialog took the keyboard");
}

void TestPracticeOperations::menu(const QString &letters)
{
    xinput::key(keyOf(letters.at(0)), Qt::AltModifier);
    xinput::settle(150);
    for (qsizetype i = 1; i < letters.size(); ++i) {
        xinput::key(keyOf(letters.at(i)));
        xinput::settle(150);
    }
    xinput::settle(300); // a dialog opened by the last item
}

void TestPracticeOperations::dialog(const QString &letters)
{
    STEP(menu(letters));
    STEP(waitForDialog());
}

void TestPracticeOperations::keys(unsigned keysym, int times)
{
    for (int i = 0; i < times; ++i)
        xinput::key(keysym);
}

void TestPracticeOperations::operationPerChapter_data()
{
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QString>("kind");
    QTest::newRow("Excel 2003基础知识: 窗口→冻结窗格") << 0 << "view.freeze";
    QTest::newRow("Excel 2003基础知识: 视图→显示比例") << 0 << "view.zoom";
    QTest::newRow("Excel 2003基础知识: a block selected by dragging") << 0 << "view.select";
    QTest::newRow("Excel 2003基础知识: 编辑→定位 by Ctrl+G") << 0 << "view.goto";
    QTest::newRow("Excel 2003基础知识: 视图→工具栏") << 0 << "view.toolbar";
    QTest::newRow("Excel 2003基础知识: 视图→编辑栏/状态栏") << 0 << "view.bar";
    QTest::newRow("Excel 2003基础知识: 窗口→取消冻结窗格") << 0 << "view.unfreeze";
    QTest::newRow("工作簿与工作表操作: 编辑→删除…→整行") << 1 << "rows.delete";
    QTest::newRow("工作簿与工作表操作: the tab's context menu") << 1 << "sheet.tabcolor";
    QTest::newRow("数据输入与编辑: 编辑→清除→内容") << 2 << "edit.clearcontents";
    QTest::newRow("数据输入与编辑: the fill handle") << 2 << "edit.fill";
    QTest::newRow("数据输入与编辑: 数据→有效性, whole numbers") << 2 << "edit.validation";
    QTest::newRow("数据输入与编辑: 数据→有效性, a list") << 2 << "edit.validation-list";
    QTest::newRow("数据输入与编辑: a choice from a list rule's drop-down") << 2 << "edit.validation-list/choose";
    QTest::newRow("格式设置: toolbar, undo, 单元格格式 dialog") << 3 << "format.number";
    QTest::newRow("格式设置: 条件格式 dialog") << 3 << "format.conditional";
    QTest::newRow("格式设置: 自动套用格式 dialog") << 3 << "format.autoformat";
    QTest::newRow("格式设置: 格式刷") << 3 << "format.painter";
    QTest::newRow("公式与函数: a formula typed, filled down with Ctrl+D") << 4 << "formula.absolute";
    QTest::newRow("公式与函数: a formula typed, the fill handle dragged") << 4 << "formula.absolute/handle";
    QTest::newRow("公式与函数: SUM through fx (插入函数)") << 4 << "SUM";
    QTest::newRow("公式与函数: 插入→名称→定义") << 4 << "formula.name";
    QTest::newRow("公式与函数: a name typed in the name box") << 4 << "formula.name/box";
    QTest::newRow("公式与函数: references to other sheets typed") << 4 << "formula.crosssheet";
    QTest::newRow("图表: 图表向导") << 5 << "chart.create";
    QTest::newRow("图表: the chart's context menu") << 5 << "chart.changetype";
    QTest::newRow("图表: 图表向导 with a 子图表类型") << 5 << "chart.subtype";
    QTest::newRow("图表: 图表向导 作为新工作表插入") << 5 << "chart.sheet";
    QTest::newRow("图表: 图表→添加数据") << 5 << "chart.adddata";
    QTest::newRow("图表: 图表→添加趋势线 by the keyboard") << 5 << "chart.trendline";
    QTest::newRow("数据管理与分析: 排序 dialog") << 6 << "data.sort";
    QTest::newRow("数据管理与分析: 排序 then 分类汇总") << 6 << "data.subtotal";
    QTest::newRow("数据管理与分析: 高级筛选") << 6 << "data.advancedfilter";
    QTest::newRow("数据管理与分析: 数据透视表") << 6 << "data.pivot";
    QTest::newRow("数据管理与分析: 自动筛选 from the column's drop-down") << 6 << "data.autofilter";
    QTest::newRow("打印与页面设置: 页面设置 dialog") << 7 << "page.orientation";
}

// What the candidate does for each kind, read off the task's model solution.
void TestPracticeOperations::answer(const QString &kind, const velmora::formula::Task &task)
{
    const QString step = task.solution.isEmpty() ? QString() : task.solution.constLast();
    const QStringList words = step.split(u' ');
    if (kind == QLatin1String("rows.delete")) {
        STEP(nameBox(QStringLiteral("A") + words[1].section(u':', 0, 0)));
        STEP(dialog(QStringLiteral("ED"))); // 编辑 → 删除..., then 整行 and 确定
        xinput::key(XK_r, Qt::AltModifier);
        xinput::settle(250); // the mnemonic clicks after a moment
        xinput::key(XK_Return);
    } else if (kind == QLatin1String("edit.clearcontents")) {
        STEP(nameBox(words[1]));
        STEP(menu(QStringLiteral("EAC"))); // 编辑 → 清除 → 内容
    } else if (kind == QLatin1String("format.number")) {
        STEP(nameBox(words[1]));
        // Bold by mistake from the toolbar, taken back with Ctrl+Z.
        xinput::clickAt(inQuestion(kBoldButton));
        xinput::key(XK_z, Qt::ControlModifier);
        // 单元格格式: 数字 → 数值, the decimals typed, 确定.
        xinput::key(XK_1, Qt::ControlModifier);
        STEP(waitForDialog());
        xinput::key(XK_Down);
        xinput::key(XK_Tab);
        const int decimals = int(words[2].size() - words[2].indexOf(u'.') - 1);
        xinput::type(QString::number(decimals));
        xinput::key(XK_Return);
    } else if (kind == QLatin1String("chart.create")) {
        STEP(nameBox(QStringLiteral("A1")));
        STEP(dialog(QStringLiteral("IH"))); // 插入 → 图表
        const QStringList types{QStringLiteral("type=column"), QStringLiteral("type=bar"), QStringLiteral("type=line")};
        int type = 0;
        for (int i = 0; i < types.size(); ++i)
            type = words.contains(types[i]) ? i : type;
        keys(XK_Down, type);
        // Mnemonics click after a moment: each one is let through before the next.
        xinput::key(XK_n, Qt::AltModifier); // 下一步
        xinput::settle(250);
        xinput::key(words.contains(QStringLiteral("series=rows")) ? XK_r : XK_l, Qt::AltModifier);
        xinput::settle(250);
        xinput::key(XK_f, Qt::AltModifier); // 完成
    } else if (kind == QLatin1String("data.sort")) {
        STEP(nameBox(QStringLiteral("A1")));
        STEP(dialog(QStringLiteral("DS"))); // 数据 → 排序
        const QString key = words[3].section(u':', 0, 0);
        keys(XK_Down, key.at(0).unicode() - 'A');
        if (words[3].endsWith(QLatin1String("desc")))
            xinput::key(XK_d, Qt::AltModifier); // 降序(D)
        xinput::settle(250);                    // a mnemonic clicks after a moment
        xinput::key(XK_Return);
    } else if (kind == QLatin1String("page.orientation")) {
        STEP(nameBox(QStringLiteral("A1")));
        STEP(dialog(QStringLiteral("FU"))); // 文件 → 页面设置
        xinput::key(XK_l, Qt::AltModifier); // 横向(L)
        xinput::settle(250);
        xinput::key(XK_z, Qt::AltModifier); // 纸张大小(Z)
        xinput::settle(250);
        const QStringList papers{QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("B5"), QStringLiteral("Letter")};
        keys(XK_Down, int(papers.indexOf(words[2].section(u'=', 1))));
        xinput::key(XK_Return);
    } else if (kind.startsWith(QLatin1String("formula.absolute"))) {
        STEP(nameBox(QStringLiteral("D2")));
        xinput::type(task.solution.constFirst().section(u' ', 2));
        xinput::key(XK_Return);
        if (kind.endsWith(QLatin1String("/handle"))) {
            // D2 selected, its fill handle dragged down to the last row.
            STEP(nameBox(QStringLiteral("D2")));
            const int last = velmora::formula::parseCellRef(words[2].section(u':', 1))->row + 1;
            const QPoint from = inQuestion(cellCorner(3, 2));
            const QPoint to = inQuestion(cellCorner(3, last) - QPoint(30, 9));
            xinput::moveTo(from);
            xinput::press(Qt::LeftButton);
            for (int i = 1; i <= 8; ++i)
                xinput::moveTo(from + (to - from) * i / 8);
            xinput::settle(200);
            xinput::shot(QStringLiteral("fill-handle-dragged"));
            xinput::release(Qt::LeftButton);
        } else {
            STEP(nameBox(QStringLiteral("D2:") + words[2].section(u':', 1)));
            xinput::key(XK_d, Qt::ControlModifier); // 向下填充
        }
    } else if (kind == QLatin1String("SUM")) {
        STEP(nameBox(velmora::formula::cellName(task.target)));
        xinput::clickAt(inQuestion(kInsertFunction));
        STEP(waitForDialog());
        // 插入函数: SUM is first of 常用函数; Alt+N to the list, Enter to 函数参数.
        const auto insertFunction = velmora::platform::keyboardFocusWindow();
        xinput::key(XK_n, Qt::AltModifier);
        xinput::key(XK_Return);
        QTRY_VERIFY_WITH_TIMEOUT(velmora::platform::keyboardFocusWindow() != insertFunction, 5000);
        STEP(waitForDialog());
        xinput::type(task.answer.section(u'(', 1).chopped(1)); // into Number1, which has the keyboard
        xinput::key(XK_Return);
    } else if (kind == QLatin1String("view.select")) {
        // select B2:D6, dragged from corner to corner
        const auto block = velmora::formula::parseRange(words[1]);
        STEP(nameBox(QStringLiteral("A1")));
        xinput::drag(inQuestion(cellCentre(block->first)), inQuestion(cellCentre(block->last)), Qt::LeftButton);
    } else if (kind == QLatin1String("view.goto")) {
        STEP(nameBox(QStringLiteral("A1")));
        xinput::key(XK_g, Qt::ControlModifier);
        STEP(waitForDialog());
        xinput::shot(QStringLiteral("dialog-goto"));
        xinput::type(words[1]);
        xinput::key(XK_Return);
    } else if (kind == QLatin1String("view.toolbar")) {
        // bar 常用|格式 on|off: the submenu opens on its first entry, 常用
        STEP(nameBox(QStringLiteral("A1")));
        STEP(menu(QStringLiteral("VT")));
        xinput::shot(QStringLiteral("menu-toolbars"));
        if (words[1] == QStringLiteral("格式"))
            xinput::key(XK_Down);
        xinput::key(XK_Return);
    } else if (kind == QLatin1String("view.bar")) {
        STEP(nameBox(QStringLiteral("A1")));
        STEP(menu(words[1] == QStringLiteral("编辑栏") ? QStringLiteral("VF") : QStringLiteral("VS")));
    } else if (kind == QLatin1String("view.unfreeze")) {
        STEP(nameBox(QStringLiteral("A1")));
        STEP(menu(QStringLiteral("WF"))); // 窗口 → 取消冻结窗格
    } else if (kind == QLatin1String("edit.fill")) {
        // fill D2 D2:D8 series (Ctrl held: counted up) / fill B1:D1 B1:F1
        const auto source = velmora::formula::parseRange(words[1]);
        const auto target = velmora::formula::parseRange(words[2]);
        STEP(nameBox(words[1]));
        xinput::drag(inQuestion(cellCorner(source->last.column, source->last.row + 1)), inQuestion(cellCentre(target->last)),
                     Qt::LeftButton, words.size() > 3 ? Qt::ControlModifier : Qt::NoModifier);
    } else if (kind == QLatin1String("format.painter")) {
        // copy A1:D1 A8:D8 formats: the source selected, 格式刷, then a click on the first cell
        STEP(nameBox(words[1]));
        xinput::clickAt(inQuestion(kPainterButton));
        xinput::settle(150);
        xinput::clickAt(inQuestion(cellCentre(velmora::formula::parseRange(words[2])->first)));
    } else if (kind == QLatin1String("edit.validation-list/choose")) {
        // B2's drop-down button, just right of the cell: the second choice, 女;
        // B3's list by Alt+Down: the first, 男.
        STEP(nameBox(QStringLiteral("B2")));
        xinput::clickAt(inQuestion(cellCorner(1, 2) + QPoint(10, -9)));
        xinput::settle(300);
        xinput::shot(QStringLiteral("list-validation-choice"));
        keys(XK_Down, 2);
        xinput::key(XK_Return);
        STEP(nameBox(QStringLiteral("B3")));
        xinput::key(XK_Down, Qt::AltModifier);
        xinput::settle(300);
        xinput::key(XK_Down);
        xinput::key(XK_Return);
    } else if (kind == QLatin1String("view.freeze")) {
        STEP(nameBox(words[1]));
        STEP(menu(QStringLiteral("WF"))); // 窗口 → 冻结窗格
    } else if (kind == QLatin1String("view.zoom")) {
        STEP(nameBox(QStringLiteral("A1")));
        STEP(dialog(QStringLiteral("VZ"))); // 视图 → 显示比例
        xinput::key(XK_a, Qt::ControlModifier);
        xinput::type(words[1]);
        xinput::key(XK_Return);
    } else if (kind == QLatin1String("data.subtotal")) {
        STEP(nameBox(QStringLiteral("A1")));
        STEP(dialog(QStringLiteral("DS"))); // 数据 → 排序: 部门, 升序
        xinput::key(XK_Return);
        STEP(nameBox(QStringLiteral("A1"))); // back in the workbook window once the dialog is gone
        STEP(dialog(QStringLiteral("DB"))); // 数据 → 分类汇总: 部门, the function, 销售额
        xinput::key(XK_Tab);
        if (words.contains(QStringLiteral("func=average")))
            keys(XK_Down, 2);
        xinput::key(XK_Return);
    } else if (kind == QLatin1String("sheet.tabcolor")) {
        // Right on the sheet's tab, 工作表标签颜色, the colour picked with Tab and Space.
        xinput::clickAt(inQuestion(sheetTab(words[1].right(1).toInt())), Qt::RightButton);
        xinput::settle(300);
        xinput::key(XK_t);
        xinput::settle(300);
        keys(XK_Tab, int(kColours.indexOf(words[2])));
        xinput::key(XK_space);
    } else if (kind == QLatin1String("format.conditional")) {
        STEP(nameBox(words[1]));
        STEP(dialog(QStringLiteral("OD"))); // 格式 → 条件格式
        const QStringList ops{">", "<", "=", ">=", "<=", "<>"};
        keys(XK_Down, int(ops.indexOf(words[2])));
        xinput::key(XK_Tab);
        xinput::type(words[3]);
        xinput::key(XK_Tab); // 字体颜色
        keys(XK_Down, int(kColours.indexOf(words[4].section(u'=', 1))));
        xinput::key(XK_Return);
    } else if (kind == QLatin1String("chart.changetype")) {
        xinput::clickAt(inQuestion(kOnTheChart), Qt::RightButton);
        xinput::settle(300);
        xinput::key(XK_y); // 图表类型
        xinput::settle(300);
        const QStringList types{"column", "bar", "line", "pie"};
        keys(XK_Down, int(types.indexOf(words[2])));
        xinput::key(XK_Return);
    } else if (kind.startsWith(QLatin1String("formula.name"))) {
        // name 单价 B2:B7, then enter F2 =AVERAGE(单价)
        const QStringList define = task.solution.constFirst().split(u' ');
        STEP(nameBox(define[2]));
        if (kind.endsWith(QLatin1String("/box"))) {
            STEP(nameBox(define[1])); // a new name in the name box names the selection
        } else {
            STEP(dialog(QStringLiteral("IND"))); // 插入 → 名称 → 定义, 引用位置 already the selection
            xinput::type(define[1]);
            xinput::shot(QStringLiteral("dialog-define-name"));
            xinput::key(XK_Return);
        }
        STEP(nameBox(QStringLiteral("F2")));
        xinput::type(step.section(u' ', 2));
        xinput::key(XK_Return);
    } else if (kind.startsWith(QLatin1String("edit.validation"))) {
        // validate C2:C7 type=whole op=between min=3 max=80 / validate B2:B7 type=list source=…
        STEP(nameBox(words[1]));
        STEP(dialog(QStringLiteral("DL"))); // 数据 → 有效性
        if (words[2] == QLatin1String("type=list")) {
            keys(XK_Down, 3); // 允许: 序列; only 来源 is open
            xinput::key(XK_Tab);
            xinput::type(words[3].section(u'=', 1));
        } else {
            keys(XK_Down, 1); // 允许: 整数, 数据: 介于
            keys(XK_Tab, 2);
            xinput::type(words[4].section(u'=', 1));
            xinput::key(XK_Tab);
            xinput::type(words[5].section(u'=', 1));
        }
        xinput::shot(QStringLiteral("dialog-%1").arg(kind));
        xinput::key(XK_Return);
    } else if (kind == QLatin1String("data.advancedfilter")) {
        // advancedfilter A1:D7 F1:G2 [A10]
        STEP(nameBox(words[1]));
        STEP(dialog(QStringLiteral("DFA"))); // 数据 → 筛选 → 高级筛选; the list is the selection
        xinput::type(words[2]);             // 条件区域
        if (words.size() > 3) {
            xinput::key(XK_o, Qt::AltModifier); // 将筛选结果复制到其他位置
            xinput::settle(250);
            xinput::key(XK_t, Qt::AltModifier); // 复制到
            xinput::type(words[3]);
        }
        xinput::shot(QStringLiteral("dialog-%1").arg(kind));
        xinput::key(XK_Return);
    } else if (kind == QLatin1String("data.autofilter")) {
        // autofilter A1:D7, then filter B >=60 (or <60)
        STEP(nameBox(QStringLiteral("A1")));
        STEP(menu(QStringLiteral("DFF"))); // 数据 → 筛选 → 自动筛选
        const int column = words[1].at(0).unicode() - 'A';
        // A value of the list first, then (全部) again: the list's entries work.
        for (int down : {6, 3}) { // below 升序排列, 降序排列, (全部), (前 10 个...), (自定义...)
            xinput::clickAt(inQuestion(filterButton(column)));
            xinput::settle(300);
            keys(XK_Down, down);
            xinput::key(XK_Return);
            xinput::settle(200);
        }
        xinput::clickAt(inQuestion(filterButton(column)));
        xinput::settle(300);
        xinput::shot(QStringLiteral("list-%1").arg(kind));
        keys(XK_Down, 5); // (自定义...): the column chosen already
        xinput::key(XK_Return);
        xinput::settle(300);
        xinput::key(XK_Tab);
        const QStringList ops{"=", "<>", ">", ">=", "<", "<="};
        const QString criterion = words[2];
        const QString op = criterion.startsWith(QLatin1String(">=")) ? QStringLiteral(">=") : QStringLiteral("<");
        keys(XK_Down, int(ops.indexOf(op)));
        xinput::key(XK_Tab);
        xinput::type(criterion.mid(op.size()));
        xinput::key(XK_Return);
    } else if (kind == QLatin1String("format.autoformat")) {
        // autoformat A1:D7 list1
        STEP(nameBox(words[1]));
        STEP(dialog(QStringLiteral("OA"))); // 格式 → 自动套用格式
        const QStringList styles{"simple", "classic1", "accounting1", "colorful1", "list1"};
        keys(XK_Right, int(styles.indexOf(words[2])));
        xinput::shot(QStringLiteral("dialog-%1").arg(kind));
        xinput::key(XK_Return);
    } else if (kind == QLatin1String("chart.subtype")) {
        // chart A1:D7 type=bar|column series=cols legend=1 sheet=0 title= subtype=stacked|percent
        STEP(nameBox(QStringLiteral("A1")));
        STEP(dialog(QStringLiteral("IH"))); // 插入 → 图表
        keys(XK_Down, words.contains(QStringLiteral("type=bar")) ? 1 : 0);
        xinput::key(XK_Tab); // to 子图表类型
        keys(XK_Right, words.contains(QStringLiteral("subtype=percent")) ? 2 : 1); // the pictures run left to right
        xinput::shot(QStringLiteral("dialog-%1").arg(kind));
        xinput::key(XK_f, Qt::AltModifier); // 完成
        xinput::settle(500);                // the chart drawn before the screenshot
    } else if (kind == QLatin1String("chart.sheet")) {
        // chart A1:D7 type=line|column series=cols legend=1 sheet=1 title=
        STEP(nameBox(QStringLiteral("A1")));
        STEP(dialog(QStringLiteral("IH"))); // 插入 → 图表
        keys(XK_Down, words.contains(QStringLiteral("type=line")) ? 2 : 0);
        for (int step = 0; step < 3; ++step) { // 下一步 to 图表位置
            xinput::key(XK_n, Qt::AltModifier);
            xinput::settle(250);
        }
        xinput::key(XK_s, Qt::AltModifier); // 作为新工作表插入
        xinput::settle(250);
        xinput::shot(QStringLiteral("dialog-%1").arg(kind));
        xinput::key(XK_f, Qt::AltModifier); // 完成
        xinput::settle(500);
    } else if (kind == QLatin1String("chart.adddata")) {
        // chartadd 1 D1:D7: the chart selected, 图表 → 添加数据, the cells typed.
        xinput::clickAt(inQuestion(kOnTheChart));
        xinput::settle(300);
        STEP(dialog(QStringLiteral("CA")));
        xinput::type(words[2]);
        xinput::shot(QStringLiteral("dialog-%1").arg(kind));
        xinput::key(XK_Return);
        xinput::settle(500);
    } else if (kind == QLatin1String("chart.trendline")) {
        // trendline 1 S TYPE [order=N] [forward=N] equation=1 [rsquared=1]
        xinput::clickAt(inQuestion(kOnTheChart));
        xinput::settle(300);
        STEP(dialog(QStringLiteral("CR"))); // 图表 → 添加趋势线
        const QString type = words[3];
        const QMap<QString, unsigned> typeKeys{{"linear", XK_l}, {"poly", XK_p}, {"power", XK_w}, {"exp", XK_x}};
        xinput::key(typeKeys.value(type, XK_l), Qt::AltModifier);
        xinput::settle(150);
        auto valueOf = [&](const QString &key) {
            for (const QString &w : words)
                if (w.startsWith(key + u'=')) return w.section(u'=', 1);
            return QString();
        };
        if (type == QLatin1String("poly")) {
            xinput::key(XK_d, Qt::AltModifier); // 阶数
            xinput::key(XK_a, Qt::ControlModifier);
            xinput::type(valueOf(QStringLiteral("order")));
        }
        xinput::key(XK_s, Qt::AltModifier); // 选择数据系列: the first is chosen
        keys(XK_Down, words[2].toInt() - 1);
        xinput::key(XK_Next, Qt::ControlModifier); // 选项
        xinput::settle(150);
        if (!valueOf(QStringLiteral("forward")).isEmpty()) {
            xinput::key(XK_f, Qt::AltModifier); // 前推
            xinput::type(valueOf(QStringLiteral("forward")));
        }
        xinput::key(XK_e, Qt::AltModifier); // 显示公式
        if (words.contains(QStringLiteral("rsquared=1")))
            xinput::key(XK_r, Qt::AltModifier); // 显示 R 平方值
        xinput::settle(150);
        xinput::shot(QStringLiteral("dialog-%1").arg(kind));
        xinput::key(XK_Return);
        xinput::settle(500);
    } else if (kind == QLatin1String("data.pivot")) {
        // pivot A1:C7 row=A data=C func=sum / data=B func=count
        STEP(nameBox(words[1]));
        STEP(dialog(QStringLiteral("DP"))); // 数据 → 数据透视表和数据透视图, 3 步骤之 1
        xinput::key(XK_Return);            // 下一步: 选定区域 is the selection
        xinput::settle(200);
        xinput::key(XK_Return); // 下一步: 新建工作表
        xinput::settle(200);
        xinput::key(XK_l, Qt::AltModifier); // 布局
        xinput::settle(300);
        xinput::key(XK_r, Qt::AltModifier); // 部门, the first field, to 行
        // To 数据: 姓名 (text) is counted, 销售额 summed, as the report takes them.
        xinput::key(XK_Right);
        if (words.contains(QStringLiteral("data=C")))
            xinput::key(XK_Right);
        xinput::key(XK_d, Qt::AltModifier);
        xinput::shot(QStringLiteral("dialog-%1").arg(kind));
        xinput::key(XK_Return); // 确定
        xinput::settle(300);
        xinput::key(XK_Return); // 完成
        xinput::settle(300);
    } else if (kind == QLatin1String("formula.crosssheet")) {
        for (const QString &entry : task.solution) {
            STEP(nameBox(entry.section(u' ', 1, 1)));
            xinput::type(entry.section(u' ', 2));
            xinput::key(XK_Return);
        }
    } else {
        QFAIL(qPrintable(QStringLiteral("no way to answer %1").arg(kind)));
    }
}

void TestPracticeOperations::operationPerChapter()
{
    QFETCH(int, chapter);
    QFETCH(QString, kind);
    velmora::formula::Task task;
    const QString th = findQuestion(chapter, kind.section(u'/', 0, 0), &task);
    QVERIFY2(!th.isEmpty(), qPrintable(kind));
    if (kind.endsWith(QLatin1String("/choose"))) {
        // A question of our own on that place: a cell with a list rule, answered by a choice from its drop-down.
        QFile file(m_folder + QStringLiteral("crvq/excel%1/task.ini").arg(th));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[task]\ntext=在B2、B3的下拉列表中分别选择“女”“男”。\nkind=edit.choose\nanswer=@solution\n"
                   "[cells]\nA1=姓名\nB1=性别\nA2=张伟\nA3=王芳\n[start]\nstep=validate B2:B5 type=list source=男,女\n"
                   "[expect]\ncell 1!B2=女\ncell 1!B3=男\n[solution]\nstep=enter B2 女\nstep=enter B3 男\n");
        file.close();
        QString error;
        task = *velmora::formula::loadTaskFile(file.fileName(), &error);
    }
    STEP(openQuestion(chapter, th));
    xinput::shot(QStringLiteral("operation-%1-start").arg(QString(kind).replace(u'/', u'-')));
    STEP(answer(kind, task));
    xinput::shot(QStringLiteral("operation-%1-answered").arg(QString(kind).replace(u'/', u'-')));

    velmora::data::Bank bank(velmora::data::Bank::pathIn(m_folder));
    bank.open();
    QTRY_COMPARE_WITH_TIMEOUT(bank.scalar("SELECT zt FROM sbsti WHERE th = ?", {th}).toString(), QStringLiteral("已完成"), 10000);

    // 返回, and the chapter picked again: the study screen counts it.
    xinput::click(Frm_Problem->findChild<QPushButton *>("Btn_Exit"));
    QTRY_VERIFY(Frm_Problem.isNull());
    QTRY_VERIFY(Frm_Main->isVisible());
    auto *chapters = Frm_Main->findChild<QListWidget *>("ListBox1");
    xinput::click(chapters->viewport(), Qt::LeftButton, chapters->visualItemRect(chapters->item(chapter)).center());
    QTRY_COMPARE(chapters->currentRow(), chapter);
    const QString done = QStringLiteral("已完成：%1题").arg(++m_doneIn[chapter]);
    QTRY_COMPARE(Frm_Main->findChild<QLabel *>("Lbl_Alreaddy")->text(), done);
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

void TestPracticeOperations::popupsOpenWherePressed_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("expected"); // the pop-up's top left
    QTest::addColumn<bool>("dragViewer"); // by its band, once the question is in
    QTest::newRow("menu title 视图: its menu right under it") << kViewMenuTitle + QPoint(12, -8) << Qt::LeftButton << kViewMenuTitle << false;
    QTest::newRow("sheet tab's context menu: at the pointer") << sheetTab(1) << Qt::RightButton << sheetTab(1) << false;
    QTest::newRow("menu title 视图 after the viewer was dragged") << kViewMenuTitle + QPoint(12, -8) << Qt::LeftButton << kViewMenuTitle << true;
}

// The question's own menus open where the candidate pressed, wherever the
// viewer stands on the screen.
void TestPracticeOperations::popupsOpenWherePressed()
{
    QFETCH(QPoint, at);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, expected);
    QFETCH(bool, dragViewer);
    // Away from the screen's corner: a pop-up placed as if the question's
    // window stood there is then plainly out of place.
    Frm_Main->move(140, 90);
    // A window manager moves it a little later; clicks are aimed at where the
    // server shows it.
    QTRY_COMPARE(velmora::test::screenOrigin(Frm_Main->winId()), Frm_Main->geometry().topLeft());
    STEP(openQuestion(0, QStringLiteral("1")));
    QVERIFY(Frm_Problem->pos() != QPoint(0, 0));
    if (dragViewer) {
        const QPoint before = Frm_Problem->pos();
        const QPoint grip = Frm_Problem->mapToGlobal(QPoint(100, 90)); // the top band, over its picture
        xinput::drag(grip, grip + QPoint(-70, 50), Qt::LeftButton);
        QTRY_COMPARE(Frm_Problem->pos(), before + QPoint(-70, 50));
        xinput::settle(100);
    }

    const QList<QRect> before = xinput::popupsOnScreen();
    const QPoint pressed = inQuestion(at);
    xinput::clickAt(pressed, button);
    QRect popup;
    QTRY_VERIFY((popup = xinput::newMenu(before)).isValid());
    xinput::shot(QStringLiteral("popup-%1").arg(QTest::currentDataTag()).replace(u' ', u'-'));
    xinput::key(XK_Escape);
    const QPoint off = popup.topLeft() - inQuestion(expected);
    // A few pixels either way: the style's frame and the menu's own margin.
    QVERIFY2(off.manhattanLength() <= 12, qPrintable(QStringLiteral("pressed at (%1, %2), pop-up at (%3, %4) %5x%6")
                                                         .arg(pressed.x()).arg(pressed.y())
                                                         .arg(popup.x()).arg(popup.y())
                                                         .arg(popup.width()).arg(popup.height())));
}

QTEST_MAIN(TestPracticeOperations)
#include "test_practice_operations.moc"
