#pragma once
// Hand-in confirmation, step 1.
#include "exam/HandInPrompt.h"

#include <QPointer>

namespace Ui { class Tmnksts1; }

class Tmnksts1 : public HandInPrompt {
    Q_OBJECT
public:
    explicit Tmnksts1(QWidget *parent = nullptr);
    ~Tmnksts1() override;

private:
    Ui::Tmnksts1 *ui;
};

// The newest instance (the one made at start-up until an exam makes its own).
extern QPointer<Tmnksts1> mnksts1;
