#pragma once
// Hand-in confirmation, step 2.
#include "exam/HandInPrompt.h"

#include <QPointer>

namespace Ui { class Tmnksts2; }

class Tmnksts2 : public HandInPrompt {
    Q_OBJECT
public:
    explicit Tmnksts2(QWidget *parent = nullptr);
    ~Tmnksts2() override;

private:
    Ui::Tmnksts2 *ui;
};

// The newest instance (the one made at start-up until an exam makes its own).
extern QPointer<Tmnksts2> mnksts2;
