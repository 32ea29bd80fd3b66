/*
 * Checks the building blocks of a backup on real files: naming its folder, copying whole records,
 * writing and reading the marker, and telling whether two paths lead to one folder. Tests that
 * touch the disk work in the fixture's temporary folder and lay out their own files there. A copy
 * is compared byte for byte with a generated pattern. To break a copy in the middle, breakOffAfter
 * wraps the content writer in a device that stops after a set number of bytes, and the target must
 * then still hold its former content.
 */
#include "backup/backup_copy.h"
#include "store/cp1251.h"
#include "support/data_folder_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using BackupCopyTest = DataFolderTest;

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, '\0');
    // The multiple of 7 alone would repeat every 256 bytes; the quotient shifts it by one each 251
    // bytes. Byte 0 is 0, while byte 256 is 1792 + 1, which is 1 as a char, so a block copied from
    // the wrong offset is noticed.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

// Passes writes on to another device until a number of bytes has gone through, then fails.
class BreaksOffDevice : public QIODevice
{
public:
    // The target is only referenced: it has to be open for writing already and outlive this
    // device.
    BreaksOffDevice(QIODevice& target, qint64 bytesBeforeBreak) : m_target(target), m_left(bytesBeforeBreak)
    {
        // Opened at once, because QIODevice refuses writes to a closed device and the wrapped
        // writer does not open it.
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // With 456 bytes left, a write of 1000 passes on 456, leaves 0 and returns -1. The target
        // has then really received a part, as on a disk that fills up. A write that fits exactly
        // still succeeds.
        const qint64 passed = qMin(size, m_left);
        if (passed > 0 && m_target.write(data, passed) != passed)
            return -1;
        m_left -= passed;
        return passed == size ? size : -1;
    }

private:
    QIODevice& m_target;
    qint64 m_left;
};

backup::WriterWrap breakOffAfter(qint64 bytes)
{
    // The inner writer is captured by value, as the returned one may run after the reference has
    // gone. Each run makes its own device, so the count starts afresh.
    return [bytes](const fileio::ContentWriter& inner) {
        return [inner, bytes](QIODevice& out) {
            BreaksOffDevice device(out, bytes);
            return inner(device);
        };
    };
}

} // namespace

