// The simulation window's table of commands and the menus made of it, and
// the step 单元格格式 sends: what a candidate's keyboard and dialog reach,
// checked without a window.
#include "CommandTable.h"
#include "Task.h"
#include "dialogs/FormatChoice.h"

#include <QKeySequence>
#include <QSet>
#include <QTest>

using namespace velmora::formula;
using commands::Entry;
using commands::Menu;

namespace {

struct NamedMenu {
    const char *name;
    Menu menu;
};

std::vector<NamedMenu> everyMenu()
{
    std::vector<NamedMenu> menus{{"menu bar", commands::menuBar()},
                                 {"cell", commands::cellMenu(false)},
                                 {"cell with a comment", commands::cellMenu(true)},
                                 {"cell with a shown comment", commands::cellMenu(true, true, false)},
                                 {"cell with a link", commands::cellMenu(false, false, true)},
                                 {"row header", commands::rowHeaderMenu()},
                                 {"column header", commands::columnHeaderMenu()},
                                 {"corner", commands::cornerMenu()},
                                 {"sheet tab", commands::sheetTabMenu()},
                                 {"toolbars", commands::toolbarMenu()},
                                 {"chart", commands::chartMenu()},
                                 {"自动求和", commands::autoSumMenu()}};
    for (const auto &bar : {commands::standardToolbar(), commands::formattingToolbar()}) {
        Menu items;
        for (const QString &id : bar)
            items.push_back(Entry{id});
        menus.push_back({"toolbar", items});
    }
    return menus;
}

bool isLater(const Entry &e)
{
    const commands::Command *c = commands::find(e.id);
    return c && c->later;
}

// Every level of `menu`, each as its entries.
void levels(const Menu &menu, const QString &path, std::vector<std::pair<QString, const Menu *>> *out)
{
    out->emplace_back(path, &menu);
    for (const Entry &e : menu) {
        if (e.id.isEmpty())
            levels(e.items, path + QStringLiteral(" → ") + e.text, out);
    }
}

} // namespace

class TestSimCommands : public QObject {
    Q_OBJECT

private slots:
    void everyEntryIsACommand();
    void lettersPickOneEntry();
    void shortcutsAreUnique();
    void formatStepSetsWhatWasTouched_data();
    void formatStepSetsWhatWasTouched();
    void fillOnlyKeepsEachCellsBold();
    void borderChoicesDrawTheirEdges_data();
    void borderChoicesDrawTheirEdges();
    void typedFontSizes_data();
    void typedFontSizes();
    void typedZooms_data();
    void typedZooms();
    void undoListNamesTheSteps_data();
    void undoListNamesTheSteps();
};

// An entry naming no command would be missing from the window (or end it).
void TestSimCommands::everyEntryIsACommand()
{
    for (const NamedMenu &m : everyMenu()) {
        std::vector<std::pair<QString, const Menu *>> all;
        levels(m.menu, QString::fromUtf8(m.name), &all);
        for (const auto &[path, menu] : all) {
            for (const Entry &e : *menu) {
                if (e.id == QLatin1String("-"))
                    continue;
                if (e.id.isEmpty())
                    QVERIFY2(!e.text.isEmpty() && !e.items.empty(), qPrintable(path + QStringLiteral(": an empty submenu")));
                else
                    QVERIFY2(commands::find(e.id), qPrintable(path + QStringLiteral(": no command ") + e.id));
            }
        }
    }
}

