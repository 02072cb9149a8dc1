/*
 * Tests the checksum and the signature check that guard the property files, first on the committed
 * data folder and then on a small scratch folder. The scratch tests start from a freshly signed
 * folder and change it without signing again, so a failure reported by Check() comes from that
 * change alone.
 */
#include "game/core/app/DataFileCheck.h"

#include <gtest/gtest.h>

#include "tests/support/ScratchFolder.h"

namespace {

std::string const kDataFolder = FLOEWARD_TEST_DATA "/../../data";

TEST(DataFileCheckTest, CrcStartsAtZeroWithoutFinalInversion)
{
    std::string const digits = "123456789";
    // The common CRC-32 starts from all ones, inverts at the end and gives 0xCBF43926 for these
    // digits, so a library routine with those settings cannot stand in for this one.
    EXPECT_EQ(kelvo::Crc32(reinterpret_cast<uint8_t const*>(digits.data()), digits.size()), 0x2DFD2D88u);
    EXPECT_EQ(kelvo::Crc32(nullptr, 0), 0u);
}

// Whoever changes a property file runs tools/xmlsig on data/ (xmlsig data) and
// commits the new xml.sig with it.
TEST(DataFileCheckTest, CommittedSignatureIsInStepWithThePropertyFiles)
{
    EXPECT_EQ(
        Engine::Testing::ReadFile(kDataFolder + "/xml.sig"), kelvo::MakeSignatureText(kDataFolder + "/properties"))
        << "data/xml.sig is out of date: run xmlsig on the data folder";
    kelvo::DataCheckResult const result = kelvo::CheckDataFiles(kDataFolder + "/xml.sig", kDataFolder + "/properties");
    EXPECT_TRUE(result.m_Passed) << result.m_FailedFile;
}

class DataFileCheckFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder.Write("properties/config.xml", "<data/>");
        m_Folder.Write("properties/gui.xml", "<data><window id=\"pause\"/></data>");
        m_Folder.Write("properties/branches", "<data/>");
        Sign();
    }

    // Signs the folder as it is now, so it has to run after the files are written.
    void Sign() { m_Folder.Write("xml.sig", kelvo::MakeSignatureText(m_Folder.Path("properties"))); }

    kelvo::DataCheckResult Check() const
    {
        return kelvo::CheckDataFiles(m_Folder.Path("xml.sig"), m_Folder.Path("properties"));
    }

    Engine::Testing::ScratchFolder m_Folder;
};

TEST_F(DataFileCheckFolderTest, ChangedFileFailsWithTheMessage)
{
    EXPECT_TRUE(Check().m_Passed);
    m_Folder.Write("properties/gui.xml", "<data><window id=\"pause!\"/></data>");
    kelvo::DataCheckResult const result = Check();
    EXPECT_FALSE(result.m_Passed);
    EXPECT_EQ(result.m_FailedFile, "gui.xml");
    EXPECT_STREQ(kelvo::DataCheckResult::kCaption, "Error!");
    EXPECT_STREQ(kelvo::DataCheckResult::kMessage,
        "Some files are modified or missing. Game will not run. Try to re-install the game.");
}

TEST_F(DataFileCheckFolderTest, ListedFilesMustExist)
{
    // The signature still lists config.xml, so a removed file is noticed through its entry.
    std::filesystem::remove(m_Folder.Path("properties/config.xml"));
    kelvo::DataCheckResult const result = Check();
    EXPECT_FALSE(result.m_Passed);
    EXPECT_EQ(result.m_FailedFile, "config.xml");
}

TEST_F(DataFileCheckFolderTest, OnlyXmlFilesAreCheckedAndAnEmptyOneNeedsNoKey)
{
    m_Folder.Write("properties/branches", "<data><changed/></data>");
    m_Folder.Write("properties/Empty.XML", "");
    EXPECT_TRUE(Check().m_Passed);

    // Without a signature every key reads 0: the first non-empty file fails.
    std::filesystem::remove(m_Folder.Path("xml.sig"));
    // Empty.XML passes even now, because the checksum of no bytes is 0 and so is a key that was
    // not found. config.xml is reported ahead of gui.xml, which would fail too.
    kelvo::DataCheckResult const result = Check();
    EXPECT_FALSE(result.m_Passed);
    EXPECT_EQ(result.m_FailedFile, "config.xml");
}

}
