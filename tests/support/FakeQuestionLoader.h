#pragma once
// A stand-in for the question programs of the exam window: records what it
// was asked to start and close, and lets a test answer for the candidate.
#include "exam/QuestionLoader.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <utility>
#include <memory>

struct FakeQuestionLog {
    QStringList events;     // "load 12", "close 12" in order
    QString current;        // the question "on screen"
    bool failNext = false;  // the next load fails with a message
    std::function<void(const QString &th)> onLoad; // e.g. answer it in the bank
    // Runs while the start "waits" for its program (busy() is true meanwhile),
    // from the event loop after start() has returned.
    std::function<void(const QString &th)> duringWait;
    int loads() const { return events.filter(QStringLiteral("load ")).size(); }
};

class FakeQuestionLoader : public velmora::exam::QuestionLoader {
public:
    explicit FakeQuestionLoader(std::shared_ptr<FakeQuestionLog> log)
        : m_log(std::move(log)) {}
    ~FakeQuestionLoader() override
    {
        if (std::exchange(m_busy, false))
            m_log->events << QStringLiteral("cancel");
        closeCurrent();
    }

    // Finishes at once, unless a test waits: then the wait runs from the
    // event loop, as a real program's would, and the start ends after it.
    bool start(const QString &th) override
    {
        if (m_busy)
            return false;
        closeCurrent();
        m_log->events << QStringLiteral("load ") + th;
        if (!m_log->duringWait) {
            complete(th);
            return true;
        }
        m_busy = true;
        QTimer::singleShot(0, this, [this, th, wait = std::exchange(m_log->duringWait, nullptr)] {
            wait(th);
            if (!m_busy)
                return; // cancelled meanwhile, and already reported
            m_busy = false;
            complete(th);
        });
        return true;
    }
    void closeCurrent() override
    {
        if (m_busy) {
            m_log->events << QStringLiteral("cancel");
            m_busy = false;
            m_message.clear();
            emit finished(false);
            return;
        }
        if (m_log->current.isEmpty())
            return;
        m_log->events << QStringLiteral("close ") + m_log->current;
        m_log->current.clear();
    }
    bool busy() const override { return m_busy; }
    // The question on screen crashes: its program is gone.
    void endCurrent()
    {
        if (m_log->current.isEmpty())
            return;
        m_log->events << QStringLiteral("ended ") + m_log->current;
        emit ended();
    }
    QString lastMessage() const override { return m_message; }

    // Makes every exam window use a fake that writes to `log`; `made`, when
    // given, names the latest one.
    static void install(const std::shared_ptr<FakeQuestionLog> &log, FakeQuestionLoader **made = nullptr)
    {
        velmora::exam::setLoaderFactory([log, made](velmora::data::Bank &, QWidget *) {
            auto loader = std::make_unique<FakeQuestionLoader>(log);
            if (made)
                *made = loader.get();
            return loader;
        });
    }

private:
    void complete(const QString &th)
    {
        if (m_log->failNext) {
            m_log->failNext = false;
            m_message = QStringLiteral("试题程序没有响应：") + th;
            emit finished(false);
            return;
        }
        m_message.clear();
        m_log->current = th;
        if (m_log->onLoad)
            m_log->onLoad(th);
        emit finished(true);
    }

    std::shared_ptr<FakeQuestionLog> m_log;
    QString m_message;
    bool m_busy = false;
};
