// 打开 and 另存为 as that era's file dialogs look: 查找范围/保存位置 at the top,
// the places bar down the left, the folder's list, then 文件名 and the type
// with the dialog's two buttons beside them.
#include "FileDialogs.h"

#include "DialogKit.h"
#include "Dialogs.h"
#include "ObjectLayer.h"
#include "Protection.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace velmora::formula;

namespace dialogs {

namespace {

// Places that are no folder of the disk.
const QString kDesktop = QStringLiteral("桌面");
const QString kComputer = QStringLiteral("我的电脑");
const QString kRecent = QStringLiteral("我最近的文档");
const QString kNetwork = QStringLiteral("网上邻居");
const QString kDocuments = QStringLiteral("我的文档");

struct FileType {
    const char *type; // SaveOptions' type; "" for every file
    const char *label;
    QStringList extensions;
};

const std::vector<FileType> &saveTypes()
{
    static const std::vector<FileType> t{
        {"xls", "工作簿 (*.xls)", {"xls"}},
        {"html", "网页 (*.htm; *.html)", {"htm", "html"}},
        {"xlt", "模板 (*.xlt)", {"xlt"}},
        {"txt", "文本文件(制表符分隔) (*.txt)", {"txt"}},
        {"csv", "CSV (逗号分隔) (*.csv)", {"csv"}},
        {"xls95", "5.0/95 工作簿 (*.xls)", {"xls"}},
        {"xml", "XML 表格 (*.xml)", {"xml"}},
    };
    return t;
}

const std::vector<FileType> &openTypes()
{
    static const std::vector<FileType> t{
        {"", "所有表格文件 (*.xls; *.xlt; *.htm; *.html; *.xml; *.csv; *.txt)", {"xls", "xlt", "htm", "html", "xml", "csv", "txt"}},
        {"", "所有文件 (*.*)", {}},
        {"", "工作簿 (*.xls)", {"xls"}},
        {"", "文本文件 (*.txt; *.csv)", {"txt", "csv"}},
    };
    return t;
}

// 插入图片 and 工作表背景: the picture files.
const std::vector<FileType> &pictureTypes()
{
    static const std::vector<FileType> t{
        {"", "所有图片 (*.emf; *.wmf; *.jpg; *.jpeg; *.jfif; *.jpe; *.png; *.bmp; *.dib; *.rle; *.gif; *.tif; *.tiff)",
         {"emf", "wmf", "jpg", "jpeg", "jfif", "jpe", "png", "bmp", "dib", "rle", "gif", "tif", "tiff"}},
        {"", "所有文件 (*.*)", {}},
        {"", "Windows 位图 (*.bmp; *.dib; *.rle)", {"bmp", "dib", "rle"}},
        {"", "JPEG 文件交换格式 (*.jpg; *.jpeg; *.jfif; *.jpe)", {"jpg", "jpeg", "jfif", "jpe"}},
        {"", "可移植网络图形 (*.png)", {"png"}},
        {"", "图形交换格式 (*.gif)", {"gif"}},
    };
    return t;
}

// A picture file as the dialog's 缩略图 and 预览 show it: the picture drawn into `size`, kept in proportion.
QPixmap pictureThumbnail(const StoredFile &file, QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    const QSizeF own(std::max(1, file.width), std::max(1, file.height));
    const QSize fitted = own.scaled(QSizeF(size) - QSizeF(4, 4), Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
    const QRect box(QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted);
    p.drawPixmap(box.topLeft(), objectlayer::pictureImage(file, fitted));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    return pm;
}

QString driveLabel(const QString &root)
{
    return QStringLiteral("本地磁盘 (%1)").arg(root.left(2));
}

void warn(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, parent->windowTitle(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("fileMessage"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

// The dialog both 打开 and 另存为 are: where, what, and the name.
class FileDialog {
public:
    FileDialog(QWidget *parent, const FileStore &disk, bool saving, const QString &title, const char *name)
        : m_disk(disk), m_saving(saving)
    {
        d = makeDialog(parent, title, name);
        auto *grid = new QGridLayout(d);
        grid->setHorizontalSpacing(6);

        // 保存位置 / 查找范围 with 向上一级 and, saving, 工具.
        auto *top = new QHBoxLayout;
        auto *lookLabel = new QLabel(saving ? QStringLiteral("保存位置(&I):") : QStringLiteral("查找范围(&I):"), d);
        m_location = new QComboBox(d);
        m_location->setObjectName(QStringLiteral("location"));
        m_location->setMinimumWidth(260);
        lookLabel->setBuddy(m_location);
        auto *up = new QToolButton(d);
        up->setObjectName(QStringLiteral("up"));
        up->setIcon(d->style()->standardIcon(QStyle::SP_FileDialogToParent));
        up->setToolTip(QStringLiteral("向上一级"));
        top->addWidget(lookLabel);
        top->addWidget(m_location, 1);
        top->addWidget(up);
        if (saving) {
            m_tools = new QToolButton(d);
            m_tools->setObjectName(QStringLiteral("tools"));
            m_tools->setText(QStringLiteral("工具(&L)"));
            m_tools->setPopupMode(QToolButton::InstantPopup);
            top->addWidget(m_tools);
        }
        top->addStretch();
        m_top = top;
        grid->addLayout(top, 0, 1, 1, 2);

        // The places bar.
        auto *places = new QWidget(d);
        places->setObjectName(QStringLiteral("places"));
        places->setAutoFillBackground(true);
        places->setStyleSheet(QStringLiteral("#places { background: #808080; } QToolButton { color: white; border: none; }"));
        auto *placesLayout = new QVBoxLayout(places);
        placesLayout->setContentsMargins(2, 4, 2, 4);
        const std::pair<QString, QStyle::StandardPixmap> placeIcons[] = {
            {kRecent, QStyle::SP_FileDialogDetailedView}, {kDesktop, QStyle::SP_DesktopIcon},
            {kDocuments, QStyle::SP_DirHomeIcon},         {kComputer, QStyle::SP_ComputerIcon},
            {kNetwork, QStyle::SP_DriveNetIcon},
        };
        int i = 0;
        for (const auto &[place, icon] : placeIcons) {
            auto *b = new QToolButton(places);
            b->setObjectName(QStringLiteral("place%1").arg(i++));
            b->setText(place);
            b->setIcon(d->style()->standardIcon(icon));
            b->setIconSize(QSize(32, 32));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setFixedWidth(76);
            QObject::connect(b, &QToolButton::clicked, d, [this, where = place] { go(where); });
            placesLayout->addWidget(b);
        }
        placesLayout->addStretch();
        grid->addWidget(places, 1, 0, 3, 1);

        m_list = new QListWidget(d);
        m_list->setObjectName(QStringLiteral("files"));
        m_list->setViewMode(QListView::ListMode);
        m_list->setMinimumSize(420, 220);
        m_listRow = new QHBoxLayout;
        m_listRow->addWidget(m_list, 1);
        grid->addLayout(m_listRow, 1, 1, 1, 2);

        auto *nameLabel = new QLabel(QStringLiteral("文件名(&N):"), d);
        m_name = new QLineEdit(d);
        m_name->setObjectName(QStringLiteral("fileName"));
        nameLabel->setBuddy(m_name);
        auto *typeLabel = new QLabel(saving ? QStringLiteral("保存类型(&T):") : QStringLiteral("文件类型(&T):"), d);
        m_type = new QComboBox(d);
        m_type->setObjectName(QStringLiteral("fileType"));
        typeLabel->setBuddy(m_type);
        for (const FileType &t : saving ? saveTypes() : openTypes())
            m_type->addItem(QString::fromUtf8(t.label), QString::fromLatin1(t.type));
        m_accept = new QPushButton(saving ? QStringLiteral("保存(&S)") : QStringLiteral("打开(&O)"), d);
        m_accept->setObjectName(QStringLiteral("accept"));
        m_accept->setDefault(true);
        auto *cancel = new QPushButton(QStringLiteral("取消"), d);
        cancel->setObjectName(QStringLiteral("cancel"));
        auto *bottom = new QGridLayout;
        bottom->addWidget(nameLabel, 0, 0);
        bottom->addWidget(m_name, 0, 1);
        bottom->addWidget(m_accept, 0, 2);
        bottom->addWidget(typeLabel, 1, 0);
        bottom->addWidget(m_type, 1, 1);
        bottom->addWidget(cancel, 1, 2);
        bottom->setColumnStretch(1, 1);
        m_extra = new QVBoxLayout;
        grid->addLayout(m_extra, 2, 1, 1, 2);
        grid->addLayout(bottom, 3, 1, 1, 2);
        grid->setColumnStretch(1, 1);

        QObject::connect(up, &QToolButton::clicked, d, [this] { goUp(); });
        QObject::connect(m_location, &QComboBox::activated, d, [this](int index) { go(m_location->itemData(index).toString()); });
        QObject::connect(m_type, &QComboBox::currentIndexChanged, d, [this] { fill(); });
        QObject::connect(m_list, &QListWidget::currentItemChanged, d, [this](QListWidgetItem *item) {
            if (item && !item->data(Qt::UserRole + 1).toBool())
                m_name->setText(FileStore::nameOf(item->data(Qt::UserRole).toString()));
        });
        QObject::connect(m_list, &QListWidget::itemDoubleClicked, d, [this](QListWidgetItem *item) {
            if (item->data(Qt::UserRole + 1).toBool())
                go(item->data(Qt::UserRole).toString());
            else
                m_accept->click();
        });
        QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
        d->resize(620, 400);
    }
    ~FileDialog() { delete d; }

    QDialog *d;
    QComboBox *m_location;
    QToolButton *m_tools = nullptr;
    QListWidget *m_list;
    QLineEdit *m_name;
    QComboBox *m_type;
    QPushButton *m_accept;
    QVBoxLayout *m_extra;
    QHBoxLayout *m_top = nullptr;
    QHBoxLayout *m_listRow = nullptr;
    QString m_folder; // a folder of the disk, or one of the places that are none
    // The picture dialogs (插入图片, 工作表背景): their 视图 and its 预览 box.
    bool m_pictures = false;
    QString m_view = QStringLiteral("list"); // list, details, thumbnails, preview
    QLabel *m_preview = nullptr;

    // Made a picture dialog: 所有图片, the 视图 button, `acceptText` on the accept button.
    void pictureMode(const QString &acceptText)
    {
        m_pictures = true;
        m_accept->setText(acceptText);
        {
            QSignalBlocker block(m_type);
            m_type->clear();
            for (const FileType &t : pictureTypes())
                m_type->addItem(QString::fromUtf8(t.label), QString());
        }
        auto *views = new QToolButton(d);
        views->setObjectName(QStringLiteral("views"));
        views->setText(QStringLiteral("视图"));
        views->setToolTip(QStringLiteral("视图"));
        views->setIcon(d->style()->standardIcon(QStyle::SP_FileDialogListView));
        views->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Popped up under the button without a loop of its own, as the toolbars' menus are.
        auto *menu = new QMenu(views);
        menu->setObjectName(QStringLiteral("viewsMenu"));
        const std::pair<const char *, const char *> choices[] = {
            {"thumbnails", "缩略图(&U)"}, {"list", "列表(&L)"}, {"details", "详细信息(&D)"}, {"preview", "预览(&W)"}};
        for (const auto &[id, text] : choices) {
            QAction *a = menu->addAction(QString::fromUtf8(text));
            a->setObjectName(QString::fromLatin1(id));
            a->setCheckable(true);
            a->setChecked(m_view == QLatin1String(id));
            QObject::connect(a, &QAction::triggered, d, [this, menu, a, id = QString::fromLatin1(id)] {
                for (QAction *other : menu->actions())
                    other->setChecked(other == a);
                setView(id);
            });
        }
        QObject::connect(views, &QToolButton::clicked, menu, [views, menu] { menu->popup(views->mapToGlobal(QPoint(0, views->height()))); });
        m_top->insertWidget(m_top->count() - 1, views);
        m_preview = new QLabel(d);
        m_preview->setObjectName(QStringLiteral("preview"));
        m_preview->setFixedSize(180, 180);
        m_preview->setAlignment(Qt::AlignCenter);
        m_preview->setFrameShape(QFrame::StyledPanel);
        m_preview->hide();
        m_listRow->addWidget(m_preview);
        QObject::connect(m_list, &QListWidget::currentItemChanged, d, [this] { showPreview(); });
    }

    void setView(const QString &view)
    {
        m_view = view;
        const bool thumbnails = view == QLatin1String("thumbnails");
        m_list->setViewMode(thumbnails ? QListView::IconMode : QListView::ListMode);
        m_list->setIconSize(thumbnails ? QSize(80, 80) : QSize(16, 16));
        m_list->setGridSize(thumbnails ? QSize(104, 108) : QSize());
        m_list->setMovement(QListView::Static);
        m_list->setResizeMode(QListView::Adjust);
        m_preview->setVisible(view == QLatin1String("preview"));
        fill();
    }

    void showPreview()
    {
        if (!m_preview || !m_preview->isVisible())
            return;
        const QListWidgetItem *item = m_list->currentItem();
        const StoredFile *file = item && !item->data(Qt::UserRole + 1).toBool() ? m_disk.find(item->data(Qt::UserRole).toString()) : nullptr;
        if (file && file->kind == StoredFile::Kind::Picture)
            m_preview->setPixmap(pictureThumbnail(*file, QSize(170, 170)));
        else
            m_preview->clear();
    }

    const std::vector<FileType> &types() const { return m_pictures ? pictureTypes() : m_saving ? saveTypes() : openTypes(); }

    bool isFolder() const { return m_disk.hasFolder(m_folder); }

    // Shows `where`: a folder of the disk, or 桌面, 我的电脑 ….
    void go(const QString &where)
    {
        m_folder = FileStore::normalise(where).value_or(where);
        fillLocations();
        fill();
    }

    void goUp()
    {
        if (m_folder == kDocuments || m_folder == kComputer)
            return go(kDesktop);
        if (!isFolder())
            return;
        const QString parent = FileStore::folderOf(m_folder);
        go(parent == m_folder ? kComputer : parent);
    }

    void fillLocations()
    {
        QSignalBlocker block(m_location);
        m_location->clear();
        auto add = [this](const QString &label, const QString &where, QStyle::StandardPixmap icon, int depth) {
            m_location->addItem(d->style()->standardIcon(icon), QString(depth * 2, u' ') + label, where);
        };
        add(kDesktop, kDesktop, QStyle::SP_DesktopIcon, 0);
        add(kDocuments, kDocuments, QStyle::SP_DirHomeIcon, 1);
        // The folders under 我的文档 on the way to the one shown.
        QStringList chain;
        for (QString at = m_folder; isFolder() && FileStore::folderOf(at) != at; at = FileStore::folderOf(at))
            chain.prepend(at);
        const bool inDocuments = m_folder.startsWith(kDocuments);
        int depth = 2;
        if (inDocuments) {
            for (const QString &f : chain)
                add(FileStore::nameOf(f), f, QStyle::SP_DirOpenIcon, depth++);
        }
        add(kComputer, kComputer, QStyle::SP_ComputerIcon, 1);
        for (const QString &drive : {QStringLiteral("C:\\"), QStringLiteral("D:\\")}) {
            add(driveLabel(drive), drive, QStyle::SP_DriveHDIcon, 2);
            if (!inDocuments && m_folder.startsWith(drive, Qt::CaseInsensitive)) {
                depth = 3;
                for (const QString &f : chain)
                    add(FileStore::nameOf(f), f, QStyle::SP_DirOpenIcon, depth++);
            }
        }
        add(kNetwork, kNetwork, QStyle::SP_DriveNetIcon, 1);
        const int at = m_location->findData(m_folder);
        m_location->setCurrentIndex(std::max(0, at));
    }

    void addEntry(const QString &label, const QString &where, QStyle::StandardPixmap icon, bool folder)
    {
        auto *item = new QListWidgetItem(d->style()->standardIcon(icon), label, m_list);
        item->setData(Qt::UserRole, where);
        item->setData(Qt::UserRole + 1, folder);
    }

    // The folder's subfolders, then its files of the chosen type.
    void fill()
    {
        m_list->clear();
        if (m_folder == kDesktop) {
            addEntry(kDocuments, kDocuments, QStyle::SP_DirHomeIcon, true);
            addEntry(kComputer, kComputer, QStyle::SP_ComputerIcon, true);
            return;
        }
        if (m_folder == kComputer) {
            for (const QString &drive : {QStringLiteral("C:\\"), QStringLiteral("D:\\")})
                addEntry(driveLabel(drive), drive, QStyle::SP_DriveHDIcon, true);
            addEntry(kDocuments, kDocuments, QStyle::SP_DirHomeIcon, true);
            return;
        }
        if (!isFolder())
            return;
        for (const QString &sub : m_disk.folders(m_folder)) {
            const QString path = m_folder.endsWith(u'\\') ? m_folder + sub : m_folder + u'\\' + sub;
            addEntry(sub, path, QStyle::SP_DirIcon, true);
        }
        const QStringList extensions = types()[size_t(std::max(0, m_type->currentIndex()))].extensions;
        for (const StoredFile *file : m_disk.files(m_folder)) {
            const QString name = FileStore::nameOf(file->path);
            const QString extension = name.section(u'.', -1).toLower();
            if (!extensions.isEmpty() && (!name.contains(u'.') || !extensions.contains(extension)))
                continue;
            addEntry(name, file->path, QStyle::SP_FileIcon, false);
            if (!m_pictures || file->kind != StoredFile::Kind::Picture)
                continue;
            QListWidgetItem *item = m_list->item(m_list->count() - 1);
            if (m_view == QLatin1String("thumbnails"))
                item->setIcon(QIcon(pictureThumbnail(*file, QSize(80, 80))));
            else if (m_view == QLatin1String("details"))
                item->setText(QStringLiteral("%1    %2 x %3").arg(name).arg(file->width).arg(file->height));
        }
        if (m_pictures && m_view != QLatin1String("list") && m_list->count())
            showPreview();
    }

    // The path the name box and the folder shown give; empty (told) when none.
    QString chosenPath(const QString &extension)
    {
        const QString typed = m_name->text().trimmed();
        if (typed.isEmpty())
            return {};
        QString path;
        if (const auto absolute = FileStore::normalise(typed); absolute && (typed.contains(u':') || typed.startsWith(kDocuments)))
            path = *absolute;
        else if (isFolder())
            path = FileStore::normalise(m_folder + u'\\' + typed).value_or(QString());
        else
            path = FileStore::normalise(kDocuments + u'\\' + typed).value_or(QString());
        if (path.isEmpty() || FileStore::nameOf(path).isEmpty()) {
            warn(d, QStringLiteral("文件名无效。"));
            return {};
        }
        if (!extension.isEmpty() && !FileStore::nameOf(path).contains(u'.'))
            path += u'.' + extension;
        return path;
    }

private:
    const FileStore &m_disk;
    bool m_saving;
};

QString optionsText(const SaveOptions &o)
{
    QStringList parts{QStringLiteral("type=") + o.type};
    if (!o.openPassword.isEmpty())
        parts << quoteWord(QStringLiteral("password=") + o.openPassword);
    if (!o.modifyPassword.isEmpty())
        parts << quoteWord(QStringLiteral("modify=") + o.modifyPassword);
    if (o.readOnly)
        parts << QStringLiteral("readonly=1");
    if (o.backup)
        parts << QStringLiteral("backup=1");
    if (o.sheet > 0)
        parts << QStringLiteral("sheet=%1").arg(o.sheet);
    if (!o.title.isEmpty())
        parts << quoteWord(QStringLiteral("title=") + o.title);
    return parts.join(u' ');
}

// 确认密码: the password typed once more; false when cancelled or not the same (told).
bool confirmPassword(QWidget *parent, const QString &password, const QString &prompt)
{
    QDialog *d = makeDialog(parent, QStringLiteral("确认密码"), "confirmPassword");
    auto *layout = new QVBoxLayout(d);
    auto *label = new QLabel(prompt, d);
    layout->addWidget(label);
    auto *again = new QLineEdit(d);
    again->setObjectName(QStringLiteral("again"));
    again->setEchoMode(QLineEdit::Password);
    label->setBuddy(again);
    layout->addWidget(again);
    auto *caution = new QLabel(QStringLiteral("警告：如果丢失或忘记密码，则无法将其恢复。建议将密码及其相应工作簿和工作表名称的列表保存在安全的地方。"
                                              "（请记住，密码是区分大小写的。）"),
                               d);
    caution->setWordWrap(true);
    caution->setMaximumWidth(320);
    layout->addWidget(caution);
    layout->addWidget(okCancel(d));
    const bool typed = d->exec() == QDialog::Accepted;
    const bool same = again->text() == password;
    delete d;
    if (typed && !same)
        warn(parent, velmora::formula::passwordMismatchMessage());
    return typed && same;
}

} // namespace

bool confirmNewPasswords(QWidget *parent, const SaveOptions &before, const QString &open, const QString &modify)
{
    if (!open.isEmpty() && open != before.openPassword
        && !confirmPassword(parent, open, QStringLiteral("请再次键入打开权限密码(&R)。")))
        return false;
    return modify.isEmpty() || modify == before.modifyPassword
           || confirmPassword(parent, modify, QStringLiteral("请再次键入修改权限密码(&R)。"));
}

std::optional<bool> shareWorkbook(QWidget *parent, bool shared, const QString &user)
{
    QDialog *d = makeDialog(parent, QStringLiteral("共享工作簿"), "shareDialog");
    auto *layout = new QVBoxLayout(d);
    auto *tabs = new QTabWidget(d);
    tabs->setObjectName(QStringLiteral("tabs"));
    auto *edit = new QWidget(tabs);
    auto *editLayout = new QVBoxLayout(edit);
    auto *allow = new QCheckBox(QStringLiteral("允许多用户同时编辑，同时允许工作簿合并(&A)"), edit);
    allow->setObjectName(QStringLiteral("allowEditing"));
    allow->setChecked(shared);
    editLayout->addWidget(allow);
    editLayout->addWidget(new QLabel(QStringLiteral("正在使用本工作簿的用户(&W):"), edit));
    auto *users = new QListWidget(edit);
    users->setObjectName(QStringLiteral("users"));
    users->addItem(QStringLiteral("%1 - (独占) - %2").arg(user, QDate::currentDate().toString(QStringLiteral("yyyy-M-d"))));
    editLayout->addWidget(users);
    tabs->addTab(edit, QStringLiteral("编辑"));
    // 高级: 修订 and the updates, as they stand; not part of what a question asks.
    auto *advanced = new QWidget(tabs);
    auto *advancedLayout = new QVBoxLayout(advanced);
    for (const QString &line : {QStringLiteral("修订：保存修订记录 30 天"), QStringLiteral("更新：保存文件时"),
                                QStringLiteral("用户间修订冲突：询问保存哪些修订信息"), QStringLiteral("在个人视图中包括：打印设置、筛选设置")}) {
        auto *label = new QLabel(line, advanced);
        label->setEnabled(false);
        advancedLayout->addWidget(label);
    }
    advancedLayout->addStretch();
    tabs->addTab(advanced, QStringLiteral("高级"));
    layout->addWidget(tabs);
    layout->addWidget(okCancel(d));
    std::optional<bool> chosen;
    if (d->exec() == QDialog::Accepted)
        chosen = allow->isChecked();
    delete d;
    return chosen;
}

bool generalOptions(QWidget *parent, SaveOptions &options)
{
    QDialog *d = makeDialog(parent, QStringLiteral("保存选项"), "generalOptions");
    auto *layout = new QVBoxLayout(d);
    auto *backup = new QCheckBox(QStringLiteral("生成备份文件(&B)"), d);
    backup->setObjectName(QStringLiteral("backup"));
    backup->setChecked(options.backup);
    layout->addWidget(backup);
    auto *sharing = new QGroupBox(QStringLiteral("文件共享"), d);
    auto *form = new QFormLayout(sharing);
    auto *open = new QLineEdit(options.openPassword, sharing);
    open->setObjectName(QStringLiteral("openPassword"));
    auto *modify = new QLineEdit(options.modifyPassword, sharing);
    modify->setObjectName(QStringLiteral("modifyPassword"));
    for (QLineEdit *e : {open, modify}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(15);
    }
    form->addRow(QStringLiteral("打开权限密码(&O):"), open);
    form->addRow(QStringLiteral("修改权限密码(&M):"), modify);
    auto *readOnly = new QCheckBox(QStringLiteral("建议只读(&R)"), sharing);
    readOnly->setObjectName(QStringLiteral("readOnly"));
    readOnly->setChecked(options.readOnly);
    form->addRow(readOnly);
    layout->addWidget(sharing);
    QDialogButtonBox *buttons = okCancel(d);
    layout->addWidget(buttons);
    // 确定 asks each new password again; a mismatch keeps this dialog open.
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, d, [&] {
        if (confirmNewPasswords(d, options, open->text(), modify->text()))
            d->accept();
    });
    const bool accepted = d->exec() == QDialog::Accepted;
    if (accepted) {
        options.backup = backup->isChecked();
        options.openPassword = open->text();
        options.modifyPassword = modify->text();
        options.readOnly = readOnly->isChecked();
    }
    delete d;
    return accepted;
}

QString saveAs(QWidget *parent, const Workbook &book, const QString &name, bool webPage)
{
    FileDialog f(parent, book.disk(), true, QStringLiteral("另存为"), "saveAsDialog");
    SaveOptions options = book.file().options;
    options.sheet = 0;
    options.title.clear();
    const QString shown = book.file().path.isEmpty() ? name : FileStore::nameOf(book.file().path);
    QString start = book.file().path.isEmpty() ? kDocuments : FileStore::folderOf(book.file().path);
    if (!book.disk().hasFolder(start))
        start = kDocuments;
    if (webPage)
        options.type = QStringLiteral("html");
    f.m_type->setCurrentIndex(std::max(0, f.m_type->findData(options.type)));
    f.m_name->setText(webPage || shown.section(u'.', -1).isEmpty() || !shown.contains(u'.') ? shown.section(u'.', 0, 0) : shown);
    f.go(start);

    // 工具's menu: 常规选项 (also for a web page, as its own options).
    auto *tools = new QMenu(f.d);
    tools->setObjectName(QStringLiteral("toolsMenu"));
    QAction *general = tools->addAction(QStringLiteral("常规选项(&G)..."));
    general->setObjectName(QStringLiteral("generalOptions"));
    f.m_tools->setMenu(tools);
    QObject::connect(general, &QAction::triggered, f.d, [&] { generalOptions(f.d, options); });

    // 另存为网页: 整个工作簿 or the sheet shown, and the page's title.
    QRadioButton *whole = nullptr;
    QRadioButton *selection = nullptr;
    QLabel *titleShown = nullptr;
    if (webPage) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("保存："), f.d));
        whole = new QRadioButton(QStringLiteral("整个工作簿(&W)"), f.d);
        whole->setObjectName(QStringLiteral("wholeBook"));
        whole->setChecked(true);
        selection = new QRadioButton(QStringLiteral("选择(&E)：工作表"), f.d);
        selection->setObjectName(QStringLiteral("selectionSheet"));
        row->addWidget(whole);
        row->addWidget(selection);
        row->addStretch();
        f.m_extra->addLayout(row);
        auto *titleRow = new QHBoxLayout;
        titleRow->addWidget(new QLabel(QStringLiteral("页标题："), f.d));
        titleShown = new QLabel(f.d);
        titleShown->setObjectName(QStringLiteral("pageTitle"));
        titleRow->addWidget(titleShown, 1);
        auto *change = new QPushButton(QStringLiteral("更改标题(&C)..."), f.d);
        change->setObjectName(QStringLiteral("changeTitle"));
        titleRow->addWidget(change);
        f.m_extra->addLayout(titleRow);
        QObject::connect(change, &QPushButton::clicked, f.d, [&] {
            const QString title = askText(f.d, QStringLiteral("设置页标题"), QStringLiteral("页标题(&T):"), options.title);
            if (!title.isNull()) {
                options.title = title;
                titleShown->setText(title);
            }
        });
    }

