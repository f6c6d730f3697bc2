// What the 工具 menu's commands do: 保护 (sheet, edit ranges, workbook) and
// 选项, each a dialog whose answer goes to the workbook as steps.
#include "QuestionWindow.h"

#include "Commands.h"
#include "SheetTabs.h"
#include "SheetView.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/ProtectDialogs.h"

#include <QAction>

using velmora::formula::CellRef;
using velmora::formula::quoteWord;

void QuestionWindow::bindToolCommands()
{
    Commands &c = *m_commands;
    // One entry each that reads 撤销…保护 while the protection is on.
    c.bind(QStringLiteral("actionProtectSheet"), [this] {
        const auto &protection = m_editor.book().current().protection;
        if (!protection.on) {
            const QString step = dialogs::protectSheet(this);
            if (!step.isEmpty())
                runStep(step);
            return;
        }
        if (protection.password.isEmpty()) {
            runStep(QStringLiteral("unprotect"));
            return;
        }
        const QString password = dialogs::askPassword(this, QStringLiteral("撤销工作表保护"), QStringLiteral("密码(&P):"), "unprotectSheetDialog");
        if (!password.isNull())
            runStep(QStringLiteral("unprotect ") + quoteWord(password));
    });
    c.bind(QStringLiteral("actionAllowEditRanges"), [this] {
        if (m_editor.book().current().protection.on)
            return status(QStringLiteral("工作表受保护时不能更改允许用户编辑区域"));
        bool protect = false;
        for (const QString &step : dialogs::allowEditRanges(this, m_editor.book().current(), selectedRange(), &protect)) {
            if (!runStep(step))
                return;
        }
        if (protect)
            m_commands->action(QStringLiteral("actionProtectSheet"))->trigger();
    });
    c.bind(QStringLiteral("actionProtectWorkbook"), [this] {
        const auto &protection = m_editor.book().bookProtection();
        if (!protection.on()) {
            const QString step = dialogs::protectWorkbook(this);
            if (!step.isEmpty())
                runStep(step);
            return;
        }
        if (protection.password.isEmpty()) {
            runStep(QStringLiteral("unprotectbook"));
            return;
        }
        const QString password = dialogs::askPassword(this, QStringLiteral("撤销工作簿保护"), QStringLiteral("密码(&P):"), "unprotectWorkbookDialog");
        if (!password.isNull())
            runStep(QStringLiteral("unprotectbook ") + quoteWord(password));
    });
    c.bind(QStringLiteral("actionOptions"), [this] {
        for (const QString &step : dialogs::options(this, m_editor.book())) {
            if (!runStep(step))
                return;
        }
    });
    connect(m_view, &SheetView::protectedCellEdited, this, &QuestionWindow::protectedCellEdited);
    bindAuditCommands();
    bindEvaluateCommands();
}

void QuestionWindow::showToolState()
{
    const auto &book = m_editor.book();
    if (QAction *sheet = m_commands->action(QStringLiteral("actionProtectSheet")))
        sheet->setText(book.current().protection.on ? QStringLiteral("撤销工作表保护(&P)...") : QStringLiteral("保护工作表(&P)..."));
    if (QAction *ranges = m_commands->action(QStringLiteral("actionAllowEditRanges")))
        ranges->setEnabled(!book.current().protection.on);
    if (QAction *workbook = m_commands->action(QStringLiteral("actionProtectWorkbook")))
        workbook->setText(book.bookProtection().on() ? QStringLiteral("撤销工作簿保护(&W)...") : QStringLiteral("保护工作簿(&W)..."));
    // 选项→视图's window parts; the sheet view draws the rest.
    const auto &options = book.options();
    m_view->setHorizontalScrollBarPolicy(options.on(QStringLiteral("hscroll")) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(options.on(QStringLiteral("vscroll")) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (!m_preview) // 打印预览 has the tabs put away until it closes
        m_tabs->setVisible(options.on(QStringLiteral("tabs")));
    showAuditState();
    m_view->viewport()->update();
}

void QuestionWindow::protectedCellEdited(int row, int column)
{
    const QString range = velmora::formula::closedEditRange(m_editor.book().current(), CellRef{row, column});
    if (range.isEmpty())
        return refuseEntry(velmora::formula::lockedCellMessage());
    const QString password = dialogs::askPassword(this, QStringLiteral("取消锁定区域"),
                                                  QStringLiteral("您正在试图更改的单元格受密码保护。\n\n请输入密码以更改此单元格(&E):"),
                                                  "unlockRangeDialog");
    if (!password.isNull())
        runStep(QStringLiteral("unlockrange %1 %2").arg(quoteWord(range), quoteWord(password)));
}
