// The question's disk: folders and files kept in maps by their folded path.
#include "FileStore.h"

#include "Workbook.h"

namespace velmora::formula {

namespace {

const QString kDocuments = QStringLiteral("我的文档");

QString folded(const QString &path)
{
    return path.toLower();
}

// A fact is one line: a text file's breaks and tabs written as a step writes them.
QString escaped(QString text)
{
    return text.replace(u'\\', QLatin1String("\\\\")).replace(u'\n', QLatin1String("\\n")).replace(u'\t', QLatin1String("\\t"));
}

} // namespace

const QStringList &SaveOptions::types()
{
    static const QStringList t{QStringLiteral("xls"), QStringLiteral("html"), QStringLiteral("xlt"), QStringLiteral("txt"),
                               QStringLiteral("csv"), QStringLiteral("xls95"), QStringLiteral("xml")};
    return t;
}

QString SaveOptions::extension(const QString &type)
{
    if (type == QLatin1String("xls95"))
        return QStringLiteral("xls");
    if (type == QLatin1String("html"))
        return QStringLiteral("htm");
    return type;
}

QString SaveOptions::toText() const
{
    QStringList parts{QStringLiteral("type=") + type};
    if (!openPassword.isEmpty())
        parts << QStringLiteral("password=") + openPassword;
    if (!modifyPassword.isEmpty())
        parts << QStringLiteral("modify=") + modifyPassword;
    if (readOnly)
        parts << QStringLiteral("readonly=1");
    if (backup)
        parts << QStringLiteral("backup=1");
    if (sheet > 0)
        parts << QStringLiteral("sheet=%1").arg(sheet);
    if (!title.isEmpty())
        parts << QStringLiteral("title=") + title;
    return parts.join(u';');
}

bool SaveOptions::set(const QString &key, const QString &value, QString *error)
{
    auto flag = [&](bool &target) {
        if (value != QLatin1String("0") && value != QLatin1String("1")) {
            if (error)
                *error = QStringLiteral("“%1”只能是0或1").arg(key);
            return false;
        }
        target = value == QLatin1String("1");
        return true;
    };
    if (key == QLatin1String("type")) {
        if (!types().contains(value)) {
            if (error)
                *error = QStringLiteral("没有“%1”这种保存类型").arg(value);
            return false;
        }
        type = value;
    } else if (key == QLatin1String("password") || key == QLatin1String("modify")) {
        // The dialog takes at most 15 characters.
        if (value.size() > 15) {
            if (error)
                *error = QStringLiteral("密码最多15个字符");
            return false;
        }
        (key == QLatin1String("password") ? openPassword : modifyPassword) = value;
    } else if (key == QLatin1String("readonly")) {
        return flag(readOnly);
    } else if (key == QLatin1String("backup")) {
        return flag(backup);
    } else if (key == QLatin1String("sheet")) {
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok || n < 0) {
            if (error)
                *error = QStringLiteral("工作表“%1”有误").arg(value);
            return false;
        }
        sheet = n;
    } else if (key == QLatin1String("title")) {
        title = value;
    } else {
        if (error)
            *error = QStringLiteral("未知的保存选项“%1”").arg(key);
        return false;
    }
    return true;
}

const QStringList &propertyNames()
{
    static const QStringList names{QStringLiteral("标题"), QStringLiteral("主题"), QStringLiteral("作者"), QStringLiteral("经理"),
                                   QStringLiteral("单位"), QStringLiteral("类别"), QStringLiteral("关键词"), QStringLiteral("备注")};
    return names;
}

FileStore::FileStore()
{
    for (const QString &root : {QStringLiteral("C:\\"), QStringLiteral("D:\\"), kDocuments})
        m_folders.emplace(folded(root), root);
}

bool FileStore::validName(const QString &name)
{
    static const QString bad = QStringLiteral("\\/:*?\"<>|");
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (bad.contains(c) || c.unicode() < 32)
            return false;
    }
    return true;
}

