#pragma once
// The home screen: the main window, the launcher of the four study modules.
#include "home/logic/UpdateCheck.h"

#include <QWidget>
#include <functional>

class QTimer;
namespace Ui { class TFrm_Navigation; }

class TFrm_Navigation : public QWidget {
    Q_OBJECT
public:
    explicit TFrm_Navigation(QWidget *parent = nullptr);
    ~TFrm_Navigation() override;

    // The active study module: 1 chapters, 2 exam room, 3 favourites, 4 error book.
    int Main_Module = 0;

    // Tests replace the browser; the default opens the system's web browser.
    static void setUrlOpener(std::function<void(const QString &)> opener);

    // The automatic update check: one run, shortly after the screen is first
    // shown. Created switched off; the program arms it at start-up.
    QTimer *Timer1 = nullptr;
    void armAutomaticCheck();
    // The check behind Image6 and Timer1 (tests set its clock and network seams).
    velmora::update::UpdateCheck *updateCheck() const { return m_update; }

signals:
    // A module tile was pressed; the home screen has hidden itself.
    void moduleChosen(int module);

public slots:
    void Img_ChapterClick();
    void Img_mnkcClick();
    void Img_shoucangClick();
    void Img_Error_ProblemClick();
    void imgMinClick();
    void imgCloseClick();
    void Image6Click();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void openModule(int module);
    void openLink(const QString &url);
    void updateChecked(velmora::update::UpdateCheck::Outcome outcome);
    void setBusy(bool busy);

    velmora::update::UpdateCheck *m_update = nullptr;
    bool m_automaticArmed = false;
    bool m_busy = false;

    Ui::TFrm_Navigation *ui;
};

extern TFrm_Navigation *Frm_Navigation;