    QString step;
    QObject::connect(f.m_accept, &QPushButton::clicked, f.d, [&] {
        const QString type = f.m_type->currentData().toString();
        const QString path = f.chosenPath(SaveOptions::extension(type));
        if (path.isEmpty())
            return;
        if (!book.disk().hasFolder(FileStore::folderOf(path)))
            return warn(f.d, QStringLiteral("找不到“%1”。请检查文件名是否正确。").arg(FileStore::folderOf(path)));
        bool replace = false;
        if (book.disk().find(path)) {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("另存为"),
                            QStringLiteral("“%1”已经存在。\n是否要替换它？").arg(path), QMessageBox::Yes | QMessageBox::No, f.d);
            box.setObjectName(QStringLiteral("replaceQuestion"));
            box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
            box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
            if (box.exec() != QMessageBox::Yes)
                return;
            replace = true;
        }
        SaveOptions chosen = options;
        chosen.type = type;
        if (selection && selection->isChecked())
            chosen.sheet = book.active() + 1;
        step = QStringLiteral("saveas %1 %2").arg(quoteWord(path), optionsText(chosen));
        if (replace)
            step += QStringLiteral(" replace");
        f.d->accept();
    });
    f.m_name->setFocus();
    f.m_name->selectAll();
    if (f.d->exec() != QDialog::Accepted)
        step.clear();
    return step;
}

