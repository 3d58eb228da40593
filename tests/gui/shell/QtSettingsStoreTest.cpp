/*
 * Tests for a settings store kept in an INI file at the path given to its constructor, together
 * with the option, network, window and password helpers that work through it. Section and value
 * names match whatever their capitals, "\\" and "/" both nest sections, and the tested values come
 * back exactly. Most tests reopen the file with a second store, so what they check is what reached
 * the disk. The file stays readable by its owner only, a password is removed when saving is turned
 * off, and a path that can't be written drops writes.
 */
#include "core/shell/NetworkSettings.h"
#include "core/shell/ProgramOptions.h"
#include "gui/shell/QtSettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quor {
namespace {

class QtStore : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The file sits two folders below the temporary folder, so the store must create those folders
    // itself.
    QString Path() const { return dir.path() + QStringLiteral("/cfg/ZR/Quor3.0E.ini"); }
};

TEST_F(QtStore, DefaultPathFollowsTheConfigurationFolder)
{
    // The variable is saved and set back afterwards, so later tests see the earlier configuration
    // folder.
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    EXPECT_EQ(QtSettingsStore::DefaultPath(), dir.path() + QStringLiteral("/ZR/Quor3.0E.ini"));
    qputenv("XDG_CONFIG_HOME", old);
}

TEST_F(QtStore, FreshProfileReadsDefaultsAndGetsNetworkConfigurations)
{
    QtSettingsStore store(Path());
    const ProgramOptions o = ProgramOptions::Read(store);
    EXPECT_EQ(o.formLim, 3);
    EXPECT_EQ(o.maxCacheImg, 20);
    EXPECT_TRUE(o.tipOfTheDay);
    EXPECT_TRUE(o.bak);
    // The first call writes two configurations and returns 2; once they exist, it writes none.
    EXPECT_EQ(WriteDefaultNetworkConfigurations(store), 2);
    EXPECT_EQ(WriteDefaultNetworkConfigurations(store), 0);   // only on the first start

    // What was written is in the file, under sections of the same names.
    QtSettingsStore again(Path());
    EXPECT_EQ(again.ReadValue("quornet\\0", "nomeConf"), "DefaultNT");
    EXPECT_EQ(again.ReadValue("ftpnet", "numSelectedConf1"), "0");
    EXPECT_EQ(again.Subkeys("quornet"), std::vector<std::string>{"0"});
}

TEST_F(QtStore, OneValueWhateverTheCapitals)
{
    {
        QtSettingsStore store(Path());
        store.WriteValue("ftpnet", "NumSelectedConf0", "2");
        // The second write reaches the same value under different capitals; the name keeps the
        // spelling it was first written with, as ValueNames shows.
        store.WriteValue("FtpNet", "numselectedconf0", "3");
        store.WriteValue("Browser", "Num", "1");
        store.WriteValue("browser\\0", "Name", "Viewer");
    }
    QtSettingsStore store(Path());
    EXPECT_EQ(store.ReadValue("FTPNET", "numSelectedConf0"), "3");
    EXPECT_EQ(store.ValueNames("ftpnet"), std::vector<std::string>{"NumSelectedConf0"});
    EXPECT_EQ(store.ReadInt("browser", "num", 0), 1);
    // "/" and "\\" nest the same way: "BROWSER/0" finds what was written under "browser\\0".
    EXPECT_EQ(store.ReadValue("BROWSER/0", "name"), "Viewer");
    EXPECT_EQ(store.Subkeys("Browser"), std::vector<std::string>{"0"});
    EXPECT_FALSE(store.Value("browser", "missing").has_value());
    EXPECT_FALSE(store.KeyExists("browser\\1"));
}

TEST_F(QtStore, ValuesKeepTheirTextExactly)
{
    QtSettingsStore store(Path());
    const std::string texts[] = {"c:\\temp", "/home/a b/c.uva", "a, b", "@Variant(x)", "caff\xC3\xA8", "", " x "};
    for (const auto& t : texts) {
        store.WriteOption("LastFile", t);
        // A fresh store for each text makes every value pass through the file, not only through
        // memory.
        QtSettingsStore again(Path());
        EXPECT_EQ(again.ReadOption("LastFile"), t);
    }
}

TEST_F(QtStore, ResetDeletesOnlyForms)
{
    QtSettingsStore store(Path());
    store.WriteValue("forms\\TipForm", "geometry", "abc");
    store.WriteValue("Forms\\Other", "geometry", "def");
    store.WriteValue("finds", "wholeword", "1");
    store.WriteOption("FormLim", "4");
    // Removes every section under "forms" whatever its capitals; other sections and options stay.
    ResetWindowSettings(store);
    EXPECT_FALSE(store.KeyExists("forms"));
    EXPECT_EQ(store.ReadValue("finds", "wholeword"), "1");
    EXPECT_EQ(store.ReadOption("formlim"), "4");
}

TEST_F(QtStore, FileIsReadableByItsOwnerOnly)
{
    {
        QtSettingsStore store(Path());
        // The file exists with owner-only read access as soon as the store is constructed, before
        // anything is written.
        EXPECT_TRUE(QFile::permissions(Path()) & QFileDevice::ReadOwner);
        EXPECT_FALSE(QFile::permissions(Path()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
        WriteFtpPassword(store, 0, true, "secret");
    }
    const auto perms = QFile::permissions(Path());
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                          QFileDevice::WriteOther));
    // A file left readable by others is tightened when the store opens it.
    QFile::setPermissions(Path(), perms | QFileDevice::ReadOther);
    QtSettingsStore store(Path());
    EXPECT_FALSE(QFile::permissions(Path()) & QFileDevice::ReadOther);
    // Tightening the permissions keeps the contents: the password still reads back.
    EXPECT_EQ(ReadFtpPassword(store, 0), "secret");
}

TEST_F(QtStore, PasswordLeavesTheFileWhenSavePasswordIsTurnedOff)
{
    QtSettingsStore store(Path());
    WriteFtpPassword(store, 0, true, "hunter2");
    // Writing with saving off removes the earlier password from the file itself.
    WriteFtpPassword(store, 0, false, "");
    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("hunter2"));
}

TEST_F(QtStore, UnwritableFolderFailsSilently)
{
    // New folders can't be made under /proc, so the store can't create its file here.
    const QString path = QStringLiteral("/proc/quor-no-such/Quor3.0E.ini");
    QtSettingsStore store(path);
    store.WriteOption("FormLim", "5");   // dropped without a crash or a message
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace quor
