#include "AreaCommands.h"

#include <QSet>

namespace commands {

bool refusedOnAreas(const QString &id)
{
    static const QSet<QString> refused{
            QStringLiteral("actionCut"),          QStringLiteral("actionCopy"),          QStringLiteral("actionPaste"),
            QStringLiteral("actionPasteSpecial"), QStringLiteral("actionFillDown"),      QStringLiteral("actionFillRight"),
            QStringLiteral("actionFillUp"),       QStringLiteral("actionFillLeft"),      QStringLiteral("actionFillSheets"),
            QStringLiteral("actionSeries"),       QStringLiteral("actionInsertCells"),   QStringLiteral("deleteCells"),
            QStringLiteral("actionInsertRows"),   QStringLiteral("actionInsertColumns"), QStringLiteral("actionDeleteRows"),
            QStringLiteral("actionDeleteColumns"), QStringLiteral("actionSort"),         QStringLiteral("toolSortAscending"),
            QStringLiteral("toolSortDescending"), QStringLiteral("toolMerge"),           QStringLiteral("actionSubtotal"),
            QStringLiteral("actionAutoFilter"),   QStringLiteral("actionAdvancedFilter"), QStringLiteral("actionPivot"),
            QStringLiteral("actionDataForm"),     QStringLiteral("actionAutoFormat"),    QStringLiteral("toolPainter"),
    };
    return refused.contains(id);
}

bool usableWhileEditing(const QString &id)
{
    static const QSet<QString> usable{
            QStringLiteral("actionInsertFunction"), QStringLiteral("insertSymbol"),    QStringLiteral("specialSymbol"),
            QStringLiteral("toolBold"),             QStringLiteral("toolItalic"),      QStringLiteral("toolUnderline"),
            QStringLiteral("actionFormulaBar"),     QStringLiteral("actionStatusBar"), QStringLiteral("actionTaskPane"),
            QStringLiteral("actionAbout"),          QStringLiteral("toolHelp"),
    };
    // Showing or hiding a toolbar leaves the cells alone.
    return usable.contains(id) || id.startsWith(QLatin1String("toolbar"));
}

} // namespace commands
