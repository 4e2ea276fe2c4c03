// The move list's file and the error box's text for each result of a save.
#include "platform/ErrorBox.h"
#include "platform/ListBox.h"
#include "window/MoveListFile.h"

#include "../support/NamedCases.h"

#include <gtest/gtest.h>

namespace hanoi {
namespace {

struct ErrorCase : test::NamedCase {
    platform::SaveResult result;
    QString shown; // in the box, its period added
};

class SaveError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SaveError, TheBoxSaysWhatWentWrongEndingInAPeriod)
{
    const ErrorCase &c = GetParam();
    EXPECT_EQ(platform::ErrorBoxText(MoveListSaveError(c.result, QStringLiteral("/home/player/xxx.xxx"))), c.shown);
}

using Status = platform::SaveResult::Status;
INSTANTIATE_TEST_SUITE_P(
    Results, SaveError,
    ::testing::Values(
        ErrorCase{"Saved", {Status::Saved, {}}, QString()},
        ErrorCase{"DiskFull", {Status::ShortWrite, QStringLiteral("No space left on device")},
                  QStringLiteral("Stream-Schreibfehler.")},
        ErrorCase{"NotAllowed", {Status::CannotCreate, QStringLiteral("Permission denied")},
                  QStringLiteral("Datei \"/home/player/xxx.xxx\" kann nicht erstellt werden. Permission denied.")},
        // A system text that ends in a character sorting before the period
        // gets none.
        ErrorCase{"NoSystemText", {Status::CannotCreate, QString()},
                  QStringLiteral("Datei \"/home/player/xxx.xxx\" kann nicht erstellt werden. ")},
        ErrorCase{"QuotedSystemText", {Status::CannotCreate, QStringLiteral("\"busy\"")},
                  QStringLiteral("Datei \"/home/player/xxx.xxx\" kann nicht erstellt werden. \"busy\"")}),
    test::CaseName);

TEST(ErrorBoxText, AddsAPeriodOnlyAfterACharacterThatSortsAfterIt)
{
    EXPECT_EQ(platform::ErrorBoxText(QStringLiteral("Fehler 2")), QStringLiteral("Fehler 2."));
    EXPECT_EQ(platform::ErrorBoxText(QStringLiteral("done.")), QStringLiteral("done."));
    EXPECT_EQ(platform::ErrorBoxText(QStringLiteral("(a)")), QStringLiteral("(a)"));
    EXPECT_EQ(platform::ErrorBoxText(QStringLiteral("path/")), QStringLiteral("path/."));
    EXPECT_EQ(platform::ErrorBoxText(QString()), QString());
}

} // namespace
} // namespace hanoi