// Two entries of one menu with the same underlined letter make the letter
// only move between them: a candidate's Alt+E, D, R would stop half-way.
// Entries shown disabled do not take letters.
void TestSimCommands::lettersPickOneEntry()
{
    for (const NamedMenu &m : everyMenu()) {
        if (QByteArray(m.name) == "toolbar")
            continue;
        std::vector<std::pair<QString, const Menu *>> all;
        levels(m.menu, QString::fromUtf8(m.name), &all);
        for (const auto &[path, menu] : all) {
            QMap<QChar, QString> taken;
            for (const Entry &e : *menu) {
                if (e.id == QLatin1String("-") || isLater(e))
                    continue;
                const QString text = commands::entryText(e);
                const QChar letter = commands::accelerator(text);
                // The toolbars by name, as Excel lists them.
                if (letter.isNull() && e.id.startsWith(QLatin1String("toolbar")))
                    continue;
                QVERIFY2(!letter.isNull(), qPrintable(path + QStringLiteral(": no letter for ") + text));
                QVERIFY2(!taken.contains(letter),
                         qPrintable(QStringLiteral("%1: %2 and %3 share %4").arg(path, taken.value(letter), text, letter)));
                taken.insert(letter, text);
            }
        }
    }
}

// A key sequence two actions claim does nothing at all in the window.
void TestSimCommands::shortcutsAreUnique()
{
    QMap<QString, QString> seen;
    for (const commands::Command &c : commands::table()) {
        if (!*c.shortcut)
            continue;
        const QString keys = QKeySequence(QString::fromLatin1(c.shortcut)).toString(QKeySequence::PortableText);
        QVERIFY2(!keys.isEmpty(), c.shortcut);
        QVERIFY2(!seen.contains(keys), qPrintable(QStringLiteral("%1 for %2 and %3").arg(keys, seen.value(keys), QLatin1String(c.id))));
        seen.insert(keys, QLatin1String(c.id));
    }
}

void TestSimCommands::formatStepSetsWhatWasTouched_data()
{
    QTest::addColumn<int>("touched");
    QTest::addColumn<QString>("step");
    QTest::newRow("nothing: no step") << 0 << "";
    QTest::newRow("fill only") << 1 << "format A1:D1 fill=#ffff00";
    QTest::newRow("fill taken away") << 2 << "format A1:D1 fill=";
    QTest::newRow("字形 常规: both off") << 3 << "format A1:D1 bold=0 italic=0";
    QTest::newRow("number and border") << 4 << "format A1:D1 numfmt=0.00 border=outline";
}

void TestSimCommands::formatStepSetsWhatWasTouched()
{
    QFETCH(int, touched);
    QFETCH(QString, step);
    dialogs::FormatChoice choice;
    switch (touched) {
    case 1: choice.fill = QStringLiteral("#ffff00"); break;
    case 2: choice.fill = QString(); break;
    case 3: choice.bold = false; choice.italic = false; break;
    case 4: choice.numberFormat = QStringLiteral("0.00"); choice.border = QStringLiteral("outline"); break;
    default: break;
    }
    QCOMPARE(dialogs::formatStep(QStringLiteral("A1:D1"), choice), step);
}

// 单元格格式 over A1:D1 with only the fill chosen: B1 keeps its bold and
// C1 its red, and the question that asks for the fill is answered.
void TestSimCommands::fillOnlyKeepsEachCellsBold()
{
    QString error;
    const auto task = parseTask(QStringLiteral("[task]\ntext=A1:D1 填充黄色\nkind=format.fill\nanswer=@solution\n"
                                               "[cells]\nA1=姓名\nB1=部门\nC1=工资\nD1=奖金\n"
                                               "[start]\nstep=format B1 bold=1\nstep=format C1 color=#ff0000\n"
                                               "[expect]\nformat 1!A1=fill=#ffff00\nformat 1!B1=bold=1;fill=#ffff00\n"
                                               "format 1!C1=color=#ff0000;fill=#ffff00\nformat 1!D1=fill=#ffff00\n"
                                               "[solution]\nstep=format A1:D1 fill=#ffff00\n"),
                                &error);
    QVERIFY2(task, qPrintable(error));
    auto start = startingBook(*task, &error);
    QVERIFY2(start, qPrintable(error));
    const auto startFacts = start->facts();

    dialogs::FormatChoice choice;
    choice.fill = QStringLiteral("#ffff00");
    Editor editor;
    editor.reset(*start);
    QVERIFY2(editor.run(dialogs::formatStep(QStringLiteral("A1:D1"), choice), &error), qPrintable(error));
    QString why;
    QVERIFY2(isAnswered(*task, editor.book(), startFacts, &why), qPrintable(why));

    // What the dialog sent before: every attribute, as A1 has them, for every cell.
    Editor everything;
    everything.reset(*start);
    QVERIFY(everything.run(QStringLiteral("format A1:D1 numfmt= align= bold=0 italic=0 underline=0 size=12 color= border= fill=#ffff00"), &error));
    QVERIFY(!isAnswered(*task, everything.book(), startFacts));
}

