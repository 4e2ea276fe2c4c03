// The list of moves saved to its file, "xxx.xxx" in the working directory,
// and the text of the error box when that fails.
#pragma once

#include "platform/SaveFile.h"

#include <QString>

namespace platform {
class LineStore;
}

namespace hanoi {

// The file's name, without a folder: it is written into the working
// directory as it is at the moment of saving.
inline constexpr const char *kMoveListFile = "xxx.xxx";

// Writes every line of the list, each followed by CR LF, over the file.
platform::SaveResult SaveMoveList(const platform::LineStore &lines);

// What the error box says about a save's result, before the box adds its
// period; empty when the list was saved. `path` is the file's full path.
QString MoveListSaveError(const platform::SaveResult &result, const QString &path);

// The list's tooltip: where a click saves it.
QString MoveListToolTip();

} // namespace hanoi
