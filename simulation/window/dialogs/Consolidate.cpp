#include "OutlineDialogs.h"
#include "DialogKit.h"
#include "Dialogs.h"
#include "FileDialogs.h"
#include "RangePicker.h"

#include "Consolidate.h"
#include "SheetView.h"
#include "Workbook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

QString groupLinesChoice(QWidget *parent, bool ungroup)
{
    QDialog *d = makeDialog(parent, ungroup ? QStringLiteral("取消组合") : QStringLiteral("创建组"),
                            ungroup ? "ungroupDialog" : "groupDialog");
    auto *layout = new QVBoxLayout(d);
    auto *box = new QGroupBox(ungroup ? QStringLiteral("取消组合") : QStringLiteral("创建组"), d);
    auto *inner = new QVBoxLayout(box);
    auto *rows = new QRadioButton(QStringLiteral("行(&R)"), box);
    rows->setObjectName(QStringLiteral("rows"));
    auto *cols = new QRadioButton(QStringLiteral("列(&C)"), box);
    cols->setObjectName(QStringLiteral("cols"));
    rows->setChecked(true);
    inner->addWidget(rows);
    inner->addWidget(cols);
    layout->addWidget(box);
    layout->addWidget(okCancel(d));
    QString answer;
    if (d->exec() == QDialog::Accepted)
        answer = rows->isChecked() ? QStringLiteral("rows") : QStringLiteral("cols");
    delete d;
    return answer;
}

QString outlineSettings(QWidget *parent, bool below, bool right)
{
    QDialog *d = makeDialog(parent, QStringLiteral("设置"), "outlineSettingsDialog");
    auto *layout = new QVBoxLayout(d);
    auto *box = new QGroupBox(QStringLiteral("方向"), d);
    auto *inner = new QVBoxLayout(box);
    auto *belowBox = new QCheckBox(QStringLiteral("明细数据的下方(&R)"), box);
    belowBox->setObjectName(QStringLiteral("below"));
    belowBox->setChecked(below);
    auto *rightBox = new QCheckBox(QStringLiteral("明细数据的右侧(&C)"), box);
    rightBox->setObjectName(QStringLiteral("right"));
    rightBox->setChecked(right);
    inner->addWidget(belowBox);
    inner->addWidget(rightBox);
    layout->addWidget(box);
    auto *buttons = okCancel(d);
    auto *create = buttons->addButton(QStringLiteral("创建(&C)"), QDialogButtonBox::ActionRole);
    create->setObjectName(QStringLiteral("create"));
    bool creating = false;
    QObject::connect(create, &QPushButton::clicked, d, [d, &creating] {
        creating = true;
        d->accept();
    });
    layout->addWidget(buttons);
    QString step;
    if (d->exec() == QDialog::Accepted) {
        step = QStringLiteral("outlinesettings below=%1 right=%2").arg(int(belowBox->isChecked())).arg(int(rightBox->isChecked()));
        if (creating)
            step += QStringLiteral("\nautooutline");
    }
    delete d;
    return step;
}

