// What a folder's volume says of itself, checked against Qt's own reading of
// the same volume, and the stand-in that tests use for volumes this machine
// does not have.
#include "platform/system.h"
#include "platform/volume.h"
#include "support/temp_files.h"

#include <QStorageInfo>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::TempFolder;

TEST(Volume, FreeBytesAgreeWithTheSystemsOtherReading)
{
    TempFolder dir;
    const VolumeFacts facts = volumeFacts(dir.path());
    ASSERT_TRUE(facts.freeBytes.has_value());
    const int64_t qtFree = QStorageInfo(dir.path()).bytesAvailable();
    // Other processes write meanwhile: the two readings agree to a margin.
    EXPECT_NEAR(double(*facts.freeBytes), double(qtFree), 64.0 * 1024 * 1024);
}

TEST(Volume, ATemporaryFolderIsNoFatVolumeAndTakesLongNames)
{
    TempFolder dir;
    const VolumeFacts facts = volumeFacts(dir.path());
    ASSERT_TRUE(facts.fatFamily.has_value());
    EXPECT_FALSE(*facts.fatFamily);
    EXPECT_FALSE(facts.largestFile.has_value());
    ASSERT_TRUE(facts.longestName.has_value());
    EXPECT_GE(*facts.longestName, 255);
}

TEST(Volume, NamesAreMeasuredInTheSystemsUnits)
{
    const QString name = QString::fromUtf8("caf\u00e9.txt");
    EXPECT_EQ(nameLengthOnVolume(name), kWindowsBuild ? 8 : 9);
}

TEST(Volume, AnOverrideAnswersWhileItLives)
{
    TempFolder dir;
    {
        const VolumeFactsOverride stick([](const QString &) {
            VolumeFacts facts;
            facts.fatFamily = true;
            facts.largestFile = kFatLargestFile;
            facts.freeBytes = 1000;
            return facts;
        });
        const VolumeFacts faked = volumeFacts(dir.path());
        EXPECT_EQ(faked.freeBytes, 1000);
        EXPECT_EQ(faked.largestFile, kFatLargestFile);
    }
    EXPECT_NE(volumeFacts(dir.path()).freeBytes, 1000);
}
