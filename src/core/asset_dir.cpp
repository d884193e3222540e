#include "asset_dir.h"

QString assetDirFor(const QString& programFolder)
{
    qsizetype length = programFolder.size();
    while (length > 0 && programFolder.at(length - 1) != u'/')
        --length;
    return programFolder.left(length);
}
