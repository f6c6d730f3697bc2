/*
 * Holds the one Bank of the program folder, built at construction but opened only by
 * DataModuleCreate().
 */
#include "data/TDm_Sqlite.h"

TDm_Sqlite *Dm_Sqlite = nullptr;

TDm_Sqlite::TDm_Sqlite(const QString &programFolder, QObject *parent)
    : QObject(parent), m_bank(std::make_unique<velmora::data::Bank>(velmora::data::Bank::pathIn(programFolder)))
{
    setObjectName(QStringLiteral("Dm_Sqlite"));
}

void TDm_Sqlite::DataModuleCreate()
{
    m_bank->open();
}
