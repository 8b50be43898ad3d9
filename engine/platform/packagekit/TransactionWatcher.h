#pragma once

#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QStringList>

namespace ferrow::platform::packagekit {

// Collects what one PackageKit transaction reports until it has finished (used by
// PackageKit.cpp only). Its slots take the transaction's signals.
class TransactionWatcher : public QObject {
    Q_OBJECT

public:
    QStringList packages; // the ids of Package signals with a wanted info value
    uint wantedInfo = 0;  // 0: every Package signal counts
    uint errorCode = 0;
    QString errorDetails;
    bool hasError = false;
    bool finished = false;
    uint exit = 0;
    QEventLoop loop;

public slots:
    void package(uint info, const QString& packageID, const QString& summary);
    void errorCodeReported(uint code, const QString& details);
    void finishedWith(uint exitCode, uint runtime);
};

} // namespace ferrow::platform::packagekit
