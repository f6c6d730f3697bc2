#pragma once
// A picture that acts as a button: it loads its hover, normal and pressed
// files from the program folder's images/ as the pointer enters, leaves or
// presses it. A pressed picture stays until the pointer leaves, or until the
// program hides its window (no leave comes then).
// From the keyboard it is a button too: Tab reaches it (a click does not give
// it focus, so a mouse user sees only the pictures), Space or Enter presses
// it, and the focus mark (ui/FocusMark) shows where the focus is.
// Assistive tools see a button named by its accessibleName (the text the
// picture shows).
#include <QLabel>
#include <QPixmap>

class QWidget;

// Reads program folder + "/images/" + file for a screen with `ratio` pixels
// per layout pixel (name@2x.ext where the screen is scaled and the file is
// there). Null when unreadable, with the reader's reason in `error`.
QPixmap loadPicture(const QString &file, qreal ratio, QString *error = nullptr);

// Loads program folder + "/images/" + file into the label. A missing or
// unreadable file is reported in the error box; the label keeps its picture.
bool ImageDown(const QString &file, QLabel *image);

class PictureButton : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString normalPicture READ normalPicture WRITE setNormalPicture)
    Q_PROPERTY(QString hoverPicture READ hoverPicture WRITE setHoverPicture)
    Q_PROPERTY(QString pressedPicture READ pressedPicture WRITE setPressedPicture)

public:
    explicit PictureButton(QWidget *parent = nullptr);

    QString normalPicture() const { return m_normal; }
    QString hoverPicture() const { return m_hover; }
    QString pressedPicture() const { return m_pressed; }
    // The normal picture is the control's resting look, shown at once.
    void setNormalPicture(const QString &file);
    void setHoverPicture(const QString &file) { m_hover = file; }
    void setPressedPicture(const QString &file) { m_pressed = file; }

    // The file the label shows now (empty before any picture).
    QString currentPicture() const { return m_current; }

    // Installs the description assistive tools read for every picture button.
    static void installAccessibility();

public slots:
    // As a click: for the keyboard and assistive tools.
    void click();

signals:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend bool ImageDown(const QString &file, QLabel *image);
    void load(const QString &file);
    void showResting();
    void showAsPointerIs();

    QString m_normal;
    QString m_hover;
    QString m_pressed;
    QString m_current;
    bool m_down = false;
    bool m_restingShown = false;
};

// A still picture from images/, part of a window's design (backgrounds).
class Picture : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    explicit Picture(QWidget *parent = nullptr);
    QString picture() const { return m_file; }
    void setPicture(const QString &file);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showPicture();

    QString m_file;
    bool m_shown = false;
};
