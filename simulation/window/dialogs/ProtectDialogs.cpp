#include "ProtectDialogs.h"

#include "DialogKit.h"
#include "Protection.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

namespace {

QLineEdit *passwordEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

void tell(QWidget *parent, const QString &text, const char *name)
{
    QMessageBox box(QMessageBox::Warning, parent->window()->windowTitle(), text, QMessageBox::Ok, parent);
    box.setObjectName(QLatin1String(name));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}

// 确认密码: true when `password` is typed again the same; a mismatch is told.
bool confirmPassword(QWidget *parent, const QString &password)
{
    QDialog *d = makeDialog(parent, QStringLiteral("确认密码"), "confirmPasswordDialog");
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(new QLabel(QStringLiteral("重新输入密码(&R):"), d));
    QLineEdit *again = passwordEdit(d, "passwordAgain");
    qobject_cast<QLabel *>(layout->itemAt(0)->widget())->setBuddy(again);
    layout->addWidget(again);
    auto *warning = new QLabel(QStringLiteral("警告：密码一旦丢失或遗忘，则无法恢复。建议将密码及其相应工作簿和工作表名称的列表保存在安全的地方。"
                                              "（请记住，密码是区分大小写的。）"),
                               d);
    warning->setWordWrap(true);
    layout->addWidget(warning);
    layout->addWidget(okCancel(d));
    d->resize(320, d->sizeHint().height());
    const bool accepted = d->exec() == QDialog::Accepted;
    const bool same = accepted && again->text() == password;
    delete d;
    if (accepted && !same)
        tell(parent, passwordMismatchMessage(), "passwordMismatch");
    return same;
}

} // namespace

QString protectSheet(QWidget *parent)
{
    QDialog *d = makeDialog(parent, QStringLiteral("保护工作表"), "protectSheetDialog");
    auto *layout = new QVBoxLayout(d);
    auto *contents = new QCheckBox(QStringLiteral("保护工作表及锁定的单元格内容(&C)"), d);
    contents->setObjectName(QStringLiteral("contents"));
    contents->setChecked(true);
    layout->addWidget(contents);
    auto *passwordLabel = new QLabel(QStringLiteral("取消工作表保护时使用的密码(&P):"), d);
    QLineEdit *password = passwordEdit(d, "password");
    passwordLabel->setBuddy(password);
    layout->addWidget(passwordLabel);
    layout->addWidget(password);
    auto *listLabel = new QLabel(QStringLiteral("允许此工作表的所有用户进行(&O):"), d);
    auto *list = new QListWidget(d);
    list->setObjectName(QStringLiteral("allowed"));
    listLabel->setBuddy(list);
    for (const AllowItem &item : allowItems()) {
        auto *row = new QListWidgetItem(QString::fromUtf8(item.text), list);
        row->setData(Qt::UserRole, QLatin1String(item.key));
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(item.byDefault ? Qt::Checked : Qt::Unchecked);
    }
    list->setCurrentRow(0);
    layout->addWidget(listLabel);
    layout->addWidget(list);
    QDialogButtonBox *buttons = okCancel(d);
    layout->addWidget(buttons);
    // Nothing to protect without the locked cells: 确定 waits for the box.
    QPushButton *ok = d->findChild<QPushButton *>(QStringLiteral("ok"));
    QObject::connect(contents, &QCheckBox::toggled, ok, &QPushButton::setEnabled);
    d->resize(300, 380);
    password->setFocus();
    QString step;
    while (d->exec() == QDialog::Accepted) {
        if (!password->text().isEmpty() && !confirmPassword(d, password->text()))
            continue;
        QStringList allowed;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->checkState() == Qt::Checked)
                allowed << list->item(i)->data(Qt::UserRole).toString();
        }
        step = QStringLiteral("protect");
        SheetProtection defaults;
        if (allowed != defaults.allowed)
            step += QStringLiteral(" allow=") + allowed.join(u',');
        if (!password->text().isEmpty())
            step += u' ' + quoteWord(QStringLiteral("password=") + password->text());
        break;
    }
    delete d;
    return step;
}

QString askPassword(QWidget *parent, const QString &title, const QString &label, const char *name)
{
    QDialog *d = makeDialog(parent, title, name);
    auto *layout = new QVBoxLayout(d);
    auto *caption = new QLabel(label, d);
    caption->setWordWrap(true);
    QLineEdit *password = passwordEdit(d, "password");
    caption->setBuddy(password);
    layout->addWidget(caption);
    layout->addWidget(password);
    layout->addWidget(okCancel(d));
    d->resize(280, d->sizeHint().height());
    QString result;
    if (d->exec() == QDialog::Accepted)
        result = password->text().isNull() ? QStringLiteral("") : password->text();
    delete d;
    return result;
}

