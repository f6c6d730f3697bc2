// The data menu's dialogs as a candidate works them, through the X server:
// 自定义自动筛选方式 with two conditions, (前 10 个...), 排序's 选项 and
// 高级筛选's 选择不重复的记录, pressed where the controls are on the screen
// or reached by their keys. The step a dialog gives back, run on the sheet,
// must leave the rows a person expects; under openbox too.
#include "Workbook.h"
#include "XInput.h"
#include "dialogs/Dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <X11/keysym.h>

#include <functional>

using namespace velmora::formula;
namespace xinput = velmora::test::xinput;
using Presses = std::function<void(QDialog *)>;

namespace {

void keys(unsigned keysym, int times)
{
    for (int i = 0; i < times; ++i)
        xinput::key(keysym);
}

template <typename T>
T *child(QDialog *d, const char *name)
{
    T *found = d ? d->findChild<T *>(QLatin1String(name)) : nullptr;
    if (!found)
        qWarning("no %s in the dialog", name);
    return found;
}

// The modal dialog named `name` when it is on top and has the keyboard; null before.
QDialog *dialogNamed(const char *name)
{
    auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    return d && d->objectName() == QLatin1String(name) && d->isActiveWindow() ? d : nullptr;
}

// Runs `work` from the event loop of dialog `name` once it is up: polled by
// single-shot timers, so that it runs on top of the dialog's own loop.
void whenDialog(const char *name, const std::function<void(QDialog *)> &work, int triesLeft = 200)
{
    QTimer::singleShot(50, [=] {
        if (QDialog *d = dialogNamed(name))
            work(d);
        else if (triesLeft > 0)
            whenDialog(name, work, triesLeft - 1);
        else
            qWarning("no %s came up", name);
    });
}

// Opens a dialog with `open`; `presses` work it in its own loop, then 确定.
QString answer(const char *name, const std::function<QString()> &open, const Presses &presses)
{
    bool pressed = false;
    whenDialog(name, [&](QDialog *d) {
        auto work = [&] {
            presses(d);
            if (QTest::currentTestFailed())
                return;
            xinput::shot(QStringLiteral("data-%1").arg(QLatin1String(name)));
            xinput::click(d->findChild<QWidget *>(QStringLiteral("ok")));
            pressed = true;
        };
        work();
        if (!pressed)
            d->reject(); // a failed press must not leave the dialog waiting
    });
    const QString step = open();
    return pressed ? step : QString();
}

// 姓名, 部门, 成绩 in rows 2-7 under the auto filter.
Editor staff()
{
    Editor e;
    const char *const rows[][3] = {{"姓名", "部门", "成绩"}, {"张三", "销售部", "85"}, {"李四", "技术部", "92"},
                                   {"王五", "销售一部", "60"}, {"张小明", "市场部", "92"}, {"赵六", "技术部", "45"},
                                   {"孙七", "财务部", "70"}};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 3; ++c)
            e.run(QStringLiteral("enter %1 %2").arg(cellName(CellRef{r, c}), QString::fromUtf8(rows[r][c])));
    e.run(QStringLiteral("autofilter A1:C7"));
    return e;
}

QString shownRows(const Editor &e)
{
    QStringList rows;
    for (int r = 1; r <= 6; ++r)
        if (!e.book().current().filteredOut(r))
            rows << QString::number(r + 1);
    return rows.join(u',');
}

} // namespace

class TestPersonSimData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void customFilterWithTwoConditions();
    void topTenFilter();
    void sortWithOptions();
    void advancedFilterUniqueRecords();
    void dataFormNewRecordAndCriteria();
};

void TestPersonSimData::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
}

