// Undo keeps a whole workbook per step: a workbook of a question is small,
// and a snapshot cannot miss a part of the state a step changed.
#include "Steps.h"
#include "Workbook.h"

namespace velmora::formula {

bool isViewStep(const QString &step)
{
    const steps::StepKind *kind = steps::findStep(step.trimmed().section(u' ', 0, 0));
    return kind && kind->undo == steps::StepUndo::NotUndone;
}

void Editor::reset(const Workbook &book)
{
    m_book = book;
    m_undo.clear();
    m_redo.clear();
}

bool Editor::run(const QString &step, QString *error)
{
    if (isViewStep(step))
        return m_book.run(step, error);
    Workbook before = m_book;
    if (!m_book.run(step, error))
        return false;
    m_undo.push_back(std::move(before));
    // Undo goes back 16 steps, as the candidates know it.
    if (m_undo.size() > 16)
        m_undo.erase(m_undo.begin());
    m_redo.clear();
    return true;
}

bool Editor::undo()
{
    if (m_undo.empty())
        return false;
    m_redo.push_back(m_book);
    const auto bars = m_book.hiddenBars(); // the window's bars are not the workbook's history
    const Options options = m_book.options(); // nor are the program's options
    // Nor is the disk: undo never takes a saved file back, nor the name it was saved under.
    FileStore disk = m_book.disk();
    const BookFile file = m_book.file();
    const bool allComments = m_book.allComments();
    m_book = std::move(m_undo.back());
    m_book.setHiddenBars(bars);
    m_book.options() = options;
    m_book.disk() = std::move(disk);
    m_book.setFile(file);
    m_book.setAllComments(allComments);
    m_book.keepCalculation();
    m_undo.pop_back();
    return true;
}

bool Editor::redo()
{
    if (m_redo.empty())
        return false;
    m_undo.push_back(m_book);
    const auto bars = m_book.hiddenBars();
    const Options options = m_book.options();
    FileStore disk = m_book.disk();
    const BookFile file = m_book.file();
    const bool allComments = m_book.allComments();
    m_book = std::move(m_redo.back());
    m_book.setHiddenBars(bars);
    m_book.options() = options;
    m_book.disk() = std::move(disk);
    m_book.setFile(file);
    m_book.setAllComments(allComments);
    m_book.keepCalculation();
    m_redo.pop_back();
    return true;
}

} // namespace velmora::formula
