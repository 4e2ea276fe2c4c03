/*
 * Saves the move list in one call and turns the result into error text; the tooltip asks for the
 * full path of the same file name.
 */
#include "window/MoveListFile.h"

#include "platform/ListBox.h"

namespace hanoi {

platform::SaveResult SaveMoveList(const platform::LineStore &lines)
{
    return platform::ReplaceFileInWorkingDirectory(kMoveListFile, lines.textWithCrLf());
}

QString MoveListSaveError(const platform::SaveResult &result, const QString &path)
{
    switch (result.status) {
    case platform::SaveResult::Status::Saved:
        return {};
    case platform::SaveResult::Status::ShortWrite:
        return QStringLiteral("Stream-Schreibfehler");
    case platform::SaveResult::Status::CannotCreate:
        break;
    }
    // Both texts go into one arg call, so a "%2" inside the path is left as it is.
    return QStringLiteral("Datei \"%1\" kann nicht erstellt werden. %2").arg(path, result.systemError);
}

QString MoveListToolTip()
{
    return QStringLiteral("A click saves the list of moves to %1").arg(platform::WorkingDirectoryPath(kMoveListFile));
}

} // namespace hanoi
