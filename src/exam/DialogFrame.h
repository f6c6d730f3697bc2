#pragma once
// The exam's small dialogs carry a caption without buttons, or none at all.
// Windows draws such a caption as asked. X11 window managers put their
// minimise, maximise and close buttons into every caption they draw, and
// those do nothing here: there the dialog has no caption from the system,
// as without a window manager, and draws its own border.
#include <Qt>

class QDialog;

namespace velmora::exam {

// Gives `dialog` (sized already) the frame of `titled` flags where the system
// draws it without buttons, and its own one-line border elsewhere.
void frameDialog(QDialog *dialog, Qt::WindowFlags titled);

} // namespace velmora::exam
