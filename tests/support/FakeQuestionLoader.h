#pragma once
// A stand-in for the question programs of the exam window: records what it
// was asked to start and close, and lets a test answer for the candidate.
#include "exam/QuestionLoader.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <memory>

struct FakeQuestionLog {
    QStringList events;     // "load 12", "close 12" in order
    QString current;        // the question "on screen"
    bool failNext = false;  // the next load fails with a message
    std::function<void(const QString &th)> onLoad; // e.g. answer it in the bank
    // Runs while the load "waits" for its program (busy() is true meanwhile).
    std::function<void(const QString &th)> duringWait;
    int loads() const { return events.filter(QStringLiteral("load ")).size(); }
};

class FakeQuestionLoader : public velmora::exam::QuestionLoader {
public:
    explicit FakeQuestionLoader(std::shared_ptr<FakeQuestionLog> log)
        : m_log(std::move(log)) {}
    ~FakeQuestionLoader() override { closeCurrent(); }

    bool load(const QString &th) override
    {
        closeCurrent();
        m_log->events << QStringLiteral("load ") + th;
        if (m_log->duringWait) {
            m_busy = true;
            m_cancelled = false;
            auto wait = std::exchange(m_log->duringWait, nullptr);
            wait(th);
            m_busy = false;
            if (m_cancelled) {
                m_message.clear();
                return false;
            }
        }
        if (m_log->failNext) {
            m_log->failNext = false;
            m_message = QStringLiteral("试题程序没有响应：") + th;
            return false;
        }
        m_message.clear();
        m_log->current = th;
        if (m_log->onLoad)
            m_log->onLoad(th);
        return true;
    }
    void closeCurrent() override
    {
        if (m_busy) {
            m_log->events << QStringLiteral("cancel");
            m_cancelled = true;
            return;
        }
        if (m_log->current.isEmpty())
            return;
        m_log->events << QStringLiteral("close ") + m_log->current;
        m_log->current.clear();
    }
    bool busy() const override { return m_busy; }
    QString lastMessage() const override { return m_message; }

    // Makes every exam window use a fake that writes to `log`.
    static void install(const std::shared_ptr<FakeQuestionLog> &log)
    {
        velmora::exam::setLoaderFactory([log](velmora::data::Bank &, QWidget *) {
            return std::make_unique<FakeQuestionLoader>(log);
        });
    }

private:
    std::shared_ptr<FakeQuestionLog> m_log;
    QString m_message;
    bool m_busy = false;
    bool m_cancelled = false;
};