QString protectWorkbook(QWidget *parent)
{
    QDialog *d = makeDialog(parent, QStringLiteral("保护工作簿"), "protectWorkbookDialog");
    auto *layout = new QVBoxLayout(d);
    auto *group = new QGroupBox(QStringLiteral("保护工作簿"), d);
    auto *inner = new QVBoxLayout(group);
    auto *structure = new QCheckBox(QStringLiteral("结构(&S)"), group);
    structure->setObjectName(QStringLiteral("structure"));
    structure->setChecked(true);
    auto *windows = new QCheckBox(QStringLiteral("窗口(&W)"), group);
    windows->setObjectName(QStringLiteral("windows"));
    inner->addWidget(structure);
    inner->addWidget(windows);
    layout->addWidget(group);
    auto *passwordLabel = new QLabel(QStringLiteral("密码(可选)(&P):"), d);
    QLineEdit *password = passwordEdit(d, "password");
    passwordLabel->setBuddy(password);
    layout->addWidget(passwordLabel);
    layout->addWidget(password);
    layout->addWidget(okCancel(d));
    d->resize(260, d->sizeHint().height());
    QString step;
    while (d->exec() == QDialog::Accepted) {
        if (!structure->isChecked() && !windows->isChecked())
            break; // nothing to protect: the spreadsheet closes it and protects nothing
        if (!password->text().isEmpty() && !confirmPassword(d, password->text()))
            continue;
        step = QStringLiteral("protectbook structure=%1 windows=%2").arg(structure->isChecked() ? 1 : 0).arg(windows->isChecked() ? 1 : 0);
        if (!password->text().isEmpty())
            step += u' ' + quoteWord(QStringLiteral("password=") + password->text());
        break;
    }
    delete d;
    return step;
}

namespace {

// 新区域 / 修改区域: the range's title, cells and password; false when cancelled.
bool editRangeDialog(QWidget *parent, const QString &title, EditRange &range, const QStringList &taken)
{
    QDialog *d = makeDialog(parent, title, "editRangeDialog");
    auto *grid = new QGridLayout(d);
    auto *name = new QLineEdit(range.title, d);
    name->setObjectName(QStringLiteral("title"));
    auto *cells = new QLineEdit(QLatin1Char('=') + range.range, d);
    cells->setObjectName(QStringLiteral("cells"));
    QLineEdit *password = passwordEdit(d, "password");
    password->setText(range.password);
    const std::pair<const char *, QLineEdit *> rows[] = {
        {"标题(&T):", name}, {"引用单元格(&R):", cells}, {"区域密码(&P):", password}};
    int row = 0;
    for (const auto &[label, edit] : rows) {
        auto *caption = new QLabel(QString::fromUtf8(label), d);
        caption->setBuddy(edit);
        grid->addWidget(caption, row++, 0, 1, 2);
        grid->addWidget(edit, row++, 0, 1, 2);
    }
    auto *permissions = new QPushButton(QStringLiteral("权限(&E)..."), d);
    permissions->setEnabled(false); // users of a network: not in a question
    grid->addWidget(permissions, row, 0);
    grid->addWidget(okCancel(d), row, 1);
    name->selectAll();
    bool done = false;
    while (d->exec() == QDialog::Accepted) {
        const QString t = name->text().trimmed();
        QString text = cells->text().trimmed();
        if (text.startsWith(u'='))
            text = text.mid(1);
        const auto parsed = parseRange(text.section(u'!', -1));
        if (t.isEmpty() || taken.contains(t)) {
            tell(d, QStringLiteral("标题无效或已经存在。"), "badTitle");
            continue;
        }
        if (!parsed) {
            tell(d, QStringLiteral("引用无效。"), "badReference");
            continue;
        }
        if (!password->text().isEmpty() && password->text() != range.password && !confirmPassword(d, password->text()))
            continue;
        range = EditRange{t, rangeName(*parsed), password->text()};
        done = true;
        break;
    }
    delete d;
    return done;
}

} // namespace