QString open(QWidget *parent, const FileStore &disk, const QString &folder, const QString &title)
{
    FileDialog f(parent, disk, false, title, "openDialog");
    f.go(disk.hasFolder(folder) ? folder : kDocuments);
    QString chosen;
    QObject::connect(f.m_accept, &QPushButton::clicked, f.d, [&] {
        const QString typed = f.m_name->text().trimmed();
        if (typed.isEmpty())
            return;
        // A folder's name typed goes into it.
        const QString path = f.chosenPath(QString());
        if (path.isEmpty())
            return;
        if (disk.hasFolder(path)) {
            f.m_name->clear();
            return f.go(path);
        }
        const StoredFile *file = disk.find(path);
        if (!file)
            return warn(f.d, QStringLiteral("找不到“%1”。请检查文件名是否正确。").arg(path));
        chosen = file->path;
        f.d->accept();
    });
    f.m_name->setFocus();
    if (f.d->exec() != QDialog::Accepted)
        chosen.clear();
    return chosen;
}

QString openPicture(QWidget *parent, const FileStore &disk, const QString &folder, const QString &title, const char *name)
{
    FileDialog f(parent, disk, false, title, name);
    f.pictureMode(QStringLiteral("插入(&S)"));
    f.go(disk.hasFolder(folder) ? folder : kDocuments);
    QString chosen;
    QObject::connect(f.m_accept, &QPushButton::clicked, f.d, [&] {
        if (f.m_name->text().trimmed().isEmpty())
            return;
        const QString path = f.chosenPath(QString());
        if (path.isEmpty())
            return;
        if (disk.hasFolder(path)) {
            f.m_name->clear();
            return f.go(path);
        }
        const StoredFile *file = disk.find(path);
        if (!file)
            return warn(f.d, QStringLiteral("找不到“%1”。请检查文件名是否正确。").arg(path));
        if (file->kind != StoredFile::Kind::Picture)
            return warn(f.d, QStringLiteral("无法插入图片“%1”：它不是图片文件。").arg(FileStore::nameOf(file->path)));
        chosen = file->path;
        f.d->accept();
    });
    f.m_name->setFocus();
    if (f.d->exec() != QDialog::Accepted)
        chosen.clear();
    return chosen;
}

