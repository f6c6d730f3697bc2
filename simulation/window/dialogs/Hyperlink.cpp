// 插入超链接 / 编辑超链接: 链接到 one of four places down the left, 要显示的文字
// and 屏幕提示 above, the chosen place's page in the middle.
#include "Dialogs.h"
#include "DialogKit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

using namespace velmora::formula;

namespace dialogs {

namespace {

// The big buttons of 链接到, each with a small picture of its own.
QIcon placeIcon(int which)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    switch (which) {
    case 0: // a page with a globe
        p.setBrush(Qt::white);
        p.drawRect(6, 3, 18, 24);
        p.setBrush(QColor(0x3a, 0x7b, 0xd5));
        p.drawEllipse(14, 14, 14, 14);
        p.setPen(QPen(QColor(0x2e, 0xa0, 0x45), 2));
        p.drawArc(16, 16, 10, 10, 30 * 16, 120 * 16);
        break;
    case 1: // a sheet with a marker
        p.setBrush(Qt::white);
        p.drawRect(4, 4, 24, 22);
        for (int y = 10; y < 26; y += 5)
            p.drawLine(4, y, 28, y);
        p.drawLine(12, 4, 12, 26);
        p.setBrush(QColor(0xe0, 0x30, 0x30));
        p.drawEllipse(18, 12, 7, 7);
        break;
    case 2: // a new page with a star
        p.setBrush(Qt::white);
        p.drawRect(7, 4, 18, 24);
        p.setBrush(QColor(0xf5, 0xc5, 0x18));
        p.drawEllipse(2, 1, 10, 10);
        break;
    default: // an envelope
        p.setBrush(QColor(0xff, 0xfb, 0xe8));
        p.drawRect(3, 8, 26, 17);
        p.drawLine(3, 8, 16, 18);
        p.drawLine(29, 8, 16, 18);
        break;
    }
    return QIcon(pm);
}

} // namespace

