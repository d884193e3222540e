/*
 * Checks how the asset folder follows from the program's folder, and how file names that need not
 * be valid UTF-8 are carried as text. The first table feeds assetDirFor() alone. The next tests
 * send bytes through fileNameText() and back through fileNameBytes(), which have to undo each
 * other exactly, and one of them passes the folder rule on the way. The last table checks the
 * one-line form that escapedForMessage() makes for people to read.
 */
#include "core/asset_dir.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

struct FolderCase {
    const char* programFolder;
    const char* assetDir;
};

class AssetDirRule : public ::testing::TestWithParam<FolderCase> {};

TEST_P(AssetDirRule, IsTheGamesShareFolderBesideTheProgramFolder)
{
    EXPECT_EQ(assetDirFor(QString::fromUtf8(GetParam().programFolder)), QString::fromUtf8(GetParam().assetDir));
}

// The last component is replaced whatever its name, so /usr/games and /usr/bin agree. Slashes at
// the end go first, while a double slash further in leaves one behind: /games//bin gives
// /games//share. A bare "pet" has no parent, so its result is relative.
INSTANTIATE_TEST_SUITE_P(Folders, AssetDirRule, ::testing::Values(
    FolderCase{"/usr/games", "/usr/share/games/pilemo/"},
    FolderCase{"/usr/bin", "/usr/share/games/pilemo/"},
    FolderCase{"/opt/pilemo/bin", "/opt/pilemo/share/games/pilemo/"},
    FolderCase{"/home/me/src/build/dev/bin", "/home/me/src/build/dev/share/games/pilemo/"},
    FolderCase{"/usr/games/", "/usr/share/games/pilemo/"},
    FolderCase{"/usr/games//", "/usr/share/games/pilemo/"},
    FolderCase{"/bin", "/share/games/pilemo/"},
    FolderCase{"/", "/share/games/pilemo/"},
    FolderCase{"//", "/share/games/pilemo/"},
    FolderCase{"/games/пет/bin", "/games/пет/share/games/pilemo/"},
    FolderCase{"/games//bin", "/games//share/games/pilemo/"},
    FolderCase{"pet", "share/games/pilemo/"}));

class FileNameBytes : public ::testing::TestWithParam<QByteArray> {};

TEST_P(FileNameBytes, SurviveTheTripThroughTextExactly)
{
    EXPECT_EQ(fileNameBytes(fileNameText(GetParam())), GetParam());
}

// Valid UTF-8 and stray bytes mixed, including sequences a lax decoder would take: a
// lone continuation byte, a cut sequence, an overlong '/', an encoded surrogate, a
// value past U+10FFFF, and U+10080, whose second UTF-16 unit looks like an escaped byte.
INSTANTIATE_TEST_SUITE_P(Names, FileNameBytes, ::testing::Values(
    QByteArray("/opt/pilemo/bin"),
    QByteArray("/games/\xd0\xbf\xd0\xb5\xd1\x82 pet\n/bin"),
    QByteArray("/tmp/bad-\xff\xfe/bin"),
    QByteArray("\x80\xbf"),
    QByteArray("a\xd0"),
    QByteArray("\xe2\x82"),
    QByteArray("\xc0\xaf"),
    QByteArray("\xed\xa0\x80\xed\xb2\x80"),
    QByteArray("\xf4\x90\x80\x80"),
    QByteArray("\xf0\x90\x82\x80\xff"),
    QByteArray("\xf0\x9f\x90\xa3\xed\xb2\x80")));

TEST(FileNameText, EverySingleByteSurvives)
{
    // Zero is left out because a file name cannot contain it. A single byte from 128 up is never
    // valid UTF-8, so those exercise the escaping.
    for (int b = 1; b < 256; ++b) {
        const QByteArray bytes(1, char(b));
        EXPECT_EQ(fileNameBytes(fileNameText(bytes)), bytes) << b;
    }
}

TEST(FileNameText, ValidUtf8BecomesItsOwnText)
{
    const QByteArray bytes("/games/\xd0\xbf\xd0\xb5\xd1\x82/\xf0\x9f\x90\xa3");
    EXPECT_EQ(fileNameText(bytes), QString::fromUtf8(bytes));
}

TEST(FileNameText, TheFolderRuleKeepsStrayBytes)
{
    // The rule cuts and joins text, so this shows that the escaped bytes and the line break before
    // the cut come through untouched.
    const QString folder = assetDirFor(fileNameText("/tmp/bad-\xff\xfe dir\n/bin"));
    EXPECT_EQ(fileNameBytes(folder + QStringLiteral("L1.bmp")), QByteArray("/tmp/bad-\xff\xfe dir\n/share/games/pilemo/L1.bmp"));
}

struct EscapeCase {
    QByteArray bytes;
    const char* shown;
};

class MessageText : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(MessageText, IsOneExactLine)
{
    EXPECT_EQ(escapedForMessage(fileNameText(GetParam().bytes)), QString::fromUtf8(GetParam().shown));
}

// A backslash is doubled so that a real backslash before an n cannot be read as a line break. The
// bytes c2 85 are the valid control character U+0085 and appear as its code, \x85, while stray
// bytes such as ff appear as their own value.
INSTANTIATE_TEST_SUITE_P(Texts, MessageText, ::testing::Values(
    EscapeCase{"/games/pet/L1.bmp", "/games/pet/L1.bmp"},
    EscapeCase{"/a b/\xd0\xbf\xd0\xb5\xd1\x82/\xf0\x90\x82\x80", "/a b/\xd0\xbf\xd0\xb5\xd1\x82/\xf0\x90\x82\x80"},
    EscapeCase{"/new\nline/L1.bmp", "/new\\nline/L1.bmp"},
    EscapeCase{"tab\tcr\r", "tab\\tcr\\r"},
    EscapeCase{"back\\slash\\n", "back\\\\slash\\\\n"},
    EscapeCase{"bell\x07 del\x7f", "bell\\x07 del\\x7f"},
    EscapeCase{"next line \xc2\x85", "next line \\x85"},
    EscapeCase{"/bad-\xff\xfe/", "/bad-\\xff\\xfe/"}));

} // namespace
