// The simulation window's table of commands and the menus made of it: what
// a candidate's keyboard reaches, checked without a window.
#include "CommandTable.h"

#include <QKeySequence>
#include <QSet>
#include <QTest>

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
                                 {"row header", commands::rowHeaderMenu()},
                                 {"column header", commands::columnHeaderMenu()},
                                 {"corner", commands::cornerMenu()},
                                 {"sheet tab", commands::sheetTabMenu()},
                                 {"toolbars", commands::toolbarMenu()},
                                 {"chart", commands::chartMenu()}};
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
                if (letter.isNull() && (e.id == QLatin1String("toolbarStandard") || e.id == QLatin1String("toolbarFormatting")))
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

QTEST_GUILESS_MAIN(TestSimCommands)
#include "test_sim_commands.moc"