namespace {

// The 合并计算 dialog. It is not modal: while it is open the sheet takes
// picks into 引用位置 (its collapse button) and its tabs switch sheets; the
// rest of the window waits.
class ConsolidateDialog : public QDialog {
public:
    ConsolidateDialog(QWidget *parent, std::function<QString()> sheetName, const QStringList &remembered, const FileStore *disk)
        : QDialog(parent, Qt::Dialog), m_sheetName(std::move(sheetName))
    {
        setObjectName(QStringLiteral("consolidateDialog"));
        setWindowTitle(QStringLiteral("合并计算"));
        auto *grid = new QGridLayout(this);
        grid->addWidget(new QLabel(QStringLiteral("函数(&F):"), this), 0, 0, 1, 3);
        m_function = new QComboBox(this);
        m_function->setObjectName(QStringLiteral("function"));
        const char *labels[] = {"求和", "计数", "平均值", "最大值", "最小值", "乘积", "数值计数", "标准偏差", "总体标准偏差", "方差", "总体方差"};
        const QStringList &names = consolidateFunctionNames();
        for (int i = 0; i < names.size(); ++i)
            m_function->addItem(QString::fromUtf8(labels[i]), names[i]);
        grid->addWidget(m_function, 1, 0, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("引用位置(&R):"), this), 2, 0, 1, 3);
        m_picker = new RangePicker(QString(), RangePicker::Kind::SheetCells, this);
        m_reference = m_picker->edit();
        m_reference->setObjectName(QStringLiteral("reference"));
        m_picker->button()->setObjectName(QStringLiteral("pick"));
        grid->addWidget(m_picker, 3, 0, 1, 2);
        auto *browse = new QPushButton(QStringLiteral("浏览(&B)..."), this);
        browse->setObjectName(QStringLiteral("browse"));
        browse->setEnabled(disk);
        grid->addWidget(browse, 3, 2);
        // 浏览: a workbook of the question's disk, its first sheet's used cells proposed.
        connect(browse, &QPushButton::clicked, this, [this, disk] {
            const QString path = dialogs::open(this, *disk, QStringLiteral("我的文档"), QStringLiteral("浏览"));
            const StoredFile *file = path.isEmpty() ? nullptr : disk->find(path);
            if (!file || file->kind != StoredFile::Kind::Workbook || !file->book || file->book->sheetCount() == 0)
                return;
            const Worksheet &first = file->book->sheet(0);
            Range used{CellRef{0, 0}, CellRef{0, 0}};
            bool any = false;
            for (const CellRef &ref : first.cells.usedCells()) {
                used = any ? Range{CellRef{std::min(used.first.row, ref.row), std::min(used.first.column, ref.column)},
                                   CellRef{std::max(used.last.row, ref.row), std::max(used.last.column, ref.column)}}
                           : Range{ref, ref};
                any = true;
            }
            const QString book = QStringLiteral("'%1\\[%2]%3'!").arg(FileStore::folderOf(file->path), FileStore::nameOf(file->path),
                                                                      QString(first.name).replace(u'\'', QStringLiteral("''")));
            m_reference->setText(book + rangeName(used));
            m_reference->setFocus();
            m_reference->setSelection(int(book.size()), int(m_reference->text().size() - book.size()));
        });
        grid->addWidget(new QLabel(QStringLiteral("所有引用位置(&E):"), this), 4, 0, 1, 3);
        m_all = new QListWidget(this);
        m_all->setObjectName(QStringLiteral("references"));
        m_all->addItems(remembered);
        grid->addWidget(m_all, 5, 0, 2, 2);
        auto *add = new QPushButton(QStringLiteral("添加(&A)"), this);
        add->setObjectName(QStringLiteral("add"));
        auto *remove = new QPushButton(QStringLiteral("删除(&D)"), this);
        remove->setObjectName(QStringLiteral("remove"));
        grid->addWidget(add, 5, 2);
        grid->addWidget(remove, 6, 2, Qt::AlignTop);
        auto *labelsBox = new QGroupBox(QStringLiteral("标签位置"), this);
        auto *labelsLayout = new QGridLayout(labelsBox);
        m_top = new QCheckBox(QStringLiteral("首行(&T)"), labelsBox);
        m_top->setObjectName(QStringLiteral("topRow"));
        m_left = new QCheckBox(QStringLiteral("最左列(&L)"), labelsBox);
        m_left->setObjectName(QStringLiteral("leftColumn"));
        m_links = new QCheckBox(QStringLiteral("创建连至源数据的链接(&S)"), labelsBox);
        m_links->setObjectName(QStringLiteral("links"));
        labelsLayout->addWidget(m_top, 0, 0);
        labelsLayout->addWidget(m_links, 0, 1);
        labelsLayout->addWidget(m_left, 1, 0);
        grid->addWidget(labelsBox, 7, 0, 1, 3);
        auto *buttons = new QDialogButtonBox(this);
        auto *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("ok"));
        ok->setDefault(true);
        auto *close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
        close->setObjectName(QStringLiteral("close"));
        grid->addWidget(buttons, 8, 0, 1, 3);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(add, &QPushButton::clicked, this, [this] { addReference(); });
        connect(remove, &QPushButton::clicked, this, [this] {
            const int row = m_all->currentRow();
            if (row >= 0)
                delete m_all->takeItem(row);
            m_reference->clear();
        });
        connect(m_all, &QListWidget::currentTextChanged, m_reference, &QLineEdit::setText);
        m_reference->setFocus();
    }

    QStringList references() const
    {
        QStringList out;
        for (int i = 0; i < m_all->count(); ++i)
            out << m_all->item(i)->text();
        return out;
    }
    QString step(const QString &dest) const
    {
        QStringList words{QStringLiteral("consolidate"), dest, QStringLiteral("func=") + m_function->currentData().toString()};
        if (m_top->isChecked())
            words << QStringLiteral("top=1");
        if (m_left->isChecked())
            words << QStringLiteral("left=1");
        if (m_links->isChecked())
            words << QStringLiteral("links=1");
        for (const QString &ref : references())
            words << quoteWord(QString(ref).remove(u'$'));
        return words.join(u' ');
    }

protected:
    void accept() override
    {
        // What is typed but not yet added counts, as it does there.
        if (!m_reference->text().trimmed().isEmpty())
            addReference();
        if (m_all->count() == 0) {
            m_reference->setFocus();
            return;
        }
        QDialog::accept();
    }

private:
    void addReference()
    {
        const QString text = m_reference->text().trimmed();
        const qsizetype bang = text.lastIndexOf(u'!');
        if (!parseRange(QStringView(text).mid(bang + 1))) {
            m_reference->selectAll();
            m_reference->setFocus();
            return;
        }
        // A reference without its sheet is on the sheet shown.
        const QString full = bang > 0 ? text : referenceText(m_sheetName(), *parseRange(text)).mid(1);
        if (m_all->findItems(full, Qt::MatchFixedString).isEmpty())
            m_all->addItem(full);
        m_reference->setText(full);
    }
    std::function<QString()> m_sheetName;
    QComboBox *m_function;
    RangePicker *m_picker;
    QLineEdit *m_reference;
    QListWidget *m_all;
    QCheckBox *m_top, *m_left, *m_links;
};

} // namespace

QString consolidate(QWidget *parent, SheetView *view, const std::function<QString()> &sheetName, const QString &dest,
                    QStringList *remembered, const FileStore *disk)
{
    ConsolidateDialog d(parent, sheetName, remembered ? *remembered : QStringList(), disk);
    runWithPickers(&d, PickSheet{view, sheetName});
    if (remembered)
        *remembered = d.references();
    return d.result() == QDialog::Accepted ? d.step(dest) : QString();
}

} // namespace dialogs