// Each of 边框's twelve choices on B2:C3, over a sheet where D4 has every
// edge and B2 a diagonal: the edges of the four cells after it, one undo step.
void TestSimCommands::borderChoicesDrawTheirEdges_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("formats"); // B2, C2, B3, C3
    const QString diagonal = QStringLiteral("border-diagonal-down=thin");
    QTest::newRow("无框线") << "none" << QStringList{"", "", "", ""};
    QTest::newRow("下框线") << "bottom" << QStringList{diagonal, "", "border-bottom=thin", "border-bottom=thin"};
    QTest::newRow("左框线") << "left" << QStringList{"border-diagonal-down=thin;border-left=thin", "", "border-left=thin", ""};
    QTest::newRow("右框线") << "right" << QStringList{diagonal, "border-right=thin", "", "border-right=thin"};
    QTest::newRow("所有框线") << "all" << QStringList{"border=all;border-diagonal-down=thin", "border=all", "border=all", "border=all"};
    QTest::newRow("外侧框线") << "outline"
                          << QStringList{"border-diagonal-down=thin;border-left=thin;border-top=thin", "border-right=thin;border-top=thin",
                                         "border-bottom=thin;border-left=thin", "border-bottom=thin;border-right=thin"};
    QTest::newRow("粗匣框线") << "thick-outline"
                          << QStringList{"border-diagonal-down=thin;border-left=medium;border-top=medium",
                                         "border-right=medium;border-top=medium", "border-bottom=medium;border-left=medium",
                                         "border-bottom=medium;border-right=medium"};
    QTest::newRow("双底框线") << "double-bottom" << QStringList{diagonal, "", "border-bottom=double", "border-bottom=double"};
    QTest::newRow("粗底框线") << "thick-bottom" << QStringList{diagonal, "", "border-bottom=medium", "border-bottom=medium"};
    QTest::newRow("上框线和下框线") << "top-bottom"
                                << QStringList{"border-diagonal-down=thin;border-top=thin", "border-top=thin", "border-bottom=thin",
                                               "border-bottom=thin"};
    QTest::newRow("上框线和粗下框线") << "top-thick-bottom"
                                  << QStringList{"border-diagonal-down=thin;border-top=thin", "border-top=thin",
                                                 "border-bottom=medium", "border-bottom=medium"};
    QTest::newRow("上框线和双下框线") << "top-double-bottom"
                                  << QStringList{"border-diagonal-down=thin;border-top=thin", "border-top=thin",
                                                 "border-bottom=double", "border-bottom=double"};
}