namespace {

// The 密码 box of a file: its words over the 密码 line; `edit` the line.
QDialog *passwordBox(QWidget *parent, const QString &text, const char *name, QLineEdit **edit)
{
    QDialog *d = makeDialog(parent, QStringLiteral("密码"), name);
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(new QLabel(text, d));
    *edit = new QLineEdit(d);
    (*edit)->setObjectName(QStringLiteral("password"));
    (*edit)->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("密码(&P):"), *edit);
    layout->addLayout(form);
    return d;
}

} // namespace

QString askPassword(QWidget *parent, const QString &fileName)
{
    QLineEdit *edit = nullptr;
    QDialog *d = passwordBox(parent, QStringLiteral("“%1”有密码保护。").arg(fileName), "passwordDialog", &edit);
    d->layout()->addWidget(okCancel(d));
    const QString typed = d->exec() == QDialog::Accepted ? edit->text() : QString();
    delete d;
    return typed;
}

QString askWritePassword(QWidget *parent, const QString &fileName, bool *readOnly)
{
    *readOnly = false;
    QLineEdit *edit = nullptr;
    QDialog *d = passwordBox(parent, QStringLiteral("“%1”有密码保护，请输入密码以获取写权限，或以只读方式打开。").arg(fileName),
                             "writePasswordDialog", &edit);
    auto *buttons = new QDialogButtonBox(d);
    QPushButton *readOnlyButton = buttons->addButton(QStringLiteral("只读(&R)"), QDialogButtonBox::ActionRole);
    readOnlyButton->setObjectName(QStringLiteral("readOnly"));
    QPushButton *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
    QObject::connect(readOnlyButton, &QPushButton::clicked, d, [d, readOnly] {
        *readOnly = true;
        d->accept();
    });
    d->layout()->addWidget(buttons);
    QString typed;
    if (d->exec() == QDialog::Accepted)
        typed = *readOnly ? QStringLiteral("") : edit->text();
    delete d;
    return typed;
}

