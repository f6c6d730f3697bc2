#pragma once
// The question's own disk: folders and files its task declares (workbooks,
// text files, pictures) and the books the candidate saves. It lives in the
// question's state only; nothing here reaches the real disk.
//
// Paths are Windows paths: a drive ("D:\成绩\期末.xls") or 我的文档, the
// default folder ("我的文档\logo.bmp"). Names do not count case, and either
// slash will do. C:\, D:\ and 我的文档 are always there.
#include <QMap>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace velmora::formula {

class Workbook;

// How a book is saved: 另存为's 保存类型 and 工具→常规选项.
struct SaveOptions {
    // xls (工作簿), html (网页), xlt (模板), txt (文本文件(制表符分隔)), csv,
    // xls95 (5.0/95 工作簿), xml (XML 表格)
    QString type = QStringLiteral("xls");
    QString openPassword;   // 打开权限密码
    QString modifyPassword; // 修改权限密码
    bool readOnly = false;  // 建议只读
    bool backup = false;    // 生成备份文件
    int sheet = 0;          // 另存为网页 选择：工作表: the sheet (1-based); 0 the whole book
    QString title;          // 另存为网页's 标题
    bool operator==(const SaveOptions &) const = default;
    // "type=xls;password=123;modify=456;readonly=1;backup=1" (only what is set, type always).
    QString toText() const;
    // One "key=value" of a step; false (with why) for an unknown key or value.
    bool set(const QString &key, const QString &value, QString *error);
    static const QStringList &types();
    // The name's extension for a type ("xls" for xls95 too).
    static QString extension(const QString &type);
};

// 文件→属性's 摘要 fields in the order of the tab.
const QStringList &propertyNames();

// The book's windows as 窗口 shows them: 新建窗口 adds one (Book1:1,
// Book1:2 …), 隐藏 hides one, 重排窗口 arranges them, 并排比较 pairs the
// book with another open one. Not undone, as none of 窗口 is.
struct BookWindows {
    int count = 1;
    std::set<int> hidden;   // window numbers, 1-based
    QString arrange;        // tiled, horizontal, vertical, cascade; "" never arranged
    bool activeOnly = false; // 重排窗口's 当前活动工作簿的窗口
    QString compare;        // 并排比较's other book, "" none
    bool operator==(const BookWindows &) const = default;
    static const QStringList &arrangements();
    // The facts (view windows, view hiddenwindows, view arrange, view compare) where not the default.
    void addFacts(QMap<QString, QString> &facts) const;
};

// What the book knows of its file: where it was last saved or opened from
// (empty for a book never saved), how, and its 属性 (摘要: name -> text).
struct BookFile {
    QString path;
    SaveOptions options;
    std::map<QString, QString> properties;
    // Opened read-only (修改权限密码 not given, or 建议只读 taken): 保存 refused.
    bool readOnly = false;
    // 工具→共享工作簿: saved as a shared book, "[共享]" in the title.
    bool shared = false;
    BookWindows windows;
    bool operator==(const BookFile &) const = default;
};

// 保存 of a book opened read-only: the box's text, naming the file.
QString readOnlySaveMessage(const QString &name);
// The name 生成备份文件 gives the previous version of `name` ("备份属于 期末.xlk").
QString backupName(const QString &name);

struct StoredFile {
    enum class Kind { Workbook, Text, Picture };
    QString path; // as first written, drive letter upper case
    Kind kind = Kind::Workbook;
    std::shared_ptr<const Workbook> book; // Workbook: the book as saved
    SaveOptions options;                  // Workbook: how it was saved
    QString text;                         // Text: the content
    QString colour;                       // Picture: "#rrggbb"
    int width = 0;                        // Picture: pixels
    int height = 0;
};

class FileStore {
public:
    FileStore();

    // "d:/成绩//期末.xls" -> "D:\成绩\期末.xls"; nullopt for a path on no
    // drive and not under 我的文档, or with a name Windows refuses.
    static std::optional<QString> normalise(const QString &path);
    // The folder part and the name of a normalised path.
    static QString folderOf(const QString &path);
    static QString nameOf(const QString &path);
    // Whether a file name is one Windows takes (no \ / : * ? " < > |, not empty).
    static bool validName(const QString &name);

    // A folder and its parents; false (with why) for a bad path.
    bool addFolder(const QString &path, QString *error);
    bool hasFolder(const QString &path) const;
    // The file at `path`; null when there is none.
    const StoredFile *find(const QString &path) const;
    // Puts a file in its folder, replacing one of the same name; false (with
    // why) when the path is bad or its folder does not exist.
    bool write(StoredFile file, QString *error);
    bool remove(const QString &path);
    // A folder's subfolders and files by name, in name order.
    QStringList folders(const QString &folder) const;
    std::vector<const StoredFile *> files(const QString &folder) const;

    // Every file as facts (see docs/question-tasks.md): "file <key>" and,
    // for a workbook, "file <key> <fact>" for each of its saved facts.
    void addFacts(QMap<QString, QString> &facts) const;
    // The key a file's facts carry: its path with the drive's letter upper
    // case and every other letter lower case.
    static QString factKey(const QString &path);

    // The recently used files, newest first (文件 menu's foot): opened or
    // saved workbooks, and those a task declares. At most nine are kept; the
    // menu shows as many as 选项→常规 says.
    const QStringList &recent() const { return m_recent; }
    void addRecent(const QString &path);

private:
    QStringList m_recent;
    std::map<QString, QString> m_folders;  // key -> path as first written
    std::map<QString, StoredFile> m_files; // key -> file
};

} // namespace velmora::formula
