#pragma once
// Hand-in confirmation, step 3.
#include "exam/HandInPrompt.h"

#include <QPointer>

namespace Ui { class Tmnksts3; }

class Tmnksts3 : public HandInPrompt {
    Q_OBJECT
public:
    explicit Tmnksts3(QWidget *parent = nullptr);
    ~Tmnksts3() override;

private:
    Ui::Tmnksts3 *ui;
};

// The newest instance (the one made at start-up until an exam makes its own).
extern QPointer<Tmnksts3> mnksts3;
