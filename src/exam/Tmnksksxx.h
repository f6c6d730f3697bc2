#pragma once
// Candidate information: a fixed candidate card, shown beside the exam toolbar.
#include <QPointer>
#include <QWidget>

namespace Ui { class Tmnksksxx; }

class Tmnksksxx : public QWidget {
    Q_OBJECT
public:
    explicit Tmnksksxx(QWidget *parent = nullptr);
    ~Tmnksksxx() override;

    // Shows it modelessly over `examWindow` with its top-left at `topLeft`
    // (screen coordinates); it stays usable while the exam window is modal.
    void showOver(QWidget *examWindow, const QPoint &topLeft);
    // Gives it back to the form set when the exam window goes.
    void release();

public slots:
    void BitBtn1Click();

private:
    Ui::Tmnksksxx *ui;
};

extern QPointer<Tmnksksxx> mnksksxx;
