// 页面设置, 打印 and 打印预览: the dialogs' answers sent as steps, and the
// preview shown in place of the window's menus, bars and sheet.
#include "QuestionWindow.h"

#include "Commands.h"
#include "PrintPreview.h"
#include "SheetTabs.h"
#include "dialogs/DialogKit.h"
#include "dialogs/PageDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// 不再显示此对话框, for as long as the program runs.
bool g_skipBreakWelcome = false;

void breakPreviewWelcome(QWidget *parent)
{
    if (g_skipBreakWelcome)
        return;
    QDialog *d = dialogs::makeDialog(parent, QStringLiteral("欢迎使用分页预览"), "breakPreviewWelcome");
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(new QLabel(QStringLiteral("您可以通过用鼠标单击并拖动分页符的方式调整分页符的位置。"), d));
    auto *skip = new QCheckBox(QStringLiteral("不再显示此对话框(&D)"), d);
    skip->setObjectName(QStringLiteral("dontShow"));
    auto *buttons = new QDialogButtonBox(d);
    auto *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, d, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addWidget(skip);
    row->addStretch();
    row->addWidget(buttons);
    layout->addLayout(row);
    d->exec();
    g_skipBreakWelcome = skip->isChecked();
    delete d;
}

} // namespace

void QuestionWindow::bindPageCommands()
{
    Commands &c = *m_commands;
    auto here = [this] { return velmora::formula::cellName(velmora::formula::CellRef{m_view->currentIndex().row(), m_view->currentIndex().column()}); };
    // 分页符 becomes 删除分页符 next to a manual break, as the menu shows it.
    c.bind(QStringLiteral("actionPageBreak"), [this, here] {
        runStep((besideBreak() ? QStringLiteral("removebreak %1") : QStringLiteral("pagebreak %1")).arg(here()));
    });
    c.bind(QStringLiteral("actionResetPageBreaks"), [this] { runStep(QStringLiteral("resetbreaks")); });
    c.bind(QStringLiteral("actionHeaderFooter"), [this] { openPageSetup(2); });
    auto setView = [this](bool breaks) {
        m_commands->action(QStringLiteral("actionNormalView"))->setChecked(!breaks);
        m_commands->action(QStringLiteral("actionBreakPreview"))->setChecked(breaks);
        if (breaks == m_view->breakPreview())
            return;
        m_view->setBreakPreview(breaks);
        m_commands->action(QStringLiteral("actionResetPageBreaks"))->setVisible(breaks);
        if (breaks)
            breakPreviewWelcome(this);
    };
    c.bind(QStringLiteral("actionNormalView"), [setView] { setView(false); });
    c.bind(QStringLiteral("actionBreakPreview"), [setView] { setView(true); });
    m_commands->action(QStringLiteral("actionNormalView"))->setChecked(true);
    m_commands->action(QStringLiteral("actionResetPageBreaks"))->setVisible(false);
    connect(m_view, &SheetView::pageStepWanted, this, [this](const QString &step) { runStep(step); });
}

bool QuestionWindow::besideBreak() const
{
    const auto &page = m_editor.book().current().page;
    const auto at = m_view->currentIndex();
    return page.breaks.count(at.row()) || page.columnBreaks.count(at.column());
}

void QuestionWindow::wirePageMenus()
{
    // 插入 offers 删除分页符 in place of 分页符 next to a manual break.
    if (auto *insert = m_frame->findChild<QMenu *>(QStringLiteral("menuInsert"))) {
        connect(insert, &QMenu::aboutToShow, this, [this] {
            m_commands->action(QStringLiteral("actionPageBreak"))
                ->setText(besideBreak() ? QStringLiteral("删除分页符(&B)") : QStringLiteral("分页符(&B)"));
        });
    }
}

void QuestionWindow::openPageSetup(int tab)
{
    const auto answer = dialogs::pageSetupDialog(this, m_editor.book().current(), bookName(), tab, m_preview != nullptr,
                                                m_preview ? dialogs::PickSheet{} : dialogs::PickSheet{m_view, [this] { return sheetName(); }});
    if (!answer.step.isEmpty() && runStep(answer.step) && m_preview)
        m_preview->refresh();
    switch (answer.then) {
    case dialogs::PageSetupThen::Print: openPrint(); break;
    case dialogs::PageSetupThen::Preview: openPreview(); break;
    case dialogs::PageSetupThen::Options:
        status(QStringLiteral("打印机属性: 考场打印机 (A4, 600 点/英寸)"));
        break;
    case dialogs::PageSetupThen::Nothing: break;
    }
}

void QuestionWindow::openPrint()
{
    const auto layout = velmora::formula::layoutPages(m_editor.book().current());
    const auto answer = dialogs::printDialog(this, int(layout.pages.size()), velmora::formula::rangeName(m_editor.book().current().selection));
    if (answer.preview) {
        openPreview();
        return;
    }
    if (answer.step.isEmpty())
        return;
    if (runStep(answer.step)) {
        if (m_preview)
            closePreview();
        status(QStringLiteral("正在打印: 考场打印机"));
    }
}

void QuestionWindow::openPreview()
{
    if (m_preview)
        return;
    m_preview = new PrintPreview(m_editor.book(), bookName(), m_frame);
    auto *layout = static_cast<QVBoxLayout *>(m_frame->layout());
    // Everything between the task and the status bar gives way to the preview.
    const QList<QWidget *> parts{m_frame->findChild<QMenuBar *>(QStringLiteral("menuBar")), m_standard, m_formatting,
                                 m_formulaRow, m_view, m_tabs};
    m_hiddenForPreview.clear();
    for (QWidget *w : parts) {
        if (w && w->isVisible()) {
            m_hiddenForPreview << w;
            w->hide();
        }
    }
    layout->insertWidget(layout->indexOf(m_view), m_preview, 1);
    connect(m_preview, &PrintPreview::statusChanged, this, [this](const QString &text) { status(text); });
    connect(m_preview, &PrintPreview::stepWanted, this, [this](const QString &step) {
        if (runStep(step) && m_preview)
            m_preview->refresh();
    });
    connect(m_preview, &PrintPreview::printWanted, this, [this] { openPrint(); });
    connect(m_preview, &PrintPreview::setupWanted, this, [this] { openPageSetup(0); });
    connect(m_preview, &PrintPreview::closeWanted, this, [this] { closePreview(); });
    connect(m_preview, &PrintPreview::breakPreviewWanted, this, [this] {
        closePreview();
        m_commands->action(QStringLiteral("actionBreakPreview"))->trigger();
    });
    m_preview->show();
    m_preview->setFocus();
    status(m_preview->statusText());
}

void QuestionWindow::closePreview()
{
    if (!m_preview)
        return;
    m_preview->hide();
    m_preview->deleteLater();
    m_preview = nullptr;
    for (QWidget *w : std::as_const(m_hiddenForPreview))
        w->show();
    m_hiddenForPreview.clear();
    // The automatic breaks show on the sheet once the pages were laid out.
    m_view->setPageBreaksShown(true);
    m_view->setFocus();
    status(QStringLiteral("就绪"));
}