TEST(BackupFolderName, IsBuiltFromTheClockTexts)
{
    const struct
    {
        const char* date;
        const char* time;
        const char* folder;
    } cases[] = {
        {"21.12.2024", "09:05:07", "21.12.2024_09.05.07"},
        {"01.03.2009", "23:59:58", "01.03.2009_23.59.58"},
        {"31.01.2000", "00:00:00", "31.01.2000_00.00.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backup::folderName(QLatin1String(c.date), QLatin1String(c.time)), QLatin1String(c.folder));
}

TEST_F(BackupCopyTest, CopiesWholeRecordsOnly)
{
    // The expected size is the source size rounded down to whole records: 1000 bytes hold six of
    // 152, so 912 are copied and 88 dropped. A source shorter than one record gives an empty copy
    // and still counts as success.
    const struct
    {
        qsizetype sourceSize;
        int recordSize;
        qsizetype copySize;
    } cases[] = {
        {1000, 152, 912},
        {456, 152, 456},
        {151, 152, 0},
        {0, 152, 0},
        {200, 97, 194},
        {97, 97, 97},
        {97 * 9000 + 5, 97, 97 * 9000}, // more than one batch
    };
    for (const auto& c : cases) {
        const QByteArray source = pattern(c.sourceSize);
        writeFile("source", source);
        // Old content in the target shows whether the copy replaces the file entirely; with an
        // empty copy, any leftover byte would be seen.
        writeFile("target", "old content that is longer than some copies");
        ASSERT_TRUE(backup::copyRecords(path("source"), path("target"), c.recordSize)) << c.sourceSize;
        EXPECT_EQ(readFile("target"), source.left(c.copySize)) << c.sourceSize;
    }
}

TEST_F(BackupCopyTest, MissingSourceLeavesTheTargetAlone)
{
    // Tried with and without an existing target: a failed copy neither creates the file nor
    // empties it.
    EXPECT_FALSE(backup::copyRecords(path("missing"), path("target"), 152));
    EXPECT_FALSE(QFile::exists(path("target")));

    writeFile("target", "kept");
    EXPECT_FALSE(backup::copyRecords(path("missing"), path("target"), 152));
    EXPECT_EQ(readFile("target"), "kept");
}

TEST_F(BackupCopyTest, TargetInAMissingFolderFails)
{
    writeFile("source", pattern(152));
    EXPECT_FALSE(backup::copyRecords(path("source"), path("no/such/folder/target"), 152));
}

TEST_F(BackupCopyTest, CopyThatBreaksOffPartWayLeavesTheTargetAsItWas)
{
    const QByteArray before = pattern(152 * 4);
    const QByteArray source = QByteArray(152 * 10, 'N');
    writeFile("source", source);
    // Breaks before the first byte, after three of ten records, and one byte before the end at
    // 1519 of 1520. Even the last must count as a failure.
    for (const qint64 breakAt : {qint64(0), qint64(152 * 3), qint64(152 * 10 - 1)}) {
        writeFile("Base.db", before);
        EXPECT_FALSE(backup::copyRecords(path("source"), path("Base.db"), 152, breakOffAfter(breakAt)))
            << breakAt;
        EXPECT_EQ(readFile("Base.db"), before) << breakAt;
    }
    // No half-written copy is left lying beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"Base.db", "source"}));

    // The same seam with room for everything lets the copy through.
    EXPECT_TRUE(backup::copyRecords(path("source"), path("Base.db"), 152, breakOffAfter(152 * 10)));
    // A limit equal to the full 1520 bytes is not a break, so the failures above come from the
    // limit and not from the wrapping.
    EXPECT_EQ(readFile("Base.db"), source);
}

TEST(BackupMarker, HasTwoWindows1251LinesEndedByCrLf)
{
    const backup::Marker marker{QStringLiteral("/data/Склад/Back_UP/21.12.2024_09.05.07"),
                                QStringLiteral("21.12.2024 09:05:07")};
    // Each Cyrillic letter takes one byte in Windows-1251, so the folder name is five bytes here,
    // where UTF-8 would need ten.
    EXPECT_EQ(backup::markerBytes(marker), "/data/" + cp1251::encode(QStringLiteral("Склад")) +
                                               "/Back_UP/21.12.2024_09.05.07\r\n" +
                                               "21.12.2024 09:05:07\r\n");
}

TEST_F(BackupCopyTest, MarkerIsReadBack)
{
    // Either line ending is accepted, the last one may be missing, and lines after the second are
    // ignored. A file without a second line, or with nothing in it, still gives a marker, with the
    // absent parts empty.
    const struct
    {
        QByteArray bytes;
        const char* folder;
        const char* stamp;
    } cases[] = {
        {"/a/b\r\n21.12.2024 09:05:07\r\n", "/a/b", "21.12.2024 09:05:07"},
        {"/a/b\n21.12.2024 09:05:07", "/a/b", "21.12.2024 09:05:07"},
        {"/a/b\r\n", "/a/b", ""},
        {"/a/b", "/a/b", ""},
        {"", "", ""},
        {"/a/b\r\n01.01.2001 00:00:01\r\nmore\r\n", "/a/b", "01.01.2001 00:00:01"},
    };
    for (const auto& c : cases) {
        writeFile("restore.sys", c.bytes);
        const auto marker = backup::readMarker(path("restore.sys"));
        ASSERT_TRUE(marker) << c.bytes.toStdString();
        EXPECT_EQ(marker->folder, QLatin1String(c.folder));
        EXPECT_EQ(marker->stamp, QLatin1String(c.stamp));
    }

    const backup::Marker written{dir.path(), QStringLiteral("21.12.2024 09:05:07")};
    ASSERT_TRUE(backup::writeMarker(path("restore.sys"), written));
    const auto back = backup::readMarker(path("restore.sys"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->folder, written.folder);
    EXPECT_EQ(back->stamp, written.stamp);

    // No marker at all is returned for a missing file or a folder, unlike the empty file above.
    EXPECT_FALSE(backup::readMarker(path("missing.sys")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.sys"));
    EXPECT_FALSE(backup::readMarker(path("folder.sys")));
}

TEST_F(BackupCopyTest, SameFolderHoweverSpelt)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub/inner"));
    // The link has another path but leads to the same place, so comparing the texts of the paths
    // would not be enough.
    ASSERT_TRUE(QFile::link(path("sub"), path("link")));
    EXPECT_TRUE(backup::sameFolder(dir.path(), dir.path()));
    EXPECT_TRUE(backup::sameFolder(dir.path() + "/sub/inner/../..", dir.path()));
    EXPECT_TRUE(backup::sameFolder(path("link"), path("sub")));
    EXPECT_FALSE(backup::sameFolder(path("sub"), dir.path()));
    EXPECT_FALSE(backup::sameFolder(path("sub/inner"), path("sub")));
}

TEST_F(BackupCopyTest, MarkerLinesAreCutAt256Characters)
{
    // The 44 characters beyond the cut must be skipped up to the line end; taken as the next line,
    // they would turn the stamp into p's. The second line of 5 MiB is cut in the same way.
    writeFile("restore.sys", QByteArray(300, 'p') + "\r\n" + QByteArray(5 << 20, '1') + "\r\n");
    const auto marker = backup::readMarker(path("restore.sys"));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->folder, QString(256, u'p'));
    EXPECT_EQ(marker->stamp, QString(256, u'1'));
}

TEST_F(BackupCopyTest, FifosAreNeitherReadNorWrittenOver)
{
    // Opening a pipe nobody writes to can block, so the test would hang rather than fail if the
    // kind of file were not checked first.
    makeFifo("restore.sys");
    EXPECT_FALSE(backup::readMarker(path("restore.sys")));

    makeFifo("Base.db");
    EXPECT_FALSE(backup::copyRecords(path("Base.db"), path("copy.db"), 152));
    EXPECT_FALSE(QFileInfo::exists(path("copy.db")));

    writeFile("source.db", pattern(304));
    EXPECT_FALSE(backup::copyRecords(path("source.db"), path("Base.db"), 152));
    // Had a finished copy been put in the pipe's place, a regular file would be found here.
    EXPECT_FALSE(QFileInfo(path("Base.db")).isFile());
}
