#pragma once
// The home screen: the main window, the launcher of the four study modules.
#include <QWidget>
#include <functional>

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

public slots:
    void Img_ChapterClick();
    void Img_mnkcClick();
    void Img_shoucangClick();
    void Img_Error_ProblemClick();
    void imgMinClick();
    void imgCloseClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void openModule(int module);
    void openLink(const QString &url);

    Ui::TFrm_Navigation *ui;
};

extern TFrm_Navigation *Frm_Navigation;