std::optional<QString> FileStore::normalise(const QString &path)
{
    QString p = path.trimmed();
    p.replace(u'/', u'\\');
    QString root;
    QString rest;
    if (p.size() >= 2 && p[1] == u':' && p[0].isLetter() && p[0].unicode() < 128) {
        root = p[0].toUpper() + QStringLiteral(":\\");
        rest = p.mid(2);
    } else if (p.compare(kDocuments, Qt::CaseInsensitive) == 0 || p.startsWith(kDocuments + u'\\')) {
        root = kDocuments;
        rest = p.mid(kDocuments.size());
    } else {
        return std::nullopt;
    }
    QStringList parts;
    for (const QString &part : rest.split(u'\\', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        // Windows drops trailing spaces and dots of a name.
        QString name = part;
        while (name.endsWith(u' ') || name.endsWith(u'.'))
            name.chop(1);
        if (!validName(name))
            return std::nullopt;
        parts << name;
    }
    if (parts.isEmpty())
        return root;
    return root == kDocuments ? root + u'\\' + parts.join(u'\\') : root + parts.join(u'\\');
}

QString FileStore::folderOf(const QString &path)
{
    const qsizetype at = path.lastIndexOf(u'\\');
    if (at < 0)
        return path;
    // "D:\x.xls" lies in "D:\", the drive's own folder keeps its backslash.
    return at == 2 && path[1] == u':' ? path.left(3) : path.left(at);
}

QString FileStore::nameOf(const QString &path)
{
    const qsizetype at = path.lastIndexOf(u'\\');
    return at < 0 || (at == 2 && path.size() == 3) ? QString() : path.mid(at + 1);
}

QString FileStore::factKey(const QString &path)
{
    QString key = path.toLower();
    if (key.size() >= 2 && key[1] == u':')
        key[0] = key[0].toUpper();
    return key;
}

bool FileStore::addFolder(const QString &path, QString *error)
{
    const auto p = normalise(path);
    if (!p) {
        if (error)
            *error = QStringLiteral("文件夹“%1”有误").arg(path);
        return false;
    }
    if (m_files.count(folded(*p))) {
        if (error)
            *error = QStringLiteral("已有同名的文件“%1”").arg(*p);
        return false;
    }
    const QString parent = folderOf(*p);
    if (parent != *p && !hasFolder(parent) && !addFolder(parent, error))
        return false;
    m_folders.emplace(folded(*p), *p);
    return true;
}

bool FileStore::hasFolder(const QString &path) const
{
    const auto p = normalise(path);
    return p && m_folders.count(folded(*p)) > 0;
}

const StoredFile *FileStore::find(const QString &path) const
{
    const auto p = normalise(path);
    if (!p)
        return nullptr;
    const auto it = m_files.find(folded(*p));
    return it == m_files.end() ? nullptr : &it->second;
}

bool FileStore::write(StoredFile file, QString *error)
{
    const auto p = normalise(file.path);
    if (!p || nameOf(*p).isEmpty()) {
        if (error)
            *error = QStringLiteral("文件名“%1”无效").arg(file.path);
        return false;
    }
    if (!hasFolder(folderOf(*p))) {
        if (error)
            *error = QStringLiteral("找不到文件夹“%1”").arg(folderOf(*p));
        return false;
    }
    if (m_folders.count(folded(*p))) {
        if (error)
            *error = QStringLiteral("已有同名的文件夹“%1”").arg(*p);
        return false;
    }
    const auto it = m_files.find(folded(*p));
    // A file replaced keeps the name it was first given, as Windows does.
    file.path = it == m_files.end() ? *p : it->second.path;
    m_files[folded(*p)] = std::move(file);
    return true;
}

bool FileStore::remove(const QString &path)
{
    const auto p = normalise(path);
    return p && m_files.erase(folded(*p)) > 0;
}

QStringList FileStore::folders(const QString &folder) const
{
    QStringList names;
    const auto p = normalise(folder);
    if (!p)
        return names;
    for (const auto &[key, path] : m_folders) {
        if (path != *p && folderOf(path).compare(*p, Qt::CaseInsensitive) == 0)
            names << nameOf(path);
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

std::vector<const StoredFile *> FileStore::files(const QString &folder) const
{
    std::vector<const StoredFile *> found;
    const auto p = normalise(folder);
    if (!p)
        return found;
    for (const auto &[key, file] : m_files) {
        if (folderOf(file.path).compare(*p, Qt::CaseInsensitive) == 0)
            found.push_back(&file);
    }
    std::sort(found.begin(), found.end(), [](const StoredFile *a, const StoredFile *b) {
        return nameOf(a->path).compare(nameOf(b->path), Qt::CaseInsensitive) < 0;
    });
    return found;
}

void FileStore::addFacts(QMap<QString, QString> &facts) const
{
    for (const auto &[key, file] : m_files) {
        const QString at = QStringLiteral("file ") + factKey(file.path);
        switch (file.kind) {
        case StoredFile::Kind::Picture:
            facts.insert(at, QStringLiteral("type=picture;color=%1;size=%2x%3").arg(file.colour).arg(file.width).arg(file.height));
            break;
        case StoredFile::Kind::Text:
            facts.insert(at, file.options.toText());
            facts.insert(at + QStringLiteral(" text"), escaped(file.text));
            break;
        case StoredFile::Kind::Workbook:
            facts.insert(at, file.options.toText());
            if (file.book) {
                const QMap<QString, QString> saved = file.book->facts();
                for (auto it = saved.begin(); it != saved.end(); ++it) {
                    // Where the cursor stood and which bars showed are the window's, not the file's.
                    if (!it.key().startsWith(QLatin1String("view ")))
                        facts.insert(at + u' ' + it.key(), it.value());
                }
            }
            break;
        }
    }
}

void FileStore::addRecent(const QString &path)
{
    for (qsizetype i = 0; i < m_recent.size(); ++i) {
        if (m_recent[i].compare(path, Qt::CaseInsensitive) == 0)
            m_recent.removeAt(i--);
    }
    m_recent.prepend(path);
    while (m_recent.size() > 9)
        m_recent.removeLast();
}

const QStringList &BookWindows::arrangements()
{
    static const QStringList a{QStringLiteral("tiled"), QStringLiteral("horizontal"), QStringLiteral("vertical"),
                               QStringLiteral("cascade")};
    return a;
}

void BookWindows::addFacts(QMap<QString, QString> &facts) const
{
    if (count > 1)
        facts.insert(QStringLiteral("view windows"), QString::number(count));
    QStringList numbers;
    for (int n : hidden)
        numbers << QString::number(n);
    if (!numbers.isEmpty())
        facts.insert(QStringLiteral("view hiddenwindows"), numbers.join(u','));
    if (!arrange.isEmpty())
        facts.insert(QStringLiteral("view arrange"), activeOnly ? arrange + QStringLiteral(";active") : arrange);
    if (!compare.isEmpty())
        facts.insert(QStringLiteral("view compare"), compare);
}

QString readOnlySaveMessage(const QString &name)
{
    return QStringLiteral("“%1”为只读文件。若要保存副本，请单击“确定”，然后在“另存为”对话框中为该工作簿命名。").arg(name);
}

QString backupName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return QStringLiteral("备份属于 %1.xlk").arg(dot > 0 ? name.left(dot) : name);
}

} // namespace velmora::formula
