#include "exam/QuestionLoader.h"

#include "app/logic/ProgramFolder.h"
#include "host/ProgramWatch.h"
#include "host/QuestionHost.h"

#include <QSize>
#include <QWidget>

namespace velmora::exam {

namespace {
// The exam's use of the question program contract: shown (5), 900 x 700 in
// the question panel; the row's handle stays after embedding.
class HostedQuestions : public QuestionLoader {
public:
    HostedQuestions(data::Bank &bank, QWidget *panel)
        : m_host(bank, panel, QSize(900, 700), 5)
    {
        m_host.setProgramFolder(programFolder());
        // Clipped to the question panel and kept below the toolbar.
        m_host.setNativeContainer(true);
        // Queued: the exam reacts (and may show a message) once the host's
        // own call has returned.
        connect(&m_host, &host::QuestionHost::finished, this, &HostedQuestions::started, Qt::QueuedConnection);
        connect(&m_watch, &host::ProgramWatch::ended, this, &HostedQuestions::programEnded);
    }

    bool start(const QString &th) override
    {
        m_watch.stop();
        return m_host.start(th);
    }
    void closeCurrent() override
    {
        m_watch.stop();
        m_host.closeCurrent();
    }
    bool busy() const override { return m_host.busy(); }
    QString lastMessage() const override { return m_message; }

private:
    void started(host::QuestionHost::Outcome outcome)
    {
        using Outcome = host::QuestionHost::Outcome;
        // A cancelled start is no failure to report.
        const bool quiet = outcome == Outcome::Embedded || outcome == Outcome::Cancelled;
        m_message = quiet ? QString() : m_host.lastMessage();
        if (outcome == Outcome::Embedded && !m_host.busy())
            m_watch.follow(m_host.programPid());
        emit finished(outcome == Outcome::Embedded);
    }

    void programEnded()
    {
        // Its empty container would hide whatever the panel says.
        if (QWidget *container = m_host.container())
            container->hide();
        emit ended();
    }

    host::QuestionHost m_host;
    host::ProgramWatch m_watch;
    QString m_message;
};

LoaderFactory defaultFactory()
{
    return [](data::Bank &bank, QWidget *panel) -> std::unique_ptr<QuestionLoader> {
        return std::make_unique<HostedQuestions>(bank, panel);
    };
}

LoaderFactory &current()
{
    static LoaderFactory factory = defaultFactory();
    return factory;
}
} // namespace

void setLoaderFactory(LoaderFactory factory)
{
    current() = factory ? std::move(factory) : defaultFactory();
}

LoaderFactory loaderFactory()
{
    return current();
}

} // namespace velmora::exam