void TestPersonSimData::customFilterWithTwoConditions()
{
    // 部门 包含 销售 或 等于 财务部: the second operator and 或 clicked, the values typed.
    Editor e = staff();
    const QString step = answer("filterDialog", [&] { return dialogs::customFilter(nullptr, e.book().current(), 1); },
                                [](QDialog *d) {
                                    xinput::key(XK_Tab);      // to the first operator (等于)
                                    keys(XK_Down, 10);        // … 包含
                                    QTRY_COMPARE(child<QComboBox>(d, "operator")->currentText(), QStringLiteral("包含"));
                                    xinput::key(XK_Tab);
                                    xinput::type(QStringLiteral("销售"));
                                    auto *either = child<QRadioButton>(d, "or");
                                    xinput::click(either, Qt::LeftButton, QPoint(8, either->height() / 2));
                                    QTRY_VERIFY(either->isChecked());
                                    auto *second = child<QComboBox>(d, "operator2");
                                    xinput::click(second);
                                    QTRY_VERIFY(second->view()->isVisible());
                                    xinput::key(XK_Down); // from the blank to 等于
                                    xinput::key(XK_Return);
                                    QTRY_COMPARE(second->currentText(), QStringLiteral("等于"));
                                    xinput::click(child<QComboBox>(d, "value2"));
                                    xinput::type(QStringLiteral("财务部"));
                                    QTRY_COMPARE(child<QComboBox>(d, "value2")->currentText(), QStringLiteral("财务部"));
                                });
    QCOMPARE(step, QStringLiteral("filter B =*销售* or 财务部"));
    QVERIFY(e.run(step));
    QCOMPARE(shownRows(e), QStringLiteral("2,4,7"));
}

void TestPersonSimData::topTenFilter()
{
    // 最大 2 项 of 成绩: both 92s.
    Editor e = staff();
    const QString step = answer("topTenDialog", [] { return dialogs::topTenFilter(nullptr, 2); }, [](QDialog *d) {
        auto *count = child<QSpinBox>(d, "topCount");
        xinput::click(count, Qt::LeftButton, QPoint(10, count->height() / 2));
        xinput::key(XK_a, Qt::ControlModifier);
        xinput::type(QStringLiteral("2"));
        QTRY_COMPARE(count->value(), 2);
    });
    QCOMPARE(step, QStringLiteral("filter C top 2 items"));
    QVERIFY(e.run(step));
    QCOMPARE(shownRows(e), QStringLiteral("3,5"));
}

void TestPersonSimData::sortWithOptions()
{
    // 星期 sorted in its own order: 选项 → 自定义排序次序 日, 一, 二 … chosen from the list.
    Editor e;
    const char *const days[] = {"星期", "三", "日", "六", "一"};
    for (int r = 0; r < 5; ++r)
        e.run(QStringLiteral("enter A%1 %2").arg(r + 1).arg(QString::fromUtf8(days[r])));
    const QString step = answer("sortDialog", [&] { return dialogs::sort(nullptr, e.book().current(), QStringLiteral("A1:A5"), e.book().options().lists()); },
                                [](QDialog *d) {
                                    bool chosen = false;
                                    whenDialog("sortOptionsDialog", [&](QDialog *o) {
                                        auto *order = child<QComboBox>(o, "customOrder");
                                        xinput::click(order);
                                        QTRY_VERIFY(order->view()->isVisible());
                                        keys(XK_Down, 5); // 普通, four lists in English, then 日, 一, 二 …
                                        xinput::key(XK_Return);
                                        QTRY_VERIFY(order->currentText().startsWith(QStringLiteral("日, 一")));
                                        xinput::shot(QStringLiteral("data-sortOptionsDialog"));
                                        xinput::click(o->findChild<QWidget *>(QStringLiteral("ok")));
                                        chosen = true;
                                    });
                                    xinput::click(child<QPushButton>(d, "sortOptions"));
                                    QTRY_VERIFY(chosen);
                                    QTRY_VERIFY(d->isActiveWindow());
                                });
    QVERIFY2(step.contains(QStringLiteral("order=日,一,二,三,四,五,六")), qPrintable(step));
    QVERIFY(e.run(step));
    QStringList sorted;
    for (int r = 1; r < 5; ++r)
        sorted << e.book().current().cells.value(CellRef{r, 0}).display();
    QCOMPARE(sorted.join(u','), QStringLiteral("日,一,三,六"));
}

