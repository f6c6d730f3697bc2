#include "exam/QuestionLoader.h"

#include "app/logic/ProgramFolder.h"
#include "practice/QuestionHost.h"

#include <QWidget>

#include <QSize>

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
    }

    bool load(const QString &th) override
    {
        using Outcome = practice::QuestionHost::Outcome;
        const Outcome outcome = m_host.load(th);
        // A container of its own native window puts the program's window
        // inside the question panel: clipped there and below the toolbar.
        if (outcome == Outcome::Embedded && m_host.container())
            m_host.container()->winId();
        // A refused re-entry or a cancelled wait is no failure to report.
        const bool quiet = outcome == Outcome::Embedded || outcome == Outcome::Busy || outcome == Outcome::Cancelled;
        m_message = quiet ? QString() : m_host.lastMessage();
        return outcome == Outcome::Embedded;
    }
    void closeCurrent() override { m_host.closeCurrent(); }
    bool busy() const override { return m_host.busy(); }
    QString lastMessage() const override { return m_message; }

private:
    practice::QuestionHost m_host;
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
