// 文件→新建 and 打开: other books, each in a window of its own, over the
// question's one disk. The question's own window stays the judged book.
#include "QuestionWindow.h"

#include "dialogs/FileDialogs.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

using velmora::formula::Editor;
using velmora::formula::FileStore;
using velmora::formula::StoredFile;
using velmora::formula::Workbook;

namespace {

// A box with 是, 否 and 取消, as the program's questions about books have them.
int yesNoCancel(QWidget *parent, QMessageBox::Icon icon, const QString &text, const char *name)
{
    QMessageBox box(icon, parent->windowTitle(), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setObjectName(QLatin1String(name));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    return box.exec();
}

} // namespace

QuestionWindow *QuestionWindow::openBook(const Workbook &book, const QString &given)
{
    // Unnamed: the next BookN no open window has.
    QString name = given;
    for (int n = 2; name.isEmpty(); ++n) {
        name = QStringLiteral("Book%1").arg(n);
        for (QuestionWindow *w : registry()) {
            if (w->bookName() == name)
                name.clear();
        }
    }
    auto editor = std::make_unique<Editor>();
    editor->reset(book);
    auto *window = new QuestionWindow(*editor);
    window->m_ownedEditor = std::move(editor);
    window->m_unsavedName = name;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->build();
    window->m_task->hide(); // the task belongs to the question's window
    window->setWindowTitle(name);
    window->refresh();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void QuestionWindow::shareDisk()
{
    for (QuestionWindow *other : registry()) {
        if (other == this)
            continue;
        other->m_editor.book().disk() = m_editor.book().disk();
        emit other->changed(); // the question's window is judged again
    }
}

void QuestionWindow::newBook()
{
    Workbook book;
    book.disk() = m_editor.book().disk();
    openBook(book, QString());
}

void QuestionWindow::openFile()
{
    const FileStore &disk = m_editor.book().disk();
    const QString start = m_editor.book().file().path.isEmpty() ? QStringLiteral("我的文档") : FileStore::folderOf(m_editor.book().file().path);
    const QString path = dialogs::open(this, disk, start);
    if (!path.isEmpty())
        openPath(path);
}

void QuestionWindow::openPath(const QString &path)
{
    const FileStore &disk = m_editor.book().disk();
    const StoredFile *file = disk.find(path);
    const QString name = FileStore::nameOf(path);
    auto tell = [this](const QString &text) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("openMessage"));
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        box.exec();
    };
    if (!file)
        return tell(QStringLiteral("找不到“%1”。请检查文件名是否正确，或该文件是否已被移动或删除。").arg(path));
    if (file->kind != StoredFile::Kind::Workbook || !file->book)
        return tell(QStringLiteral("“%1”的文件格式无法识别。").arg(name));
    for (QuestionWindow *w : registry()) {
        if (w->m_editor.book().file().path.compare(file->path, Qt::CaseInsensitive) == 0) {
            w->activateWindow();
            return status(QStringLiteral("“%1”已经打开").arg(name));
        }
    }
    if (!file->options.openPassword.isEmpty()) {
        const QString typed = dialogs::askPassword(this, name);
        if (typed.isNull())
            return;
        if (typed != file->options.openPassword)
            return tell(passwordWrongText());
    }
    // 修改权限密码: the password for writing, or 只读.
    bool readOnly = false;
    if (!file->options.modifyPassword.isEmpty()) {
        const QString typed = dialogs::askWritePassword(this, name, &readOnly);
        if (typed.isNull())
            return;
        if (!readOnly && typed != file->options.modifyPassword)
            return tell(passwordWrongText());
    }
    // 建议只读: the question, when the book may be written.
    if (file->options.readOnly && !readOnly) {
        const int answer = yesNoCancel(this, QMessageBox::Question,
                                       QStringLiteral("“%1”应以只读方式打开，除非需要对它进行更改。是否以只读方式打开？").arg(name),
                                       "readOnlyQuestion");
        if (answer == QMessageBox::Cancel)
            return;
        readOnly = answer == QMessageBox::Yes;
    }
    // One list of recent files for the program, on every book's disk.
    m_editor.book().disk().addRecent(file->path);
    shareDisk();
    Workbook book = *file->book;
    book.disk() = disk;
    velmora::formula::BookFile opened = book.file();
    opened.path = file->path;
    opened.readOnly = readOnly;
    book.setFile(opened);
    openBook(book, name);
}

QString QuestionWindow::passwordWrongText()
{
    return QStringLiteral("您所提供的密码不正确。请确认 CAPS LOCK 键是否处于正确的大小写状态。");
}

void QuestionWindow::saveBook()
{
    const auto &file = m_editor.book().file();
    if (file.readOnly) {
        // A book opened read-only is saved under another name only.
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        velmora::formula::readOnlySaveMessage(FileStore::nameOf(file.path)),
                        QMessageBox::Ok | QMessageBox::Cancel, this);
        box.setObjectName(QStringLiteral("readOnlyMessage"));
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
        if (box.exec() != QMessageBox::Ok)
            return;
    }
    if (file.path.isEmpty() || file.readOnly) {
        const QString step = dialogs::saveAs(this, m_editor.book(), bookName());
        if (!step.isEmpty())
            runStep(step);
    } else {
        runStep(QStringLiteral("save"));
    }
}

void QuestionWindow::closeBook()
{
    if (m_unsaved) {
        const int answer = yesNoCancel(this, QMessageBox::Warning, QStringLiteral("是否保存对“%1”的更改？").arg(bookName()),
                                       "saveChanges");
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes) {
            const QString step = m_editor.book().file().path.isEmpty()
                                     ? dialogs::saveAs(this, m_editor.book(), bookName())
                                     : QStringLiteral("save");
            // 另存为 cancelled, or the save refused: the book stays open.
            if (step.isEmpty() || !runStep(step))
                return;
        }
    }
    // The question's own book stays: it is what the question judges.
    if (!m_ownedEditor)
        return status(QStringLiteral("练习中不能关闭题目的工作簿"));
    close();
}
