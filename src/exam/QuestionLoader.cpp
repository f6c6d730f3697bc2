#include "exam/QuestionLoader.h"

namespace velmora::exam {

namespace {
// Until the real question host is linked in, nothing can be started.
class NoQuestionPrograms : public QuestionLoader {
public:
    bool load(const QString &) override { return false; }
    void closeCurrent() override {}
    bool busy() const override { return false; }
    QString lastMessage() const override { return QStringLiteral("调用试题失败！！！"); }
};

LoaderFactory &current()
{
    static LoaderFactory factory = [](data::Bank &, QWidget *) -> std::unique_ptr<QuestionLoader> {
        return std::make_unique<NoQuestionPrograms>();
    };
    return factory;
}
} // namespace

void setLoaderFactory(LoaderFactory factory)
{
    current() = std::move(factory);
}

LoaderFactory loaderFactory()
{
    return current();
}

} // namespace velmora::exam