void TestPersonSimData::advancedFilterUniqueRecords()
{
    // No criteria, 选择不重复的记录 ticked with Alt+R: each 部门 once.
    Editor e;
    const char *const depts[] = {"部门", "销售部", "技术部", "销售部", "技术部", "财务部"};
    for (int r = 0; r < 6; ++r)
        e.run(QStringLiteral("enter A%1 %2").arg(r + 1).arg(QString::fromUtf8(depts[r])));
    const QString step = answer("advancedFilterDialog", [] { return dialogs::advancedFilter(nullptr, QStringLiteral("A1:A6")); },
                                [](QDialog *d) {
                                    xinput::key(XK_r, Qt::AltModifier);
                                    QTRY_VERIFY(child<QCheckBox>(d, "unique")->isChecked());
                                });
    QCOMPARE(step, QStringLiteral("advancedfilter A1:A6 - unique=1"));
    QVERIFY(e.run(step));
    QStringList hidden;
    for (int r = 1; r <= 5; ++r)
        if (e.book().current().filteredOut(r))
            hidden << QString::number(r + 1);
    QCOMPARE(hidden.join(u','), QStringLiteral("4,5"));
}

void TestPersonSimData::dataFormNewRecordAndCriteria()
{
    // 新建: a record typed into the fields lands below the list; 条件 成绩 >=90
    // then 上一条/下一条 go between 李四 and 张小明; 删除 with its confirmation removes one.
    Editor e = staff();
    bool done = false;
    whenDialog("dataFormDialog", [&](QDialog *d) {
        auto work = [&] {
            auto *number = child<QLabel>(d, "recordNumber");
            QCOMPARE(number->text(), QStringLiteral("1 / 6"));
            QCOMPARE(child<QLineEdit>(d, "field0")->text(), QStringLiteral("张三"));
            xinput::click(child<QPushButton>(d, "formNew"));
            QTRY_COMPARE(number->text(), QStringLiteral("新建记录"));
            xinput::type(QStringLiteral("钱八"));
            xinput::key(XK_Tab);
            xinput::type(QStringLiteral("市场部"));
            xinput::key(XK_Tab);
            xinput::type(QStringLiteral("95"));
            xinput::click(child<QPushButton>(d, "formCriteria"));
            QTRY_COMPARE(number->text(), QStringLiteral("条件"));
            QCOMPARE(e.book().current().cells.input(CellRef{7, 0}), QStringLiteral("钱八"));
            xinput::click(child<QLineEdit>(d, "field2"));
            xinput::type(QStringLiteral(">=90"));
            // From the record just added, back through those that meet it.
            xinput::click(child<QPushButton>(d, "formPrevious"));
            QTRY_COMPARE(child<QLineEdit>(d, "field0")->text(), QStringLiteral("张小明"));
            QCOMPARE(number->text(), QStringLiteral("4 / 7"));
            xinput::click(child<QPushButton>(d, "formPrevious"));
            QTRY_COMPARE(child<QLineEdit>(d, "field0")->text(), QStringLiteral("李四"));
            QCOMPARE(number->text(), QStringLiteral("2 / 7"));
            xinput::click(child<QPushButton>(d, "formNext"));
            QTRY_COMPARE(child<QLineEdit>(d, "field0")->text(), QStringLiteral("张小明"));
            xinput::shot(QStringLiteral("data-dataFormDialog"));
            bool confirmed = false;
            whenDialog("confirmDelete", [&](QDialog *box) {
                QCOMPARE(child<QLabel>(box, "message")->text(), QStringLiteral("显示的记录将被删除。"));
                xinput::click(box->findChild<QWidget *>(QStringLiteral("ok")));
                confirmed = true;
            });
            xinput::click(child<QPushButton>(d, "formDelete"));
            QTRY_VERIFY(confirmed);
            QTRY_COMPARE(number->text(), QStringLiteral("4 / 6"));
            QTRY_VERIFY(d->isActiveWindow());
            xinput::click(child<QPushButton>(d, "formClose"));
            done = true;
        };
        work();
        if (!done)
            d->reject();
    });
    dialogs::dataForm(nullptr, [&]() -> const Worksheet & { return e.book().current(); }, QStringLiteral("A1:C7"),
                      [&](const QString &step) { return e.run(step); });
    QVERIFY(done);
    QStringList names;
    for (int r = 1; r <= 7; ++r)
        names << e.book().current().cells.value(CellRef{r, 0}).display();
    QCOMPARE(names.join(u','), QStringLiteral("张三,李四,王五,赵六,孙七,钱八,"));
    QCOMPARE(e.book().current().cells.input(CellRef{6, 2}), QStringLiteral("95"));
}

QTEST_MAIN(TestPersonSimData)
#include "test_person_sim_data.moc"
