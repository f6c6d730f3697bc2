// The catalogue of picture files: one entry per file the screens load.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

namespace art {

struct Picture
{
    QString name;                 // file name under images/, ending gives the format
    QSize size;
    std::function<QImage()> draw;
};

// Home screen, exit dialog, window buttons, study screen, practice viewer.
void addShellPictures(std::vector<Picture> &out);
// Exam room, login, transfer screen, candidate card, tips.
void addExamPictures(std::vector<Picture> &out);

std::vector<Picture> allPictures();

// The program's icon at `size` pixels (velmora_icon.png; velmora.ico on Windows).
QImage programIcon(int size);

}  // namespace art
