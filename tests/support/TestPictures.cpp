#include "TestPictures.h"

#include "FixtureBank.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace testpictures {

QString ownImagesFolder(const FixtureFolder &folder)
{
    const QString images = folder.path() + QStringLiteral("images");
    if (QFileInfo(images).isSymLink())
        QFile::remove(images); // the link only, never the staged pictures
    QDir().mkpath(images);
    return images;
}

void write(const QString &imagesFolder, const QString &name, const QColor &colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(QDir(imagesFolder).filePath(name), nullptr, 100);
}

QColor shownColour(const QLabel *label)
{
    const QPixmap pixmap = label->pixmap();
    if (pixmap.isNull())
        return {};
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool shows(const QLabel *label, const QColor &colour)
{
    const QColor shown = shownColour(label);
    return shown.isValid() && qAbs(shown.red() - colour.red()) <= 8 && qAbs(shown.green() - colour.green()) <= 8
           && qAbs(shown.blue() - colour.blue()) <= 8;
}

} // namespace testpictures
