#include "data/QuestionProgramData.h"

#include "data/Bank.h"

#include <QVariant>

namespace velmora::data {

void clearHandle(Bank &bank, const QString &th)
{
    // A row already empty (NULL reads as empty too) is not written: the
    // launch then waits for no commit.
    bank.run(QStringLiteral("UPDATE sbsti SET jc = '' WHERE th = ? AND jc <> ''"), {th});
}

QString readHandle(Bank &bank, const QString &th)
{
    // Several rows for one number would be a broken bank; the first non-empty wins.
    const QVariant value = bank.scalar(
        QStringLiteral("SELECT jc FROM sbsti WHERE th = ? AND jc IS NOT NULL AND jc <> '' ORDER BY id LIMIT 1"),
        {th});
    return value.isValid() ? value.toString() : QString();
}

void setProgramMode(Bank &bank, const QString &dqwz)
{
    bank.run(QStringLiteral("UPDATE sbsti SET dqwz = ?"), {dqwz});
}

} // namespace velmora::data
