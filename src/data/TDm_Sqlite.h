#pragma once
// The data module: the shared connection every screen re-uses. The named
// statements of each screen live beside it as functions of the data layer.
#include "data/Bank.h"

#include <QObject>
#include <memory>

class TDm_Sqlite : public QObject {
    Q_OBJECT
public:
    // Builds the shared connection for the bank of `programFolder`.
    explicit TDm_Sqlite(const QString &programFolder, QObject *parent = nullptr);

    // DataModuleCreate: connects; throws velmora::data::DbError when the bank
    // cannot be opened (the caller reports it and start-up goes on).
    void DataModuleCreate();

    velmora::data::Bank &UniConnection_Crv() { return *m_bank; }

private:
    std::unique_ptr<velmora::data::Bank> m_bank;
};

extern TDm_Sqlite *Dm_Sqlite;