void TestSimCommands::borderChoicesDrawTheirEdges()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, formats);
    bool listed = false;
    for (const auto &choice : commands::borderChoices())
        listed = listed || kind == QLatin1String(choice.kind);
    QVERIFY2(listed, "not a choice of the drop-down");

    Editor editor;
    QString error;
    for (const char *step : {"format D4 border=all", "format B2 border-diagonal-down=thin"})
        QVERIFY2(editor.run(QString::fromLatin1(step), &error), qPrintable(error));
    QVERIFY2(editor.run(QStringLiteral("borders B2:C3 ") + kind, &error), qPrintable(error));
    const auto &ws = editor.book().current();
    const char *cells[] = {"B2", "C2", "B3", "C3"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(ws.format(*velmora::formula::parseCellRef(QString::fromLatin1(cells[i]))).toText(), formats[i]);
    // Nothing outside the range, and one undo takes the whole choice back.
    QCOMPARE(ws.format(*velmora::formula::parseCellRef(u"D4")).toText(), QStringLiteral("border=all"));
    QVERIFY(ws.format(*velmora::formula::parseCellRef(u"D3")).isDefault());
    QVERIFY(editor.undo());
    QVERIFY(editor.book().current().format(*velmora::formula::parseCellRef(u"B3")).isDefault());
}

void TestSimCommands::typedFontSizes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("points"); // empty: refused
    QTest::addColumn<QString>("message");
    QTest::newRow("a listed size") << "12" << "12" << "";
    QTest::newRow("not listed") << "13" << "13" << "";
    QTest::newRow("half points") << "10.5" << "10.5" << "";
    QTest::newRow("spaces around") << " 14 " << "14" << "";
    QTest::newRow("smallest") << "1" << "1" << "";
    QTest::newRow("largest") << "409" << "409" << "";
    QTest::newRow("not half points") << "10.3" << "" << "数字必须介于 1 和 409 之间。";
    QTest::newRow("too small") << "0.5" << "" << "数字必须介于 1 和 409 之间。";
    QTest::newRow("too large") << "410" << "" << "数字必须介于 1 和 409 之间。";
    QTest::newRow("words") << "大" << "" << "您键入的数值不正确。";
    QTest::newRow("empty") << "" << "" << "您键入的数值不正确。";
}

void TestSimCommands::typedFontSizes()
{
    QFETCH(QString, typed);
    QFETCH(QString, points);
    QFETCH(QString, message);
    QString said;
    QCOMPARE(commands::fontSize(typed, &said), points);
    QCOMPARE(said, message);
}

void TestSimCommands::typedZooms_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("percent"); // 0: refused
    QTest::newRow("from the list") << "75%" << 75;
    QTest::newRow("without %") << "120" << 120;
    QTest::newRow("space before %") << "80 %" << 80;
    QTest::newRow("rounded") << "66.6" << 67;
    QTest::newRow("smallest") << "10" << 10;
    QTest::newRow("largest") << "400%" << 400;
    QTest::newRow("too small") << "9" << 0;
    QTest::newRow("too large") << "401" << 0;
    QTest::newRow("words") << "大" << 0;
}

void TestSimCommands::typedZooms()
{
    QFETCH(QString, typed);
    QFETCH(int, percent);
    QString said;
    QCOMPARE(commands::zoomPercent(typed, &said), percent);
    QCOMPARE(said.isEmpty(), percent != 0);
}

void TestSimCommands::undoListNamesTheSteps_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("title");
    QTest::newRow("typing") << "enter A1 5" << "键入";
    QTest::newRow("a face with spaces") << "format A1 \"font=Times New Roman\"" << "字体";
    QTest::newRow("size") << "format A1:B2 size=14" << "字号";
    QTest::newRow("indent aligns left") << "format A1 indent=2 align=left" << "缩进";
    QTest::newRow("fill") << "format A1 fill=#ffff00" << "填充颜色";
    QTest::newRow("several keys: the dialog") << "format A1 bold=1 italic=1" << "设置单元格格式";
    QTest::newRow("borders") << "borders A1:B2 outline" << "边框";
    QTest::newRow("an unknown step") << "frobnicate A1" << "操作";
}

void TestSimCommands::undoListNamesTheSteps()
{
    QFETCH(QString, step);
    QFETCH(QString, title);
    QCOMPARE(commands::stepTitle(step), title);
}

QTEST_GUILESS_MAIN(TestSimCommands)
#include "test_sim_commands.moc"
