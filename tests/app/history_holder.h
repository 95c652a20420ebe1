// Another program holding a program folder's history: the helper
// qudrim_hold_history, which takes the folder's history lock, says so, and
// holds it until it is killed.
#pragma once

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace qudrim::testing {

class HistoryHolder {
public:
    HistoryHolder() = default;
    ~HistoryHolder() { kill(); }
    HistoryHolder(const HistoryHolder&) = delete;
    HistoryHolder& operator=(const HistoryHolder&) = delete;

    // Starts it on `folder` and waits (10 s at most) until it holds the
    // history; false, with a failure added, when it does not.
    bool start(const QString& folder)
    {
        process_.start(QStringLiteral(QUDRIM_HOLD_HISTORY), {folder});
        if (!process_.waitForStarted(10000)) {
            ADD_FAILURE() << process_.errorString().toStdString();
            return false;
        }
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        const QByteArray said = process_.readLine().trimmed();
        if (said != "taken") {
            ADD_FAILURE() << "the holder said \"" << said.toStdString() << "\"";
            return false;
        }
        return true;
    }
    qint64 pid() const { return process_.processId(); }
    // Ends it as a crash would: nothing of its own runs.
    void kill()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
};

}  // namespace qudrim::testing
