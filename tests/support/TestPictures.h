#pragma once
// Pictures a screen test controls: the fixture's images/ becomes a folder of
// the test's own (instead of the link to the staged artwork), so the test
// decides which files exist and what they show.
#include <QColor>
#include <QSize>
#include <QString>

class QLabel;
class FixtureFolder;

namespace testpictures {

// Replaces `folder`'s images/ with an empty folder; returns its path.
QString ownImagesFolder(const FixtureFolder &folder);
// Writes a picture of one colour; the file name's ending picks the format.
void write(const QString &imagesFolder, const QString &name, const QColor &colour, QSize size = {24, 24});
// The colour at the centre of what the label shows (invalid when it shows nothing).
QColor shownColour(const QLabel *label);
// Whether the label shows `colour` (within what JPEG changes).
bool shows(const QLabel *label, const QColor &colour);

} // namespace testpictures
