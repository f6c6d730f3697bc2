#pragma once
// How the exam window runs the question programs: start one and embed its
// window in the question panel, close it again. The real one waits for the
// program's handle without blocking; tests use a fake.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace velmora::data { class Bank; }

namespace velmora::exam {

class QuestionLoader : public QObject {
    Q_OBJECT
public:
    ~QuestionLoader() override = default;
    // Closes the question on screen, then starts question `th` and embeds its
    // window; finished() follows, possibly before this returns. False, with
    // nothing done, while another start runs.
    virtual bool start(const QString &th) = 0;
    // Closes the question on screen, if any; during a start it cancels it.
    virtual void closeCurrent() = 0;
    // True while a start or a close runs.
    virtual bool busy() const = 0;
    // Why the last start failed; empty after a success or a cancelled start.
    virtual QString lastMessage() const = 0;

signals:
    // A start has ended; `shown` when the question's window is in the panel.
    void finished(bool shown);
    // The question on screen went by itself: its program ended (crashed).
    // Its window is gone from the panel; the next start works as ever.
    void ended();
};

// Builds the loader of an exam window: its bank connection and its question panel.
using LoaderFactory = std::function<std::unique_ptr<QuestionLoader>(data::Bank &bank, QWidget *panel)>;

// The factory exam windows use; tests put a fake in.
void setLoaderFactory(LoaderFactory factory);
LoaderFactory loaderFactory();

} // namespace velmora::exam