QString hyperlink(QWidget *parent, const Workbook &book, CellRef at)
{
    const Worksheet &ws = book.current();
    const auto existing = ws.links.find(at);
    const bool editing = existing != ws.links.end();
    QDialog *d = makeDialog(parent, editing ? QStringLiteral("编辑超链接") : QStringLiteral("插入超链接"), "hyperlinkDialog");
    auto *grid = new QGridLayout(d);

    grid->addWidget(new QLabel(QStringLiteral("链接到:"), d), 0, 0);
    auto *places = new QVBoxLayout;
    auto *group = new QButtonGroup(d);
    const char *placeNames[] = {"原有文件或\n网页(&X)", "本文档中的\n位置(&A)", "新建文档(&N)", "电子邮件\n地址(&M)"};
    const char *placeIds[] = {"placeFile", "placeDocument", "placeNew", "placeMail"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(d);
        b->setObjectName(QLatin1String(placeIds[i]));
        b->setText(QString::fromUtf8(placeNames[i]));
        b->setIcon(placeIcon(i));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFixedSize(84, 72);
        b->setStyleSheet(QStringLiteral("QToolButton { background: white; border: 1px solid #7f9db9; }"
                                        "QToolButton:checked { background: #c1d2ee; border: 1px solid #316ac5; }"));
        group->addButton(b, i);
        places->addWidget(b);
    }
    places->addStretch(1);
    grid->addLayout(places, 1, 0, 2, 1);

    auto *top = new QHBoxLayout;
    auto *textLabel = new QLabel(QStringLiteral("要显示的文字(&T):"), d);
    top->addWidget(textLabel);
    auto *text = new QLineEdit(ws.cells.input(at).startsWith(u'=') ? QString() : ws.cells.input(at), d);
    text->setObjectName(QStringLiteral("linkText"));
    textLabel->setBuddy(text);
    top->addWidget(text, 1);
    auto *tipButton = new QPushButton(QStringLiteral("屏幕提示(&P)..."), d);
    tipButton->setObjectName(QStringLiteral("tipButton"));
    // Return always means 确定, also right after the 屏幕提示 box gave the keyboard back here.
    tipButton->setAutoDefault(false);
    top->addWidget(tipButton);
    grid->addLayout(top, 0, 1);
    QString tip = editing ? existing->second.tip : QString();
    QObject::connect(tipButton, &QPushButton::clicked, d, [&tip, d] {
        const QString typed = askText(d, QStringLiteral("设置超链接屏幕提示"), QStringLiteral("屏幕提示文字(T):"), tip);
        if (!typed.isNull())
            tip = typed;
        // The keyboard back to this dialog, also where no window manager hands it back.
        d->activateWindow();
    });

    auto *pages = new QStackedWidget(d);
    grid->addWidget(pages, 1, 1);

    // 原有文件或网页
    auto *filePage = new QWidget(pages);
    auto *fileLayout = new QGridLayout(filePage);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    // 查找范围: the folders of the question's disk; 当前文件夹 lists the one chosen, 近期文件 the recent list.
    auto *lookRow = new QHBoxLayout;
    auto *folderLabel = new QLabel(QStringLiteral("查找范围(&L):"), filePage);
    auto *folder = new QComboBox(filePage);
    folder->setObjectName(QStringLiteral("folder"));
    folderLabel->setBuddy(folder);
    const FileStore &disk = book.disk();
    std::function<void(const QString &, int)> addFolder = [&](const QString &path, int depth) {
        if (!disk.hasFolder(path))
            return;
        folder->addItem(QString(depth * 2, u' ') + (depth ? FileStore::nameOf(path) : path), path);
        for (const QString &sub : disk.folders(path))
            addFolder(path.endsWith(u'\\') ? path + sub : path + u'\\' + sub, depth + 1);
    };
    for (const QString &root : {QStringLiteral("我的文档"), QStringLiteral("C:\\"), QStringLiteral("D:\\")})
        addFolder(root, 0);
    lookRow->addWidget(folderLabel);
    lookRow->addWidget(folder, 1);
    fileLayout->addLayout(lookRow, 0, 0, 1, 2);
    auto *lookIn = new QListWidget(filePage);
    lookIn->setObjectName(QStringLiteral("lookIn"));
    // Three tall buttons, each name on two lines, as the strip shows them.
    int lookWidth = 0;
    for (const char *text : {"当前\n文件夹(U)", "浏览过的\n网页(B)", "近期\n文件(C)"}) {
        auto *item = new QListWidgetItem(QString::fromUtf8(text), lookIn);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(0, lookIn->fontMetrics().height() * 2 + 16));
        for (const QString &line : item->text().split(u'\n'))
            lookWidth = std::max(lookWidth, lookIn->fontMetrics().horizontalAdvance(line));
    }
    lookIn->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lookIn->setFixedWidth(lookWidth + 20);
    lookIn->setCurrentRow(0);
    fileLayout->addWidget(lookIn, 1, 0);
    auto *files = new QListWidget(filePage);
    files->setObjectName(QStringLiteral("files"));
    fileLayout->addWidget(files, 1, 1);
    // 书签 and 目标框架 point into web pages, which a question never has.
    auto *sideButtons = new QVBoxLayout;
    for (const char *text : {"书签(&O)...", "目标框架(&G)..."}) {
        auto *b = new QPushButton(QString::fromUtf8(text), filePage);
        b->setEnabled(false);
        sideButtons->addWidget(b);
    }
    sideButtons->addStretch();
    fileLayout->addLayout(sideButtons, 1, 2);
    auto *addressLabel = new QLabel(QStringLiteral("地址(&E):"), filePage);
    fileLayout->addWidget(addressLabel, 2, 0);
    auto *address = new QLineEdit(filePage);
    address->setObjectName(QStringLiteral("address"));
    addressLabel->setBuddy(address);
    fileLayout->addWidget(address, 2, 1);
    auto listFiles = [files, lookIn, folder, &disk] {
        files->clear();
        QStringList paths;
        if (lookIn->currentRow() == 0) {
            for (const StoredFile *file : disk.files(folder->currentData().toString()))
                paths << file->path;
        } else if (lookIn->currentRow() == 2) {
            paths = disk.recent();
        }
        for (const QString &path : paths) {
            auto *item = new QListWidgetItem(lookIn->currentRow() == 0 ? FileStore::nameOf(path) : path, files);
            item->setData(Qt::UserRole, path);
        }
    };
    QObject::connect(folder, &QComboBox::currentIndexChanged, d, listFiles);
    QObject::connect(lookIn, &QListWidget::currentRowChanged, d, listFiles);
    listFiles();
    pages->addWidget(filePage);

    // 本文档中的位置
    auto *docPage = new QWidget(pages);
    auto *docLayout = new QVBoxLayout(docPage);
    docLayout->setContentsMargins(0, 0, 0, 0);
    auto *referenceLabel = new QLabel(QStringLiteral("请键入单元格引用(&E):"), docPage);
    docLayout->addWidget(referenceLabel);
    auto *reference = new QLineEdit(QStringLiteral("A1"), docPage);
    reference->setObjectName(QStringLiteral("reference"));
    referenceLabel->setBuddy(reference);
    docLayout->addWidget(reference);
    auto *treeLabel = new QLabel(QStringLiteral("或在这篇文档中选择位置(&C):"), docPage);
    docLayout->addWidget(treeLabel);
    auto *tree = new QTreeWidget(docPage);
    treeLabel->setBuddy(tree);
    tree->setObjectName(QStringLiteral("places"));
    tree->setHeaderHidden(true);
    auto *cellRefs = new QTreeWidgetItem(tree, {QStringLiteral("单元格引用")});
    for (int i = 0; i < book.sheetCount(); ++i) {
        if (!book.sheet(i).chartSheet)
            new QTreeWidgetItem(cellRefs, {book.sheet(i).name});
    }
    auto *namesItem = new QTreeWidgetItem(tree, {QStringLiteral("已定义名称")});
    for (const auto &[name, defined] : book.names())
        (new QTreeWidgetItem(namesItem, {name}))->setData(0, Qt::UserRole, true);
    tree->expandAll();
    docLayout->addWidget(tree, 1);
    pages->addWidget(docPage);
    // A defined name needs no cell reference.
    auto treeChanged = [=] {
        QTreeWidgetItem *item = tree->currentItem();
        reference->setEnabled(!item || !item->data(0, Qt::UserRole).toBool());
    };
    QObject::connect(tree, &QTreeWidget::currentItemChanged, d, treeChanged);

    // 新建文档
    auto *newPage = new QWidget(pages);
    auto *newLayout = new QVBoxLayout(newPage);
    newLayout->setContentsMargins(0, 0, 0, 0);
    auto *newLabel = new QLabel(QStringLiteral("新建文档名称(&D):"), newPage);
    newLayout->addWidget(newLabel);
    auto *newName = new QLineEdit(newPage);
    newName->setObjectName(QStringLiteral("newName"));
    newLabel->setBuddy(newName);
    newLayout->addWidget(newName);
    newLayout->addWidget(new QLabel(QStringLiteral("完整路径:\n我的文档\\"), newPage));
    newLayout->addWidget(new QLabel(QStringLiteral("何时编辑:"), newPage));
    auto *later = new QRadioButton(QStringLiteral("以后再编辑新文档(&L)"), newPage);
    later->setObjectName(QStringLiteral("editLater"));
    auto *now = new QRadioButton(QStringLiteral("开始编辑新文档(&W)"), newPage);
    now->setChecked(true);
    newLayout->addWidget(later);
    newLayout->addWidget(now);
    newLayout->addStretch(1);
    pages->addWidget(newPage);

    // 电子邮件地址
    auto *mailPage = new QWidget(pages);
    auto *mailLayout = new QVBoxLayout(mailPage);
    mailLayout->setContentsMargins(0, 0, 0, 0);
    auto *mailLabel = new QLabel(QStringLiteral("电子邮件地址(&E):"), mailPage);
    mailLayout->addWidget(mailLabel);
    auto *mail = new QLineEdit(mailPage);
    mail->setObjectName(QStringLiteral("mail"));
    mailLabel->setBuddy(mail);
    mailLayout->addWidget(mail);
    auto *subjectLabel = new QLabel(QStringLiteral("主题(&J):"), mailPage);
    mailLayout->addWidget(subjectLabel);
    auto *subject = new QLineEdit(mailPage);
    subject->setObjectName(QStringLiteral("subject"));
    subjectLabel->setBuddy(subject);
    mailLayout->addWidget(subject);
    mailLayout->addWidget(new QLabel(QStringLiteral("最近用过的电子邮件地址(R):"), mailPage));
    mailLayout->addWidget(new QListWidget(mailPage), 1);
    pages->addWidget(mailPage);

    // Typing the address fills 要显示的文字 while the candidate has not typed one.
    bool textTyped = !text->text().isEmpty();
    QObject::connect(text, &QLineEdit::textEdited, d, [&textTyped] { textTyped = true; });
    auto follow = [text, &textTyped](const QString &shown) {
        if (!textTyped)
            text->setText(shown);
    };
    QObject::connect(address, &QLineEdit::textEdited, d, follow);
    QObject::connect(files, &QListWidget::currentItemChanged, d, [address, follow](QListWidgetItem *item) {
        if (!item)
            return;
        address->setText(item->data(Qt::UserRole).toString());
        follow(address->text());
    });
    QObject::connect(mail, &QLineEdit::textEdited, d, [=](const QString &typed) {
        follow(typed.isEmpty() ? QString() : QStringLiteral("mailto:") + typed);
    });

    auto *bottom = new QHBoxLayout;
    auto *message = new QLabel(d);
    message->setObjectName(QStringLiteral("message"));
    message->setStyleSheet(QStringLiteral("color: #c00000;"));
    bottom->addWidget(message, 1);
    bool removed = false;
    if (editing) {
        auto *remove = new QPushButton(QStringLiteral("删除链接(&R)"), d);
        remove->setObjectName(QStringLiteral("removeLink"));
        remove->setAutoDefault(false);
        QObject::connect(remove, &QPushButton::clicked, d, [&removed, d] {
            removed = true;
            d->accept();
        });
        bottom->addWidget(remove);
    }
    bottom->addWidget(okCancel(d));
    grid->addLayout(bottom, 2, 1);

    QObject::connect(group, &QButtonGroup::idClicked, pages, &QStackedWidget::setCurrentIndex);
    // Alt and a place's letter press its button: its page's first field takes the keyboard.
    QObject::connect(group, &QButtonGroup::idClicked, d, [=](int id) {
        QWidget *first[] = {address, reference, newName, mail};
        first[id]->setFocus();
    });
    int page = 0;
    if (editing) {
        const Hyperlink &link = existing->second;
        if (link.address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
            page = 3;
            const QString rest = link.address.mid(7);
            mail->setText(rest.section(QLatin1String("?subject="), 0, 0));
            subject->setText(rest.section(QLatin1String("?subject="), 1));
        } else if (link.address.isEmpty()) {
            page = 1;
            const qsizetype bang = link.sub.lastIndexOf(u'!');
            reference->setText(bang >= 0 ? link.sub.mid(bang + 1) : QString());
            const QString target = bang >= 0 ? link.sub.left(bang).remove(u'\'') : link.sub;
            const auto found = tree->findItems(target, Qt::MatchExactly | Qt::MatchRecursive);
            if (!found.isEmpty())
                tree->setCurrentItem(found.first());
        } else {
            address->setText(link.address);
        }
    } else {
        for (int i = 0; i < cellRefs->childCount(); ++i) {
            if (cellRefs->child(i)->text(0) == ws.name)
                tree->setCurrentItem(cellRefs->child(i));
        }
    }
    group->button(page)->setChecked(true);
    pages->setCurrentIndex(page);
    d->resize(620, 400);
    text->setFocus();

    QString step;
    while (d->exec() == QDialog::Accepted) {
        const QString cell = cellName(at);
        if (removed) {
            step = editing ? QStringLiteral("link ") + cell : QString();
            break;
        }
        QStringList words{QStringLiteral("link"), cell};
        switch (pages->currentIndex()) {
        case 0:
            words << QStringLiteral("address=") + address->text().trimmed();
            break;
        case 1: {
            QTreeWidgetItem *item = tree->currentItem();
            if (item && item->data(0, Qt::UserRole).toBool()) {
                words << QStringLiteral("sub=") + item->text(0);
            } else {
                const QString sheet = item && item->parent() ? item->text(0) : ws.name;
                const bool plain = !sheet.contains(u' ') && !sheet.contains(u'\'');
                words << QStringLiteral("sub=%1!%2")
                             .arg(plain ? sheet : QStringLiteral("'%1'").arg(QString(sheet).replace(QLatin1String("'"), QLatin1String("''"))),
                                  reference->text().trimmed().toUpper().remove(u'$'));
            }
            break;
        }
        case 2:
            words << QStringLiteral("address=") + newName->text().trimmed();
            break;
        default: {
            QString to = mail->text().trimmed();
            if (to.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
                to = to.mid(7);
            words << QStringLiteral("address=mailto:") + to
                         + (subject->text().trimmed().isEmpty() ? QString() : QStringLiteral("?subject=") + subject->text().trimmed());
            break;
        }
        }
        if (!text->text().isEmpty())
            words << QStringLiteral("text=") + text->text();
        if (!tip.isEmpty())
            words << QStringLiteral("tip=") + tip;
        for (QString &w : words)
            w = quoteWord(w);
        step = words.join(u' ');
        // Told here, and the dialog stays, when the link cannot be made.
        Workbook trial = book;
        QString why;
        if (trial.run(step, &why))
            break;
        message->setText(why);
        step.clear();
    }
    delete d;
    return step;
}

} // namespace dialogs
