#pragma once
// What the three hand-in confirmations share: no close box, centred on the
// screen when shown, "交  卷" and "继续答题" reported as signals so that the
// exam window drives the chain without nested modal loops.
#include <QDialog>

class QPushButton;

class HandInPrompt : public QDialog {
    Q_OBJECT
public:
    explicit HandInPrompt(QWidget *parent = nullptr);

signals:
    void handIn();
    void continueExam();

public slots:
    // Only the two buttons leave a confirmation (Escape presses 继续答题).
    void reject() override {}

protected:
    void wireButtons(QPushButton *handInButton, QPushButton *continueButton);
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *m_continue = nullptr;
};
