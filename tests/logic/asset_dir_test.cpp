#include "core/asset_dir.h"

#include <gtest/gtest.h>

namespace {

struct FolderCase {
    const char* programFolder;
    const char* assetDir;
};

class AssetDirRule : public ::testing::TestWithParam<FolderCase> {};

TEST_P(AssetDirRule, CutsTheProgramFolderBackToItsLastSeparator)
{
    EXPECT_EQ(assetDirFor(QString::fromUtf8(GetParam().programFolder)), QString::fromUtf8(GetParam().assetDir));
}

INSTANTIATE_TEST_SUITE_P(Folders, AssetDirRule, ::testing::Values(
    FolderCase{"/games/pet", "/games/"},
    FolderCase{"/opt/pilemo/bin", "/opt/pilemo/"},
    FolderCase{"/bin", "/"},
    FolderCase{"/", "/"},
    FolderCase{"/games/пет/bin", "/games/пет/"},
    FolderCase{"/games//bin", "/games//"},
    FolderCase{"pet", ""},
    FolderCase{"", ""}));

} // namespace
