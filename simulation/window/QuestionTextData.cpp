// 数据→分列 and 数据→导入外部数据→导入数据: the wizard over the cells or the
// question's text file, then one step.
#include "QuestionWindow.h"

#include "SheetView.h"
#include "dialogs/DialogKit.h"
#include "dialogs/FileDialogs.h"
#include "dialogs/TextWizard.h"

#include "FileStore.h"
#include "TextColumns.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using velmora::formula::CellRef;
using velmora::formula::FileStore;
using velmora::formula::parseRange;
using velmora::formula::quoteWord;
using velmora::formula::Range;
using velmora::formula::rangeName;
using velmora::formula::StoredFile;

namespace {

// "B2" -> "$B$2", as the wizards show a place.
QString absolute(CellRef at)
{
    const QString name = velmora::formula::cellName(at);
    qsizetype digit = 0;
    while (digit < name.size() && !name.at(digit).isDigit())
        ++digit;
    return QStringLiteral("$%1$%2").arg(name.left(digit), name.mid(digit));
}

QMessageBox::StandardButton ask(QWidget *parent, const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
                                QMessageBox::Icon icon = QMessageBox::Warning)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setObjectName(QStringLiteral("textDataBox"));
    if (QAbstractButton *b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("确定"));
    if (QAbstractButton *b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("取消"));
    return QMessageBox::StandardButton(box.exec());
}

// 导入数据: 数据的放置位置, "$A$1"-like or "new"; empty when cancelled.
QString placement(QWidget *parent, const QString &at)
{
    QDialog *d = dialogs::makeDialog(parent, QStringLiteral("导入数据"), "importPlacement");
    auto *layout = new QVBoxLayout(d);
    auto *group = new QGroupBox(QStringLiteral("数据的放置位置"), d);
    auto *grid = new QGridLayout(group);
    auto *existing = new QRadioButton(QStringLiteral("现有工作表(&E):"), group);
    existing->setObjectName(QStringLiteral("existingSheet"));
    existing->setChecked(true);
    auto *where = new QLineEdit(QLatin1Char('=') + at, group);
    where->setObjectName(QStringLiteral("placeAt"));
    auto *fresh = new QRadioButton(QStringLiteral("新建工作表(&N)"), group);
    fresh->setObjectName(QStringLiteral("newSheet"));
    grid->addWidget(existing, 0, 0);
    grid->addWidget(where, 1, 0);
    grid->addWidget(fresh, 2, 0);
    layout->addWidget(group);
    layout->addWidget(dialogs::okCancel(d));
    QObject::connect(fresh, &QRadioButton::toggled, where, [where](bool on) { where->setEnabled(!on); });
    QString chosen;
    while (d->exec() == QDialog::Accepted) {
        if (fresh->isChecked()) {
            chosen = QStringLiteral("new");
            break;
        }
        const QString typed = where->text().trimmed().remove(u'=');
        if (const auto r = parseRange(typed)) {
            chosen = absolute(r->first);
            break;
        }
        ask(d, QStringLiteral("导入数据"), QStringLiteral("引用无效。"), QMessageBox::Ok);
    }
    delete d;
    return chosen;
}

} // namespace

void QuestionWindow::splitTextColumns()
{
    const auto r = parseRange(selectedRange());
    if (!r)
        return;
    if (r->columns() != 1) {
        ask(this, windowTitle(), QStringLiteral("一次只能转换一列数据。选定区域可以有多行，但只能有一列。\n请重新选定单列中的某个单元格区域。"),
            QMessageBox::Ok);
        return;
    }
    const auto &ws = m_editor.book().current();
    QStringList lines;
    for (int row = r->first.row; row <= r->last.row; ++row) {
        const CellRef at{row, r->first.column};
        lines << velmora::formula::cellText(ws.cells.value(at));
    }
    const auto choice = dialogs::textWizard(this, lines, false, absolute(r->first));
    if (!choice)
        return;
    const auto dest = parseRange(choice->dest);
    if (!dest) {
        ask(this, windowTitle(), QStringLiteral("目标区域引用无效。"), QMessageBox::Ok);
        return;
    }
    // Cells the columns would land on that hold something of their own.
    const auto rows = velmora::formula::splitLines(lines, choice->split);
    bool overwrites = false;
    for (size_t i = 0; i < rows.size() && !overwrites; ++i) {
        for (qsizetype c = 0; c < rows[i].size(); ++c) {
            const CellRef at{dest->first.row + int(i), dest->first.column + int(c)};
            if (!r->contains(at) && !ws.cells.input(at).isEmpty()) {
                overwrites = true;
                break;
            }
        }
    }
    if (overwrites && ask(this, windowTitle(), QStringLiteral("是否替换目标单元格内容？"), QMessageBox::Ok | QMessageBox::Cancel)
                          != QMessageBox::Ok)
        return;
    QStringList words = choice->words(false);
    if (choice->dest == absolute(r->first))
        words.removeFirst(); // in place is the default
    QStringList quoted;
    for (const QString &w : words)
        quoted << quoteWord(w);
    runStep(QStringLiteral("textcolumns %1 %2").arg(rangeName(*r), quoted.join(u' ')));
}

void QuestionWindow::importTextData()
{
    const auto &disk = m_editor.book().disk();
    const QString path = dialogs::open(this, disk, QStringLiteral("我的文档"), QStringLiteral("选取数据源"));
    if (path.isEmpty())
        return;
    const StoredFile *file = disk.find(path);
    if (!file || file->kind != StoredFile::Kind::Text) {
        ask(this, windowTitle(), QStringLiteral("无法导入“%1”：只能导入文本文件。").arg(FileStore::nameOf(path)), QMessageBox::Ok);
        return;
    }
    QString text = file->text;
    text.remove(u'\r');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    auto choice = dialogs::textWizard(this, lines, true, QString());
    if (!choice)
        return;
    const QModelIndex current = m_view->currentIndex();
    const QString place = placement(this, absolute(CellRef{std::max(0, current.row()), std::max(0, current.column())}));
    if (place.isEmpty())
        return;
    choice->dest = place;
    QStringList words{QStringLiteral("importtext"), quoteWord(file->path)};
    for (const QString &w : choice->words(true))
        words << quoteWord(w);
    runStep(words.join(u' '));
}