QStringList allowEditRanges(QWidget *parent, const Worksheet &sheet, const QString &selection, bool *protectAfter)
{
    QDialog *d = makeDialog(parent, QStringLiteral("允许用户编辑区域"), "allowEditRangesDialog");
    auto *grid = new QGridLayout(d);
    grid->addWidget(new QLabel(QStringLiteral("工作表受保护时使用密码取消锁定的区域(&R):"), d), 0, 0, 1, 2);
    auto *list = new QTreeWidget(d);
    list->setObjectName(QStringLiteral("ranges"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("标题"), QStringLiteral("引用单元格")});
    grid->addWidget(list, 1, 0, 3, 1);
    auto *add = new QPushButton(QStringLiteral("新建(&N)..."), d);
    add->setObjectName(QStringLiteral("new"));
    auto *modify = new QPushButton(QStringLiteral("修改(&M)..."), d);
    modify->setObjectName(QStringLiteral("modify"));
    auto *remove = new QPushButton(QStringLiteral("删除(&D)"), d);
    remove->setObjectName(QStringLiteral("delete"));
    grid->addWidget(add, 1, 1);
    grid->addWidget(modify, 2, 1);
    grid->addWidget(remove, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("指定不需要密码就可以编辑该区域的用户:"), d), 4, 0);
    auto *permissions = new QPushButton(QStringLiteral("权限(&P)..."), d);
    permissions->setEnabled(false);
    grid->addWidget(permissions, 4, 1);
    auto *paste = new QCheckBox(QStringLiteral("将权限信息粘贴到一个新的工作簿中(&S)"), d);
    paste->setEnabled(false);
    grid->addWidget(paste, 5, 0, 1, 2);
    auto *bottom = new QDialogButtonBox(d);
    auto *protect = bottom->addButton(QStringLiteral("保护工作表(&O)..."), QDialogButtonBox::ActionRole);
    protect->setObjectName(QStringLiteral("protect"));
    auto *ok = bottom->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    bottom->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    auto *apply = bottom->addButton(QStringLiteral("应用(&A)"), QDialogButtonBox::ApplyRole);
    apply->setObjectName(QStringLiteral("apply"));
    grid->addWidget(bottom, 6, 0, 1, 2);

    std::vector<EditRange> ranges = sheet.editRanges;
    QStringList steps;
    QStringList applied; // the steps 应用 made, kept even when cancelled
    auto show = [&] {
        list->clear();
        for (const EditRange &r : ranges)
            new QTreeWidgetItem(list, {r.title, QLatin1Char('=') + r.range});
        if (list->topLevelItemCount() > 0)
            list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
        modify->setEnabled(!ranges.empty());
        remove->setEnabled(!ranges.empty());
    };
    auto titles = [&](const QString &except) {
        QStringList out;
        for (const EditRange &r : ranges) {
            if (r.title != except)
                out << r.title;
        }
        return out;
    };
    auto stepOf = [](const EditRange &r, const QString &was) {
        QString s = QStringLiteral("editrange %1 %2").arg(quoteWord(r.title), r.range);
        if (!r.password.isEmpty())
            s += u' ' + quoteWord(QStringLiteral("password=") + r.password);
        if (!was.isEmpty() && was != r.title)
            s += u' ' + quoteWord(QStringLiteral("was=") + was);
        return s;
    };
    QObject::connect(add, &QPushButton::clicked, d, [&] {
        QString title;
        for (int n = 1; title.isEmpty() || titles({}).contains(title); ++n)
            title = QStringLiteral("区域%1").arg(n);
        EditRange r{title, selection, {}};
        if (!editRangeDialog(d, QStringLiteral("新区域"), r, titles({})))
            return;
        ranges.push_back(r);
        steps << stepOf(r, {});
        show();
    });
    QObject::connect(modify, &QPushButton::clicked, d, [&] {
        const int at = list->indexOfTopLevelItem(list->currentItem());
        if (at < 0)
            return;
        EditRange r = ranges[size_t(at)];
        const QString was = r.title;
        if (!editRangeDialog(d, QStringLiteral("修改区域"), r, titles(was)))
            return;
        ranges[size_t(at)] = r;
        steps << stepOf(r, was);
        show();
    });
    QObject::connect(remove, &QPushButton::clicked, d, [&] {
        const int at = list->indexOfTopLevelItem(list->currentItem());
        if (at < 0)
            return;
        steps << QStringLiteral("editrange %1").arg(quoteWord(ranges[size_t(at)].title));
        ranges.erase(ranges.begin() + at);
        show();
    });
    QObject::connect(apply, &QPushButton::clicked, d, [&] {
        applied << steps;
        steps.clear();
    });
    bool protectNow = false;
    QObject::connect(protect, &QPushButton::clicked, d, [&] {
        protectNow = true;
        d->accept();
    });
    QObject::connect(bottom, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(bottom, &QDialogButtonBox::rejected, d, &QDialog::reject);
    show();
    d->resize(420, 300);
    if (d->exec() == QDialog::Accepted)
        applied << steps;
    delete d;
    if (protectAfter)
        *protectAfter = protectNow;
    return applied;
}

} // namespace dialogs
