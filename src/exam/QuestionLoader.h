#pragma once
// How the exam window runs the question programs: start one and embed its
// window in the question panel, close it again. The real one waits for the
// program's handle; tests use a fake.
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace velmora::data { class Bank; }

namespace velmora::exam {

class QuestionLoader {
public:
    virtual ~QuestionLoader() = default;
    // Closes the question on screen, then starts question `th` and embeds
    // its window. False when that failed; lastMessage() says why.
    virtual bool load(const QString &th) = 0;
    // Closes the question on screen, if any, and waits for it to go.
    virtual void closeCurrent() = 0;
    // True while a load waits for its program.
    virtual bool busy() const = 0;
    // Empty after a refused re-entry or a success.
    virtual QString lastMessage() const = 0;
};

// Builds the loader of an exam window: its bank connection and its question panel.
using LoaderFactory = std::function<std::unique_ptr<QuestionLoader>(data::Bank &bank, QWidget *panel)>;

// The factory exam windows use; tests put a fake in.
void setLoaderFactory(LoaderFactory factory);
LoaderFactory loaderFactory();

} // namespace velmora::exam