QStringList properties(QWidget *parent, const Workbook &book, const QString &name)
{
    QDialog *d = makeDialog(parent, QStringLiteral("%1 属性").arg(name), "propertiesDialog");
    auto *layout = new QVBoxLayout(d);
    auto *tabs = new QTabWidget(d);
    tabs->setObjectName(QStringLiteral("tabs"));
    layout->addWidget(tabs);

    // 常规 and 统计: what the file is, to read only.
    const QString path = book.file().path;
    auto readOnlyPage = [&](const QList<std::pair<QString, QString>> &rows) {
        auto *page = new QWidget(tabs);
        auto *form = new QFormLayout(page);
        for (const auto &[label, value] : rows) {
            auto *shown = new QLabel(value, page);
            shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
            form->addRow(label, shown);
        }
        return page;
    };
    tabs->addTab(readOnlyPage({{QStringLiteral("文件名:"), name},
                               {QStringLiteral("类型:"), path.isEmpty() ? QStringLiteral("工作簿") : QStringLiteral("工作表")},
                               {QStringLiteral("位置:"), path.isEmpty() ? QString() : FileStore::folderOf(path)},
                               {QStringLiteral("属性:"), book.file().options.readOnly ? QStringLiteral("只读") : QStringLiteral("存档")}}),
                 QStringLiteral("常规"));

    auto *summary = new QWidget(tabs);
    auto *form = new QFormLayout(summary);
    std::map<QString, QWidget *> fields;
    const QStringList labels{QStringLiteral("标题(&T):"), QStringLiteral("主题(&S):"), QStringLiteral("作者(&A):"),
                             QStringLiteral("经理(&M):"), QStringLiteral("单位(&O):"), QStringLiteral("类别(&E):"),
                             QStringLiteral("关键词(&K):"), QStringLiteral("备注(&C):")};
    const QStringList keys{QStringLiteral("title"), QStringLiteral("subject"), QStringLiteral("author"), QStringLiteral("manager"),
                           QStringLiteral("company"), QStringLiteral("category"), QStringLiteral("keywords"), QStringLiteral("comments")};
    for (int i = 0; i < propertyNames().size(); ++i) {
        const QString property = propertyNames()[i];
        const auto it = book.file().properties.find(property);
        const QString value = it == book.file().properties.end() ? QString() : it->second;
        QWidget *field;
        if (property == QLatin1String("备注")) {
            auto *edit = new QPlainTextEdit(value, summary);
            edit->setTabChangesFocus(true);
            edit->setFixedHeight(60);
            field = edit;
        } else {
            field = new QLineEdit(value, summary);
        }
        field->setObjectName(keys[i]);
        form->addRow(labels[i], field);
        fields[property] = field;
    }
    tabs->addTab(summary, QStringLiteral("摘要"));
    tabs->addTab(readOnlyPage({{QStringLiteral("工作表:"), QString::number(book.sheetCount())}}), QStringLiteral("统计"));
    tabs->setCurrentWidget(summary);
    d->setMinimumWidth(380);
    pageKeys(tabs);
    layout->addWidget(okCancel(d));

    QStringList steps;
    if (d->exec() == QDialog::Accepted) {
        for (const QString &property : propertyNames()) {
            QWidget *field = fields[property];
            auto *line = qobject_cast<QLineEdit *>(field);
            // A property is one line: 备注's breaks become spaces.
            const QString value = line ? line->text() : qobject_cast<QPlainTextEdit *>(field)->toPlainText().replace(u'\n', u' ');
            const auto it = book.file().properties.find(property);
            const QString before = it == book.file().properties.end() ? QString() : it->second;
            if (value.trimmed() != before)
                steps << QStringLiteral("property %1 %2").arg(property, quoteWord(value.trimmed())).trimmed();
        }
    }
    delete d;
    return steps;
}

} // namespace dialogs
