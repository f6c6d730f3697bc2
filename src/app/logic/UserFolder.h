#pragma once
// Where the candidate's own files live. A program folder the user can write
// (the build tree, a portable copy) is used as it is. An installed, read-only
// one gets a per-user twin under the XDG data location: the bank is copied
// there once and is the user's from then on; everything else stays in the
// installed folder and is reached through symbolic links, so an upgrade
// brings new pictures and question programs without touching progress.
#include <QString>

namespace velmora {

struct FolderChoice {
    QString folder; // the program folder to use, with a trailing separator
    QString error;  // set when the user's folder could not be made; folder is then the installed one
};

// `installed`: the executable's folder. `userFolder`: the per-user twin to use
// when `installed` is not writable (defaultUserFolder() outside tests).
FolderChoice chooseProgramFolder(const QString &installed, const QString &userFolder);

// Makes or refreshes `userFolder` as the twin of `installed`: the bank copied
// when the user has none, links to every other installed entry. Returns what
// went wrong, empty on success.
QString prepareUserFolder(const QString &installed, const QString &userFolder);

// $XDG_DATA_HOME/velmora, ~/.local/share/velmora when that is not set.
QString defaultUserFolder();

} // namespace velmora
